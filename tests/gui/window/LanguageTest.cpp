// The language the program speaks. The two window cases are run by ctest each in a process of
// its own, under the locale they name (see CMakeLists.txt): Qt reads the system's languages once.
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

namespace {

const std::u16string folder = u"/photos";

// Every text the user reads in the window, as a screen reader reads it too.
QStringList textsOf(QWidget& window)
{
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
    static const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return texts.filter(chinese);
}

// A folder where a rename must fail: b.txt's new name is taken.
void failOneRename(WindowHarness& harness, FakeFileSystem& fileSystem)
{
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
    void chineseFirstOrNoLanguageGivesChinese_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("nothing set") << QStringList{} << true;
        QTest::newRow("C") << QStringList{"C"} << true;
        QTest::newRow("POSIX") << QStringList{"POSIX"} << true;
        QTest::newRow("Chinese first") << QStringList{"zh-CN", "en-US"} << true;
        QTest::newRow("Chinese of Taiwan") << QStringList{"zh-TW"} << true;
        QTest::newRow("Chinese with its script") << QStringList{"zh-Hans-CN", "zh-CN"} << true;
        QTest::newRow("Chinese second") << QStringList{"en-US", "zh-CN"} << false;
        QTest::newRow("German") << QStringList{"de-DE", "de"} << false;
        QTest::newRow("Japanese") << QStringList{"ja-JP"} << false;
    }

    void chineseFirstOrNoLanguageGivesChinese()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(bool, chinese);
        QCOMPARE(ChooseLanguage(uiLanguages), chinese ? UiLanguage::Chinese : UiLanguage::English);
    }

    // Under LANG=en_US.UTF-8.
    void anEnglishSystemReadsEnglish()
    {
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
        QCOMPARE(withChinese(textsOf(harness.window)), QStringList{});

        failOneRename(harness, fileSystem);
        const QAbstractItemModel* chosen = harness.view("List1")->model();
        QCOMPARE(TipText(chosen->data(chosen->index(0, 0), Qt::ToolTipRole).toString()),
                 QStringLiteral("b.txt → b.md\nthe target file exists"));
        harness.click("Command3");
        const auto questions = harness.desktop.texts(FakeDesktop::Service::Question);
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
        QCOMPARE(withChinese(menuTexts), QStringList{});
    }

    // Under LANG=C: a system that names no language.
    void aSystemWithoutALanguageReadsChinese()
    {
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
        QVERIFY(!withChinese({menu->actions().first()->text()}).isEmpty());
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
