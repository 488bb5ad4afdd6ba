#include "gui/window/AccessibleNames.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace quorvane {

namespace {

struct ControlName {
    const char* control;
    const char* name;
};

// Controls whose caption is no word, or that have none.
constexpr ControlName controlNames[] = {
    {"Frame2", "文件列表"},
    {"Frame1", "更名方式"},
    {"List4", "文件夹中的文件（列表1）"},
    {"List1", "要更名的文件（列表2）"},
    {"Text2", "新文件名"},
    {"Text3", "新后缀"},
    {"Text4", "要替换的字符"},
    {"Text5", "替换为"},
    {"Command5", "文件单选"},
    {"Command4", "文件全选"},
    {"Command6", "单项去除"},
    {"Command7", "全部去除"},
    {"Command9", "上移"},
    {"Command10", "下移"},
};

} // namespace

void NameControlsForScreenReaders(QWidget& window)
{
    for (const ControlName& entry : controlNames) {
        if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(entry.control)))
            control->setAccessibleName(QString::fromUtf8(entry.name));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->accessibleName().isEmpty())
            button->setAccessibleName(button->text());
    }
    if (auto* label = window.findChild<QLabel*>(QStringLiteral("Label1")))
        label->setAccessibleName(label->text());
    // The hover hints say what a control is for; a screen reader reads them as descriptions.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->toolTip().isEmpty() && control->accessibleDescription().isEmpty())
            control->setAccessibleDescription(control->toolTip());
    }
}

} // namespace quorvane
