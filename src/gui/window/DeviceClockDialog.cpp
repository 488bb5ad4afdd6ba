/*
 * Shows one table row for each device summary, with only the correction column editable. Every
 * edit rechecks all corrections, and OK is disabled while any correction fails to parse. Row i
 * always stands for m_devices[i], and corrections() relies on that to pair each row with its key.
 */
#include "gui/window/DeviceClockDialog.h"

#include "gui/window/StampFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvane {

namespace {

enum Column { NameColumn, FilesColumn, EarliestColumn, LatestColumn, CorrectionColumn };

QTableWidgetItem* readOnly(const QString& text)
{
    // Device names come from the files: a cell is never read as markup.
    auto* item = new QTableWidgetItem(text);
    // Clearing the editable flag keeps AllEditTriggers to the correction column.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

QString DeviceName(const DeviceSummary& device)
{
    // An empty key marks files that name no device; they get the fixed label whatever the device
    // field holds.
    if (device.key.empty())
        return DeviceClockDialog::tr("未知设备");
    QString name = QString::fromStdU16String(device.device);
    // For example, device "X" with serial "7" reads "X (7)".
    if (!device.serial.empty())
        name += QStringLiteral(" (%1)").arg(QString::fromStdU16String(device.serial));
    return name;
}

QString AlignedText(const DeviceSummary& device, std::chrono::seconds correction)
{
    return DeviceClockDialog::tr("已将 %1 的时间校正 %2")
        .arg(DeviceName(device), QString::fromStdU16String(CorrectionText(correction)));
}

DeviceClockDialog::DeviceClockDialog(std::vector<DeviceSummary> devices, QWidget* parent)
    : QDialog(parent), m_devices(std::move(devices))
{
    setObjectName(QStringLiteral("DeviceClocks"));
    setWindowTitle(tr("校正设备时间"));

    // The five columns follow the order of the Column enum.
    m_table = new QTableWidget(int(m_devices.size()), 5, this);
    m_table->setObjectName(QStringLiteral("DeviceTable"));
    m_table->setHorizontalHeaderLabels(
        {tr("设备"), tr("文件数"), tr("最早拍摄"), tr("最晚拍摄"), tr("校正")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int row = 0; row < int(m_devices.size()); ++row) {
        const DeviceSummary& device = m_devices[std::size_t(row)];
        m_table->setItem(row, NameColumn, readOnly(DeviceName(device)));
        m_table->setItem(row, FilesColumn, readOnly(QString::number(device.files)));
        m_table->setItem(row, EarliestColumn,
                         readOnly(device.earliest ? WallClockText(*device.earliest) : QString()));
        m_table->setItem(row, LatestColumn,
                         readOnly(device.latest ? WallClockText(*device.latest) : QString()));
        auto* correction =
            new QTableWidgetItem(QString::fromStdU16String(CorrectionText(device.correction)));
        correction->setToolTip(tr("正负号、小时（至多 48）、分、秒，如 -0:03:20"));
        m_table->setItem(row, CorrectionColumn, correction);
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto* hint = new QLabel(tr("校正只用于排序和按拍摄时间命名，不写入文件。"), this);
    hint->setWordWrap(true);

    m_ok = new QPushButton(tr("确定"), this);
    m_ok->setObjectName(QStringLiteral("DeviceClocksOk"));
    // Enter accepts the dialog through the default button, which does nothing while disabled.
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("DeviceClocksCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    // The height grows by 30 for each row: 3 devices give 560 × 210.
    resize(560, 120 + 30 * int(m_devices.size()));

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the rows are filled, so filling them runs no check.
    connect(m_table, &QTableWidget::itemChanged, this, [this] { checkRows(); });
}

void DeviceClockDialog::checkRows()
{
    // With no rows, OK stays enabled.
    bool all = true;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem* item = m_table->item(row, CorrectionColumn);
        const bool reads = ParseCorrection(item->text().toStdU16String()).has_value();
        // An unreadable cell turns red, and a cell that reads again goes back to the palette's
        // text colour.
        item->setForeground(reads ? palette().text() : QBrush(Qt::red));
        all = all && reads;
    }
    m_ok->setEnabled(all);
}

DeviceCorrections DeviceClockDialog::corrections() const
{
    DeviceCorrections corrections;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const DeviceSummary& device = m_devices[std::size_t(row)];
        const std::optional<std::chrono::seconds> correction =
            ParseCorrection(m_table->item(row, CorrectionColumn)->text().toStdU16String());
        // A zero result is left out, so a device whose correction is zero has no entry in the map.
        const std::chrono::seconds value = correction.value_or(device.correction);
        if (value != std::chrono::seconds{0})
            corrections[device.key] = value;
    }
    return corrections;
}

} // namespace quorvane
