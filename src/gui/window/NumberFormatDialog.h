#pragma once

#include "core/state/RenameState.h"

#include <QDialog>
#include <functional>

class QLabel;
class QSpinBox;

namespace quorvane {

// 编号格式: where the running numbers start and how many digits they have at least, with the
// name the first chosen entry would get.
class NumberFormatDialog final : public QDialog {
    Q_OBJECT

public:
    // `example` gives the first entry's name under a format.
    NumberFormatDialog(const NumberFormat& format,
                       std::function<QString(const NumberFormat&)> example,
                       QWidget* parent = nullptr);

    NumberFormat format() const;

private:
    void showExample();

    std::function<QString(const NumberFormat&)> m_example;
    QSpinBox* m_start = nullptr;
    QSpinBox* m_digits = nullptr;
    QLabel* m_exampleLabel = nullptr;
};

} // namespace quorvane
