#pragma once

#include <QStringList>

class QCoreApplication;

namespace quorvane {

// Chinese is the source texts' own, Simplified.
enum class UiLanguage { Chinese, TraditionalChinese, English };

// The first of the system's UI languages decides: Chinese written in Traditional characters
// (zh-Hant, or Taiwan, Hong Kong, Macau without a script) gives Traditional Chinese; any other
// Chinese, or a system that names no language (C, POSIX, nothing set), Simplified; the rest
// English.
UiLanguage ChooseLanguage(const QStringList& uiLanguages);
// The same for this system.
UiLanguage SystemLanguage();

// Puts the program's texts and Qt's own (the text boxes' context menus and the like) into
// `language`. False when a translation could not be loaded: the program still works, in what
// did load, else its Chinese source texts and Qt's English.
bool InstallTranslation(QCoreApplication& application, UiLanguage language);

} // namespace quorvane
