/*
 * Makes Return and keypad Enter click the push button that receives the key, through one event
 * filter installed on each push button present when the function runs.
 */
#include "gui/window/ButtonKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace quorvane {

namespace {

class EnterPressesButton final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keypad Enter carries KeypadModifier, which is masked off so that it counts as plain
        // Enter; Shift+Enter and other modified keys pass through.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || !button->isEnabled())
            return false;
        // Auto-repeats are swallowed without a click, so holding Enter clicks once.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void LetEnterPressButtons(QWidget& window)
{
    // The window owns the filter; buttons added later get none.
    auto* filter = new EnterPressesButton(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>())
        button->installEventFilter(filter);
}

} // namespace quorvane
