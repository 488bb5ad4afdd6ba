/*
 * Sets screen-reader names and descriptions on a window's child widgets in four passes. First,
 * each object name in the table below gets its translated name. Then any button still unnamed
 * takes its caption, and the widget called Label1 takes its text. Last, any widget with a tooltip
 * and no description takes the tooltip as its description. The table pass must come first, because
 * the button pass only fills empty names and so keeps the table's names.
 */
#include "gui/window/AccessibleNames.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

namespace quorvane {

namespace {

// Pairs an object name with untranslated source text. QT_TRANSLATE_NOOP only marks the text for
// extraction; translation happens at call time, under the same "AccessibleNames" context.
struct ControlName {
    const char* control;
    const char* name;
};

// Controls whose caption is no word, or that have none.
constexpr ControlName controlNames[] = {
    {"Frame2", QT_TRANSLATE_NOOP("AccessibleNames", "文件列表")},
    {"Frame1", QT_TRANSLATE_NOOP("AccessibleNames", "更名方式")},
    {"List4", QT_TRANSLATE_NOOP("AccessibleNames", "文件夹中的文件（列表1）")},
    {"List1", QT_TRANSLATE_NOOP("AccessibleNames", "要更名的文件（列表2）")},
    {"Text2", QT_TRANSLATE_NOOP("AccessibleNames", "新文件名")},
    {"Text3", QT_TRANSLATE_NOOP("AccessibleNames", "新后缀")},
    {"Text4", QT_TRANSLATE_NOOP("AccessibleNames", "要替换的字符")},
    {"Text5", QT_TRANSLATE_NOOP("AccessibleNames", "替换为")},
    {"Command5", QT_TRANSLATE_NOOP("AccessibleNames", "文件单选")},
    {"Command4", QT_TRANSLATE_NOOP("AccessibleNames", "文件全选")},
    {"Command6", QT_TRANSLATE_NOOP("AccessibleNames", "单项去除")},
    {"Command7", QT_TRANSLATE_NOOP("AccessibleNames", "全部去除")},
    {"Command9", QT_TRANSLATE_NOOP("AccessibleNames", "上移")},
    {"Command10", QT_TRANSLATE_NOOP("AccessibleNames", "下移")},
};

} // namespace

void NameControlsForScreenReaders(QWidget& window)
{
    for (const ControlName& entry : controlNames) {
        // A name missing from the window is skipped. findChild searches nested children too, and
        // it returns one match if two widgets share a name.
        if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(entry.control)))
            control->setAccessibleName(QCoreApplication::translate("AccessibleNames", entry.name));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->accessibleName().isEmpty())
            button->setAccessibleName(button->text());
    }
    // The text is copied once, so later changes to the label's text do not reach its accessible
    // name.
    if (auto* label = window.findChild<QLabel*>(QStringLiteral("Label1")))
        label->setAccessibleName(label->text());
    // The hover hints say what a control is for; a screen reader reads them as descriptions.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Existing descriptions are kept, and each tooltip is taken as it stands at the time of
        // the call.
        if (!control->toolTip().isEmpty() && control->accessibleDescription().isEmpty())
            control->setAccessibleDescription(control->toolTip());
    }
}

} // namespace quorvane
