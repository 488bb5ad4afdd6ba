#pragma once

class QWidget;

namespace quorvane {

// Enter and the keypad's Enter press the focused push button of the window, as Space does.
// The buttons stay without default-button behaviour: Enter elsewhere presses nothing.
void LetEnterPressButtons(QWidget& window);

} // namespace quorvane
