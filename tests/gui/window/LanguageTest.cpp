// The language the program speaks. The window cases are run by ctest each in a process of its
// own, under the locale they name (see CMakeLists.txt): Qt reads the system's languages once.
#include "gui/window/Translation.h"
#include "gui/wording/Wording.h"
#include "support/FakeFileSystem.h"
#include "support/WindowHarness.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

using namespace quorvane;

// Registers UiLanguage with Qt's meta-type system so it can be a QTest data column and be read
// back through QFETCH.
Q_DECLARE_METATYPE(quorvane::UiLanguage)

namespace {

// The one folder every window case fills in the fake file system and then chooses.
const std::u16string folder = u"/photos";

// Every text the user reads in the window, as a screen reader reads it too.
QStringList textsOf(QWidget& window)
{
    // A widget with no tooltip or accessible text adds empty strings, which are removed at the
    // end, so only real texts are compared.
    QStringList texts{window.windowTitle()};
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
    }
    texts.removeAll(QString());
    return texts;
}

QStringList withChinese(const QStringList& texts)
{
    // The range covers the CJK unified ideographs; filter keeps each text that holds at least one,
    // so an empty result means no text holds one.
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return texts.filter(chinese);
}

// Texts with a character that only Simplified Chinese writes and the Traditional translation
// replaces (文件夹 → 資料夾, 执行 → 執行, …).
QStringList withSimplified(const QStringList& texts)
{
    // An empty result is what the Traditional cases expect of every text they collect.
    static const QRegularExpression simplified(QStringLiteral("[夹执设录删为个时间]"));
    return texts.filter(simplified);
}

// A folder where a rename must fail: b.txt's new name is taken.
void failOneRename(WindowHarness& harness, FakeFileSystem& fileSystem)
{
    // The names sort as a.txt, b.md, b.txt, so row 2 of List4 is b.txt; only it goes into List1,
    // and Option2 with "md" gives it the name b.md, already taken.
    fileSystem.addFile(folder, u"a.txt");
    fileSystem.addFile(folder, u"b.txt");
    fileSystem.addFile(folder, u"b.md");
    harness.choose(folder);
    harness.select("List4", 2); // b.txt
    harness.click("Command5");
    harness.click("Option2");
    QTest::keyClicks(harness.box("Text3"), QStringLiteral("md"));
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Only the first entry decides: a Chinese tag with Hant, TW, HK or MO gives Traditional, any
    // other Chinese tag gives Simplified, and a list naming no language, or only C or POSIX, gives
    // Simplified too.
    void firstLanguageDecides_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<UiLanguage>("language");
        const UiLanguage simplified = UiLanguage::Chinese;
        const UiLanguage traditional = UiLanguage::TraditionalChinese;
        const UiLanguage english = UiLanguage::English;
        QTest::newRow("nothing set") << QStringList{} << simplified;
        QTest::newRow("C") << QStringList{"C"} << simplified;
        QTest::newRow("POSIX") << QStringList{"POSIX"} << simplified;
        QTest::newRow("zh_CN first") << QStringList{"zh-CN", "en-US"} << simplified;
        QTest::newRow("zh-Hans") << QStringList{"zh-Hans-CN", "zh-CN"} << simplified;
        QTest::newRow("zh_SG") << QStringList{"zh-SG", "zh-Hans-SG"} << simplified;
        QTest::newRow("plain zh") << QStringList{"zh"} << simplified;
        QTest::newRow("zh_TW") << QStringList{"zh-TW", "zh-Hant-TW"} << traditional;
        QTest::newRow("zh_HK") << QStringList{"zh-HK", "zh-Hant-HK"} << traditional;
        QTest::newRow("zh_MO, as POSIX names it") << QStringList{"zh_MO.UTF-8"} << traditional;
        QTest::newRow("zh-Hant") << QStringList{"zh-Hant", "en-US"} << traditional;
        // The script outweighs the region: Simplified written in Hong Kong stays Simplified.
        QTest::newRow("Simplified in Hong Kong") << QStringList{"zh-Hans-HK"} << simplified;
        // A non-Chinese first entry gives English even with Chinese after it, and "zha" is not
        // "zh", so the Zhuang row counts as non-Chinese.
        QTest::newRow("Traditional second") << QStringList{"en-US", "zh-TW"} << english;
        QTest::newRow("en_TW") << QStringList{"en-TW"} << english;
        QTest::newRow("Zhuang") << QStringList{"zha", "zh-CN"} << english;
        QTest::newRow("German") << QStringList{"de-DE", "de"} << english;
        QTest::newRow("Japanese") << QStringList{"ja-JP"} << english;
    }

    void firstLanguageDecides()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(UiLanguage, language);
        // ChooseLanguage works on the list alone, so every row runs here without a window; the
        // window cases depend on the process's real locale.
        QCOMPARE(ChooseLanguage(uiLanguages), language);
    }

    // Under LANG=en_US.UTF-8.
    void anEnglishSystemReadsEnglish()
    {
        // The first compare shows the process really runs under the locale it names before any
        // window is built; installing the translation must succeed too.
        QCOMPARE(SystemLanguage(), UiLanguage::English);
        QVERIFY(InstallTranslation(*qApp, SystemLanguage()));
        FakeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        QCOMPARE(harness.get<QAbstractButton>("Command3")->text(), QStringLiteral("Rename"));
        QCOMPARE(harness.get<QAbstractButton>("Option1")->text(), QStringLiteral("New name"));
        QCOMPARE(harness.view("List1")->accessibleName(),
                 QStringLiteral("Files to rename (list 2)"));
        QCOMPARE(harness.window.statusText().left(16), QStringLiteral("Made by Zarnoth "));
        // The caption stays as it is in every language.
        QCOMPARE(harness.window.windowTitle(), QStringLiteral("Quorvane V4.0     By：Zarnoth"));
        // No text the window shows or gives a screen reader holds a Chinese character.
        QCOMPARE(withChinese(textsOf(harness.window)), QStringList{});

        failOneRename(harness, fileSystem);
        const QAbstractItemModel* chosen = harness.view("List1")->model();
        // The tip of the one chosen row gives old and new name on its first line and the reason
        // the run would fail on its second.
        QCOMPARE(TipText(chosen->data(chosen->index(0, 0), Qt::ToolTipRole).toString()),
                 QStringLiteral("b.txt → b.md\nthe target file exists"));
        harness.click("Command3");
        const auto questions = harness.desktop.texts(FakeDesktop::Service::Question);
        // One question only, holding the counts, the failed pair and the closing question in that
        // order, under the English title checked after it.
        QCOMPARE(questions.size(), std::size_t(1));
        QCOMPARE(QString::fromStdU16String(questions[0]),
                 QStringLiteral("Renamed: 0, unchanged: 0, failed: 1.\n"
                                "b.txt -> b.md: the target file exists\n\n"
                                "Done. Open the folder to see the files?"));
        QCOMPARE(harness.desktop.calls.back().title, std::u16string(u"Question"));

        // Qt's own texts are English too.
        std::unique_ptr<QMenu> menu(harness.box("Text2")->createStandardContextMenu());
        QStringList menuTexts;
        for (QAction* action : menu->actions())
            menuTexts << action->text();
        // Qt builds this menu itself, so no Chinese in it shows that Qt's own translation follows
        // the system language as well.
        QCOMPARE(withChinese(menuTexts), QStringList{});
    }

    // Under LANG=zh_TW.UTF-8: Taiwan's words in Traditional characters, Qt's own texts too.
    void aTaiwaneseSystemReadsTraditionalChinese()
    {
        QCOMPARE(SystemLanguage(), UiLanguage::TraditionalChinese);
        QVERIFY(InstallTranslation(*qApp, SystemLanguage()));
        FakeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        QCOMPARE(harness.get<QAbstractButton>("Command1")->text(), QStringLiteral("選擇資料夾"));
        QCOMPARE(harness.get<QAbstractButton>("Command2")->text(),
                 QStringLiteral("重新整理檔案清單"));
        QCOMPARE(harness.get<QAbstractButton>("Command8")->text(), QStringLiteral("清除清單"));
        QCOMPARE(harness.get<QAbstractButton>("Command3")->text(), QStringLiteral("執行"));
        QCOMPARE(harness.window.windowTitle(), QStringLiteral("Quorvane V4.0     By：Zarnoth"));
        // Under Traditional, no text the window shows or reads out holds a character only
        // Simplified writes.
        QCOMPARE(withSimplified(textsOf(harness.window)), QStringList{});

        failOneRename(harness, fileSystem);
        harness.click("Command3");
        QCOMPARE(
            QString::fromStdU16String(harness.desktop.texts(FakeDesktop::Service::Question).at(0)),
            QStringLiteral("已重新命名 0 個檔案，未變更 0 個，失敗 1 個。\n"
                           "b.txt -> b.md：目標檔案已存在\n\n"
                           "命令執行完畢，是否要開啟資料夾查看？"));
        QCOMPARE(harness.desktop.calls.back().title, std::u16string(u"對話方塊"));

        std::unique_ptr<QMenu> menu(harness.box("Text2")->createStandardContextMenu());
        QStringList menuTexts;
        for (QAction* action : menu->actions())
            menuTexts << action->text();
        // The menu must hold Chinese, none of it Simplified: Qt's own Traditional translation is
        // in use.
        QVERIFY(!withChinese(menuTexts).isEmpty());
        QCOMPARE(withSimplified(menuTexts), QStringList{});
    }

    // Under LANG=C: a system that names no language.
    void aSystemWithoutALanguageReadsChinese()
    {
        // A locale naming no language falls back to Simplified Chinese, the same result as the "C"
        // row of firstLanguageDecides.
        QCOMPARE(SystemLanguage(), UiLanguage::Chinese);
        QVERIFY(InstallTranslation(*qApp, SystemLanguage()));
        FakeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        QCOMPARE(harness.get<QAbstractButton>("Command3")->text(), QStringLiteral("执行"));
        QCOMPARE(harness.view("List1")->accessibleName(), QStringLiteral("要更名的文件（列表2）"));
        failOneRename(harness, fileSystem);
        harness.click("Command3");
        QCOMPARE(
            QString::fromStdU16String(harness.desktop.texts(FakeDesktop::Service::Question).at(0)),
            QStringLiteral("已更名 0 个文件，未改变 0 个，失败 1 个。\n"
                           "b.txt -> b.md：目标文件已存在\n\n"
                           "命令执行完毕，是否要打开文件夹查看？"));
        std::unique_ptr<QMenu> menu(harness.box("Text2")->createStandardContextMenu());
        // Only the first entry of Qt's own menu is checked, for Chinese of either script.
        QVERIFY(!withChinese({menu->actions().first()->text()}).isEmpty());
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
