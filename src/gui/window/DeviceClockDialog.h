#pragma once

#include "core/state/DeviceClocks.h"

#include <QDialog>
#include <vector>

class QTableWidget;
class QPushButton;

namespace quorvane {

// A device as people read it: its name, with its serial number where two share one; 未知设备 for
// the files that name none.
QString DeviceName(const DeviceSummary& device);

// "已将 NIKON Z 6_2 的时间校正 -0:03:20".
QString AlignedText(const DeviceSummary& device, std::chrono::seconds correction);

// 校正设备时间: one row for each device among the chosen files, with its count of files, its
// earliest and latest time taken, and its correction, which the user may edit.
class DeviceClockDialog final : public QDialog {
    Q_OBJECT

public:
    explicit DeviceClockDialog(std::vector<DeviceSummary> devices, QWidget* parent = nullptr);

    // The corrections as the rows say them: a row that does not read as one keeps its own.
    DeviceCorrections corrections() const;

private:
    void checkRows();

    std::vector<DeviceSummary> m_devices;
    QTableWidget* m_table = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace quorvane
