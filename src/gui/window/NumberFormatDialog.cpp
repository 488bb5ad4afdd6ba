/*
 * Lets the user pick how chosen entries are numbered: by sequence, with a start and a digit count,
 * or by the time taken, with a time format and a clock. Every change in the controls runs
 * showExample. showExample enables the fields that fit the kind, shows a warning about order and
 * asks the example callback for the name under format(). The OK button is enabled only when the
 * callback reports no problem. The clocks callback is asked at most once, the first time numbering
 * by time is shown. Its result fills the zone box and feeds the order warning.
 */
#include "gui/window/NumberFormatDialog.h"

#include "gui/window/StampFormat.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

// The zone box's value for the computer's zone, which follows its summer time.
constexpr int computerZone = std::numeric_limits<int>::min();

} // namespace

NumberFormatDialog::NumberFormatDialog(const NumberFormat& format,
                                       std::function<NumberExample(const NumberFormat&)> example,
                                       std::function<StampClocks()> clocks, QWidget* parent)
    : QDialog(parent), m_example(std::move(example)), m_clocks(std::move(clocks))
{
    setObjectName(QStringLiteral("NumberFormat"));
    setWindowTitle(tr("编号格式"));

    m_bySequence = new QRadioButton(tr("按序号"), this);
    m_bySequence->setObjectName(QStringLiteral("NumberBySequence"));
    m_byTime = new QRadioButton(tr("按拍摄时间"), this);
    m_byTime->setObjectName(QStringLiteral("NumberByTimeTaken"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_bySequence);
    kinds->addButton(m_byTime);
    (format.kind == NumberingKind::TimeTaken ? m_byTime : m_bySequence)->setChecked(true);

    m_start = new QSpinBox(this);
    m_start->setObjectName(QStringLiteral("NumberStart"));
    // The spin box takes int, so the largest start is narrowed to int here and widened back to
    // size_t in format().
    m_start->setRange(0, int(NumberFormat::largestStart));
    m_start->setValue(int(format.start));
    m_digits = new QSpinBox(this);
    m_digits->setObjectName(QStringLiteral("NumberDigits"));
    m_digits->setRange(1, NumberFormat::mostDigits);
    m_digits->setValue(format.digits);
    m_timeFormat = new QComboBox(this);
    m_timeFormat->setObjectName(QStringLiteral("TimeFormat"));
    // The time format can be typed freely or picked from the offered choices; each edit reruns the
    // example.
    m_timeFormat->setEditable(true);
    m_timeFormat->addItems(TimeFormatChoices());
    // A typed format is the user's: the box does not add it to its list nor complete it.
    m_timeFormat->setInsertPolicy(QComboBox::NoInsert);
    m_timeFormat->setCompleter(nullptr);
    m_timeFormat->setCurrentText(QString::fromStdU16String(format.timeFormat));
    m_whereTaken = new QRadioButton(tr("拍摄地时间"), this);
    m_whereTaken->setObjectName(QStringLiteral("StampClockWhereTaken"));
    m_oneZone = new QRadioButton(tr("统一时区"), this);
    m_oneZone->setObjectName(QStringLiteral("StampClockOneZone"));
    auto* clockKinds = new QButtonGroup(this);
    clockKinds->addButton(m_whereTaken);
    clockKinds->addButton(m_oneZone);
    (format.clock == StampClock::OneZone ? m_oneZone : m_whereTaken)->setChecked(true);
    m_zone = new QComboBox(this);
    m_zone->setObjectName(QStringLiteral("StampZone"));
    m_exampleLabel = new QLabel(this);
    m_exampleLabel->setObjectName(QStringLiteral("NumberExample"));
    m_exampleLabel->setTextFormat(Qt::PlainText);
    m_orderLabel = new QLabel(this);
    m_orderLabel->setObjectName(QStringLiteral("StampOrderWarning"));
    m_orderLabel->setTextFormat(Qt::PlainText);
    m_orderLabel->setWordWrap(true);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(m_bySequence);
    kindRow->addWidget(m_byTime);
    kindRow->addStretch();
    auto* fields = new QFormLayout;
    fields->addRow(tr("起始编号"), m_start);
    fields->addRow(tr("位数"), m_digits);
    fields->addRow(tr("时间格式"), m_timeFormat);
    auto* clockRow = new QHBoxLayout;
    clockRow->addWidget(m_whereTaken);
    clockRow->addWidget(m_oneZone);
    clockRow->addWidget(m_zone);
    clockRow->addStretch();
    fields->addRow(tr("时间按"), clockRow);

    // Both buttons in the order of the program's other boxes, whatever the desktop's habit.
    m_ok = new QPushButton(tr("确定"), this);
    m_ok->setObjectName(QStringLiteral("NumberFormatOk"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("NumberFormatCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kindRow);
    layout->addLayout(fields);
    layout->addWidget(m_exampleLabel);
    layout->addWidget(m_orderLabel);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each control feeds showExample, so the example, the enabled fields and the OK button always
    // reflect the controls as they stand.
    connect(m_start, &QSpinBox::valueChanged, this, [this] { showExample(); });
    connect(m_digits, &QSpinBox::valueChanged, this, [this] { showExample(); });
    connect(m_timeFormat, &QComboBox::currentTextChanged, this, [this] { showExample(); });
    connect(m_byTime, &QRadioButton::toggled, this, [this] { showExample(); });
    connect(m_oneZone, &QRadioButton::toggled, this, [this] { showExample(); });
    connect(m_zone, &QComboBox::currentIndexChanged, this, [this] { showExample(); });
    // Opening on numbering by time reads the clocks at once; opening on sequence waits until the
    // user picks by time.
    if (format.kind == NumberingKind::TimeTaken)
        offerClocks(format);
    showExample();
}

void NumberFormatDialog::offerClocks(const NumberFormat& format)
{
    // m_offered is set once, so the clocks callback runs at most once per dialog; without a
    // callback the zone box stays empty.
    if (m_offered || !m_clocks)
        return;
    m_offered = m_clocks();
    // Filling the box would fire currentIndexChanged and run showExample while the list is only
    // half built.
    const QSignalBlocker quiet(m_zone);
    m_zone->addItem(tr("%1 (本机)").arg(ZoneText(m_offered->computer)), computerZone);
    // The computer's offset already heads the list as the local entry, so an equal seen offset is
    // not listed twice.
    for (const ZoneOffset zone : m_offered->seen) {
        if (zone != m_offered->computer)
            m_zone->addItem(ZoneText(zone), int(zone.count()));
    }
    const int wanted = format.zone ? int(format.zone->count()) : computerZone;
    // findData gives -1 when the wanted offset is not offered, for example a saved zone no chosen
    // file was taken in. max then falls back to index 0, the computer's zone.
    m_zone->setCurrentIndex(std::max(0, m_zone->findData(wanted)));
    // 停止 while the times are read goes back to numbers by sequence.
    if (!m_offered->complete)
        m_bySequence->setChecked(true);
}

NumberFormat NumberFormatDialog::format() const
{
    NumberFormat format;
    format.start = std::size_t(m_start->value());
    format.digits = m_digits->value();
    format.kind = m_byTime->isChecked() ? NumberingKind::TimeTaken : NumberingKind::Sequence;
    format.timeFormat = m_timeFormat->currentText().toStdU16String();
    format.clock = m_oneZone->isChecked() ? StampClock::OneZone : StampClock::WhereTaken;
    const QVariant zone = m_zone->currentData();
    // The zone is stored only for one zone and only when a fixed offset is picked. The
    // computerZone entry leaves it empty, and the numbering follows the computer's zone.
    if (format.clock == StampClock::OneZone && zone.isValid() && zone.toInt() != computerZone)
        format.zone = ZoneOffset{zone.toInt()};
    return format;
}

void NumberFormatDialog::showExample()
{
    const bool byTime = m_byTime->isChecked();
    // Start and digits apply only to numbering by sequence; the time format and clock choices
    // apply only to numbering by time.
    m_start->setEnabled(!byTime);
    m_digits->setEnabled(!byTime);
    m_timeFormat->setEnabled(byTime);
    if (byTime)
        offerClocks(format());
    m_whereTaken->setEnabled(byTime);
    m_oneZone->setEnabled(byTime);
    // The zone box matters only under one zone, so it is disabled while times on the clocks where
    // photos were taken are picked.
    m_zone->setEnabled(byTime && m_oneZone->isChecked());
    // Names on the clocks where the files were taken may not sort as the timeline: say so, and
    // which zone makes them.
    const bool warn =
        byTime && m_whereTaken->isChecked() && m_offered && m_offered->order.outOfOrder > 0;
    m_orderLabel->setVisible(warn);
    if (warn)
        m_orderLabel->setText(
            tr("有 %1 个文件名的先后与拍摄先后不同：可选“统一时区” %2")
                .arg(m_offered->order.outOfOrder)
                .arg(ZoneText(m_offered->order.likelyZone.value_or(m_offered->computer))));
    // The example is worked out from the controls through format(), the same value the caller
    // reads after the dialog is accepted.
    const NumberExample example = m_example(format());
    // A format the callback rejects cannot be confirmed; the label shows the reason in place of
    // the example.
    m_ok->setEnabled(example.problem.isEmpty());
    m_exampleLabel->setText(example.problem.isEmpty() ? tr("示例：%1").arg(example.name)
                                                      : example.problem);
}

} // namespace quorvane
