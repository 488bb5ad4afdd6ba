#include "gui/window/NumberFormatDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvane {

NumberFormatDialog::NumberFormatDialog(const NumberFormat& format,
                                       std::function<QString(const NumberFormat&)> example,
                                       QWidget* parent)
    : QDialog(parent), m_example(std::move(example))
{
    setObjectName(QStringLiteral("NumberFormat"));
    setWindowTitle(QStringLiteral("编号格式"));

    m_start = new QSpinBox(this);
    m_start->setObjectName(QStringLiteral("NumberStart"));
    m_start->setRange(0, int(NumberFormat::largestStart));
    m_start->setValue(int(format.start));
    m_digits = new QSpinBox(this);
    m_digits->setObjectName(QStringLiteral("NumberDigits"));
    m_digits->setRange(1, NumberFormat::mostDigits);
    m_digits->setValue(format.digits);
    m_exampleLabel = new QLabel(this);
    m_exampleLabel->setObjectName(QStringLiteral("NumberExample"));
    m_exampleLabel->setTextFormat(Qt::PlainText);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("起始编号"), m_start);
    fields->addRow(QStringLiteral("位数"), m_digits);

    // Both buttons in the order of the program's other boxes, whatever the desktop's habit.
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("NumberFormatOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("NumberFormatCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_exampleLabel);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_start, &QSpinBox::valueChanged, this, [this] { showExample(); });
    connect(m_digits, &QSpinBox::valueChanged, this, [this] { showExample(); });
    showExample();
}

NumberFormat NumberFormatDialog::format() const
{
    return {std::size_t(m_start->value()), m_digits->value()};
}

void NumberFormatDialog::showExample()
{
    m_exampleLabel->setText(QStringLiteral("示例：") + m_example(format()));
}

} // namespace quorvane
