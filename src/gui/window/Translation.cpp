#include "gui/window/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorvane {

UiLanguage ChooseLanguage(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty())
        return UiLanguage::Chinese;
    const QString& first = uiLanguages.first();
    if (first == QLatin1String("C") || first == QLatin1String("POSIX") ||
        first.startsWith(QLatin1String("zh"), Qt::CaseInsensitive))
        return UiLanguage::Chinese;
    return UiLanguage::English;
}

UiLanguage SystemLanguage()
{
    const QLocale system = QLocale::system();
    // Qt gives "C" (or English for it) as the languages of a system that names none.
    if (system.language() == QLocale::C || system.name() == QLatin1String("C"))
        return UiLanguage::Chinese;
    return ChooseLanguage(system.uiLanguages());
}

bool InstallTranslation(QCoreApplication& application, UiLanguage language)
{
    auto* translator = new QTranslator(&application);
    const bool loaded = language == UiLanguage::Chinese
                            ? translator->load(QStringLiteral("qtbase_zh_CN"),
                                               QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                            // Qt's own texts are English already.
                            : translator->load(QStringLiteral(":/translations/quorvane_en.qm"));
    if (!loaded) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace quorvane
