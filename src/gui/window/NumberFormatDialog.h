#pragma once

#include "core/state/RenameState.h"

#include <QDialog>
#include <functional>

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

// 编号格式: by sequence, where the running numbers start and how many digits they have at least;
// or by the time taken, in a date format; with the name the first chosen entry would get.
class NumberFormatDialog final : public QDialog {
    Q_OBJECT

public:
    // `example` gives the first entry's name under a format.
    NumberFormatDialog(const NumberFormat& format,
                       std::function<NumberExample(const NumberFormat&)> example,
                       QWidget* parent = nullptr);

    NumberFormat format() const;

private:
    void showExample();

    std::function<NumberExample(const NumberFormat&)> m_example;
    QRadioButton* m_bySequence = nullptr;
    QRadioButton* m_byTime = nullptr;
    QSpinBox* m_start = nullptr;
    QSpinBox* m_digits = nullptr;
    QComboBox* m_timeFormat = nullptr;
    QLabel* m_exampleLabel = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace quorvane
