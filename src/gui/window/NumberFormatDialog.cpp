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

namespace quorvane {

NumberFormatDialog::NumberFormatDialog(const NumberFormat& format,
                                       std::function<NumberExample(const NumberFormat&)> example,
                                       QWidget* parent)
    : QDialog(parent), m_example(std::move(example))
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
    m_start->setRange(0, int(NumberFormat::largestStart));
    m_start->setValue(int(format.start));
    m_digits = new QSpinBox(this);
    m_digits->setObjectName(QStringLiteral("NumberDigits"));
    m_digits->setRange(1, NumberFormat::mostDigits);
    m_digits->setValue(format.digits);
    m_timeFormat = new QComboBox(this);
    m_timeFormat->setObjectName(QStringLiteral("TimeFormat"));
    m_timeFormat->setEditable(true);
    m_timeFormat->addItems(TimeFormatChoices());
    // A typed format is the user's: the box does not add it to its list nor complete it.
    m_timeFormat->setInsertPolicy(QComboBox::NoInsert);
    m_timeFormat->setCompleter(nullptr);
    m_timeFormat->setCurrentText(QString::fromStdU16String(format.timeFormat));
    m_exampleLabel = new QLabel(this);
    m_exampleLabel->setObjectName(QStringLiteral("NumberExample"));
    m_exampleLabel->setTextFormat(Qt::PlainText);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(m_bySequence);
    kindRow->addWidget(m_byTime);
    kindRow->addStretch();
    auto* fields = new QFormLayout;
    fields->addRow(tr("起始编号"), m_start);
    fields->addRow(tr("位数"), m_digits);
    fields->addRow(tr("时间格式"), m_timeFormat);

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
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_start, &QSpinBox::valueChanged, this, [this] { showExample(); });
    connect(m_digits, &QSpinBox::valueChanged, this, [this] { showExample(); });
    connect(m_timeFormat, &QComboBox::currentTextChanged, this, [this] { showExample(); });
    connect(m_byTime, &QRadioButton::toggled, this, [this] { showExample(); });
    showExample();
}

NumberFormat NumberFormatDialog::format() const
{
    NumberFormat format;
    format.start = std::size_t(m_start->value());
    format.digits = m_digits->value();
    format.kind = m_byTime->isChecked() ? NumberingKind::TimeTaken : NumberingKind::Sequence;
    format.timeFormat = m_timeFormat->currentText().toStdU16String();
    return format;
}

void NumberFormatDialog::showExample()
{
    const bool byTime = m_byTime->isChecked();
    m_start->setEnabled(!byTime);
    m_digits->setEnabled(!byTime);
    m_timeFormat->setEnabled(byTime);
    const NumberExample example = m_example(format());
    m_ok->setEnabled(example.problem.isEmpty());
    m_exampleLabel->setText(example.problem.isEmpty() ? tr("示例：%1").arg(example.name)
                                                      : example.problem);
}

} // namespace quorvane
