#pragma once

class QWidget;

namespace quorvane {

// Gives every control of Form1 a Chinese name for screen readers, and the lists and buttons
// their hints as descriptions. The status bar names itself after its text.
void NameControlsForScreenReaders(QWidget& window);

} // namespace quorvane
