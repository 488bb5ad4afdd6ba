#pragma once

#include <QStringList>

class QCoreApplication;

namespace quorvane {

enum class UiLanguage { Chinese, English };

// The program speaks Chinese where the system's UI languages put Chinese first, or where the
// system names no language (C, POSIX, nothing set); English everywhere else.
UiLanguage ChooseLanguage(const QStringList& uiLanguages);
// The same for this system.
UiLanguage SystemLanguage();

// Puts the program's texts and Qt's own (the text boxes' context menus and the like) into
// `language`. False when a translation could not be loaded: the program still works, in its
// Chinese source texts, Qt's in English.
bool InstallTranslation(QCoreApplication& application, UiLanguage language);

} // namespace quorvane
