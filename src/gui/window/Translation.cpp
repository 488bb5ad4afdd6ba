#include "gui/window/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace quorvane {

namespace {

// A tag as BCP 47 writes it (zh-Hant-TW) or as POSIX does (zh_TW.UTF-8@modifier).
UiLanguage languageOfTag(const QString& tag)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QStringList parts = tag.section(QLatin1Char('.'), 0, 0)
                                  .section(QLatin1Char('@'), 0, 0)
                                  .split(separators, Qt::SkipEmptyParts);
    // Not a prefix: zha is Zhuang.
    if (parts.isEmpty() || parts.first().compare(QLatin1String("zh"), Qt::CaseInsensitive) != 0)
        return UiLanguage::English;
    bool traditionalRegion = false;
    for (const QString& part : parts.mid(1)) {
        // A script named outright outweighs the region: zh-Hans-HK reads Simplified.
        if (part.compare(QLatin1String("Hant"), Qt::CaseInsensitive) == 0)
            return UiLanguage::TraditionalChinese;
        if (part.compare(QLatin1String("Hans"), Qt::CaseInsensitive) == 0)
            return UiLanguage::Chinese;
        for (const char* region : {"TW", "HK", "MO"}) {
            if (part.compare(QLatin1String(region), Qt::CaseInsensitive) == 0)
                traditionalRegion = true;
        }
    }
    return traditionalRegion ? UiLanguage::TraditionalChinese : UiLanguage::Chinese;
}

bool loadInto(QCoreApplication& application, const QString& name, const QString& folder = {})
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

UiLanguage ChooseLanguage(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty())
        return UiLanguage::Chinese;
    const QString& first = uiLanguages.first();
    if (first == QLatin1String("C") || first == QLatin1String("POSIX"))
        return UiLanguage::Chinese;
    return languageOfTag(first);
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
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    switch (language) {
    case UiLanguage::Chinese:
        return loadInto(application, QStringLiteral("qtbase_zh_CN"), qtFolder);
    case UiLanguage::TraditionalChinese: {
        // Each on its own: without Qt's, the program's own texts still read Traditional.
        const bool program =
            loadInto(application, QStringLiteral(":/translations/quorvane_zh_TW.qm"));
        const bool qt = loadInto(application, QStringLiteral("qtbase_zh_TW"), qtFolder);
        return program && qt;
    }
    case UiLanguage::English:
        // Qt's own texts are English already.
        return loadInto(application, QStringLiteral(":/translations/quorvane_en.qm"));
    }
    return false;
}

} // namespace quorvane
