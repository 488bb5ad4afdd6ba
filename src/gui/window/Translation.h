#pragma once

class QCoreApplication;

namespace quorvane {

// Puts Qt's own texts (the text boxes' context menus and the like) into Simplified Chinese,
// whatever the user's locale. False when Qt's translation is not installed.
bool InstallChineseTranslation(QCoreApplication& application);

} // namespace quorvane
