#pragma once

#include "core/renaming/TimeStamps.h"
#include "core/state/RenameState.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quorvane {

// The name the first chosen entry would get under a format, or why the format cannot be used.
struct NumberExample {
    QString name;
    QString problem; // empty: the format can be used
};

// The clocks names by the time taken may be written on: the computer's zone (its offset now)
// and the offsets the chosen files were taken at; and whether the names on the clocks where the
// files were taken would follow the timeline.
struct StampClocks {
    bool complete = true; // false: reading the times was stopped
    ZoneOffset computer{0};
    std::vector<ZoneOffset> seen;
    StampOrder order;
};

// 编号格式: by sequence, where the running numbers start and how many digits they have at least;
// or by the time taken, in a date format; with the name the first chosen entry would get.
class NumberFormatDialog final : public QDialog {
    Q_OBJECT

public:
    // `example` gives the first entry's name under a format; `clocks`, asked when names by the
    // time taken are chosen, what 时间按 offers.
    NumberFormatDialog(const NumberFormat& format,
                       std::function<NumberExample(const NumberFormat&)> example,
                       std::function<StampClocks()> clocks, QWidget* parent = nullptr);

    NumberFormat format() const;

private:
    void showExample();
    void offerClocks(const NumberFormat& format);

    std::function<NumberExample(const NumberFormat&)> m_example;
    std::function<StampClocks()> m_clocks;
    std::optional<StampClocks> m_offered;
    QRadioButton* m_bySequence = nullptr;
    QRadioButton* m_byTime = nullptr;
    QSpinBox* m_start = nullptr;
    QSpinBox* m_digits = nullptr;
    QComboBox* m_timeFormat = nullptr;
    QRadioButton* m_whereTaken = nullptr;
    QRadioButton* m_oneZone = nullptr;
    QComboBox* m_zone = nullptr;
    QLabel* m_exampleLabel = nullptr;
    QLabel* m_orderLabel = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace quorvane
