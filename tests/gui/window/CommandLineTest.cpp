#include "gui/desktop/CommandLine.h"

#include "core/filesystem/NativeFileSystem.h"
#include "gui/window/StatusBar.h"
#include "gui/window/Translation.h"
#include "support/FakeDesktop.h"
#include "support/TempFolder.h"
#include "support/WindowHarness.h"

#include <QApplication>
#include <QtTest>
#include <string>
#include <vector>

using namespace quorvane;

namespace {

using Request = CommandLine::Request;

// The command line as main() reads it: the program's own bytes in argv.
CommandLine read(const std::vector<std::string>& bytes, const std::u16string& currentFolder = {})
{
    std::vector<std::string> owned = bytes;
    owned.insert(owned.begin(), "quorvane");
    std::vector<char*> argv;
    for (std::string& argument : owned)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return ReadCommandLine(NativeArguments(static_cast<int>(owned.size()), argv.data()),
                           currentFolder);
}

// The path's own bytes, as a shell hands them over.
std::string bytesOf(const std::filesystem::path& path)
{
    return path.string();
}

QString qs(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

} // namespace

Q_DECLARE_METATYPE(CommandLine::Request)

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(InstallTranslation(*qApp, UiLanguage::Chinese)); }

    // A folder named on the command line loads as a drop of it would: its files in 列表1, the
    // folder in the status bar and as the folder path.
    void aNamedFolderLoads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative");
        QTest::newRow("blank and CJK") << QStringLiteral("我的 照片") << false;
        QTest::newRow("relative, with ./ and a trailing /") << QStringLiteral("我的 照片") << true;
        // U+DCFF stands for the byte 0xFF, which no UTF-8 text holds.
        QTest::newRow("not UTF-8") << QString::fromUtf16(u"\xDCFF照片") << false;
        QTest::newRow("not UTF-8, relative") << QString::fromUtf16(u"a\xDC80") << true;
    }
    void aNamedFolderLoads()
    {
        QFETCH(QString, name);
        QFETCH(bool, relative);
        TempFolder temp;
        const std::u16string folderName = name.toStdU16String();
        temp.makeFolder(folderName);
        temp.write(folderName + u"/b.jpg");
        temp.write(folderName + u"/a.jpg");
        temp.makeFolder(folderName + u"/sub");

        const std::string argument =
            relative ? "./" + bytesOf(std::filesystem::path(NativePath(folderName))) + "/"
                     : bytesOf(temp.pathOf(folderName));
        const CommandLine line = read({argument}, temp.text());
        QVERIFY(line.request == Request::Window);
        const std::u16string folder = temp.text() + u"/" + folderName;
        QCOMPARE(line.paths, std::vector<std::u16string>{folder});

        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        harness.window.openFolders(line.paths);
        QCOMPARE(harness.entries("List4"), (QStringList{"a.jpg", "b.jpg"}));
        QCOMPARE(harness.window.statusText(), qs(folder));
        QCOMPARE(harness.window.state().FolderPath, folder);
        QVERIFY(harness.desktop.calls.empty());
        // It is the folder path the window works on: a refresh reads it again.
        temp.write(folderName + u"/c.jpg");
        harness.click("Command2");
        QCOMPARE(harness.entries("List4"), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    }

    // Among several paths the last folder wins, as in a drop; files and missing paths beside
    // it are passed over.
    void theLastFolderWins()
    {
        TempFolder temp;
        temp.makeFolder(u"one");
        temp.write(u"one/1.txt");
        temp.makeFolder(u"two");
        temp.write(u"two/2.txt");
        temp.write(u"note.txt");
        const CommandLine line =
            read({"one", bytesOf(temp.pathOf(u"two")), "missing", "note.txt"}, temp.text());
        QCOMPARE(line.paths.size(), 4u);

        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        harness.window.openFolders(line.paths);
        QCOMPARE(harness.entries("List4"), QStringList{"2.txt"});
        QCOMPARE(harness.window.statusText(), qs(temp.text() + u"/two"));
        QVERIFY(harness.desktop.calls.empty());
    }

    // A path that names no folder is told with its reason; the window stays as it started, so
    // that nothing reads as an empty folder and a refresh asks for a folder first.
    void aPathThatIsNoFolderIsTold_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file") << QStringList{"a.jpg"} << QStringLiteral("不是文件夹");
        QTest::newRow("missing") << QStringList{"gone"} << QStringLiteral("文件夹不存在");
        QTest::newRow("inside a file") << QStringList{"a.jpg/x"} << QStringLiteral("不是文件夹");
        QTest::newRow("a file, then a missing path")
            << QStringList{"a.jpg", "gone"} << QStringLiteral("文件夹不存在");
        QTest::newRow("not UTF-8, missing")
            << QStringList{QString::fromUtf16(u"\xDCFE")} << QStringLiteral("文件夹不存在");
    }
    void aPathThatIsNoFolderIsTold()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, reason);
        TempFolder temp;
        temp.write(u"a.jpg");
        std::vector<std::string> arguments;
        for (const QString& name : names)
            arguments.push_back(bytesOf(temp.pathOf(name.toStdU16String())));
        const CommandLine line = read(arguments);
        QVERIFY(line.request == Request::Window);

        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        harness.window.openFolders(line.paths);
        const std::u16string last = temp.text() + u"/" + names.back().toStdU16String();
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice),
                 std::vector<std::u16string>{u"无法读取文件夹：" + last + u"，" +
                                             reason.toStdU16String()});
        QVERIFY(harness.entries("List4").isEmpty());
        QCOMPARE(harness.window.statusText(), CreditLine());
        QVERIFY(harness.window.state().FolderPath.empty());
        harness.click("Command2");
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice).back(),
                 std::u16string(u"请先选择文件夹"));
    }

    // A relative path is taken from the folder the program was started in, whose name need
    // not be valid UTF-8 either.
    void theCurrentFolderKeepsItsBytes()
    {
        TempFolder temp;
        const std::u16string name = u"\xDCFF当前";
        temp.makeFolder(name);
        temp.makeFolder(name + u"/photos");
        const std::filesystem::path started = std::filesystem::current_path();
        std::filesystem::current_path(temp.pathOf(name));
        const std::u16string current = CurrentFolder();
        std::filesystem::current_path(started);
        QCOMPARE(current, temp.text() + u"/" + name);
        const CommandLine line = read({"photos"}, current);
        QCOMPARE(line.paths, std::vector<std::u16string>{current + u"/photos"});
    }

    // No path: the window as it starts, with nothing told.
    void noPathOpensTheWindowAlone()
    {
        const CommandLine line = read({});
        QVERIFY(line.request == Request::Window);
        QVERIFY(line.paths.empty());
        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        harness.window.openFolders(line.paths);
        QVERIFY(harness.desktop.calls.empty());
        QCOMPARE(harness.window.statusText(), CreditLine());
    }

    void optionsAreRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Request>("request");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("--help") << QStringList{"--help"} << Request::Help << QStringList{};
        QTest::newRow("-h") << QStringList{"-h"} << Request::Help << QStringList{};
        QTest::newRow("--version") << QStringList{"--version"} << Request::Version << QStringList{};
        QTest::newRow("-v") << QStringList{"-v"} << Request::Version << QStringList{};
        // Before the application takes Qt's own options, they must not hide the answer.
        QTest::newRow("Qt's option before --help")
            << QStringList{"-platform", "offscreen", "--help"} << Request::Help
            << QStringList{"/w/offscreen"};
        // Qt's options are words after one dash; none of them hides a -v or -h.
        for (const char* option : {"-reverse", "-visual", "-stylesheet", "-platformtheme"}) {
            QTest::newRow(option) << QStringList{option, "x"} << Request::Mistake
                                  << QStringList{"/w/x"};
        }
        QTest::newRow("an unknown option")
            << QStringList{"--frobnicate", "x"} << Request::Mistake << QStringList{"/w/x"};
        QTest::newRow("a folder named like an option, after --")
            << QStringList{"--", "--help", "-v"} << Request::Window
            << QStringList{"/w/--help", "/w/-v"};
        QTest::newRow("absolute, with doubled and trailing separators")
            << QStringList{"//a//./b/"} << Request::Window << QStringList{"/a/b"};
        QTest::newRow("the root") << QStringList{"/"} << Request::Window << QStringList{"/"};
        QTest::newRow("the current folder")
            << QStringList{"."} << Request::Window << QStringList{"/w"};
        QTest::newRow("the parent stays for the system to resolve")
            << QStringList{"../x"} << Request::Window << QStringList{"/w/../x"};
    }
    void optionsAreRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Request, request);
        QFETCH(QStringList, paths);
        std::vector<std::string> bytes;
        for (const QString& argument : arguments)
            bytes.push_back(argument.toStdString());
        const CommandLine line = read(bytes, u"/w");
        QVERIFY(line.request == request);
        std::vector<std::u16string> expected;
        for (const QString& path : paths)
            expected.push_back(path.toStdU16String());
        QCOMPARE(line.paths, expected);
        if (request == Request::Mistake)
            QVERIFY2(line.mistake.contains(
                         arguments.front().mid(arguments.front().lastIndexOf(u'-') + 1)),
                     qPrintable(line.mistake));
    }

#ifdef Q_OS_WIN
    // A folder menu's command with "%V" on a drive's background arrives as C: and a quote.
    void aDrivesBackgroundFromExplorerIsTheDrive()
    {
        const CommandLine line =
            ReadCommandLine({u"quorvane.exe", u"C:\"", u"D:\\照片\""}, u"C:\\work");
        QCOMPARE(line.request, CommandLine::Request::Window);
        QVERIFY(line.paths == (std::vector<std::u16string>{u"C:\\", u"D:\\照片"}));
    }
#endif

    void helpIsChineseAndVersionIsTheProjects()
    {
        const QString help = HelpText();
        for (const QString& part :
             {QStringLiteral("用法："), QStringLiteral("[文件夹]"), QStringLiteral("选项："),
              QStringLiteral("-h, --help"), QStringLiteral("-v, --version"),
              QStringLiteral("显示版本后退出。")}) {
            QVERIFY2(help.contains(part), qPrintable(help));
        }
        QCOMPARE(VersionText(), QStringLiteral("quorvane " QUORVANE_PROJECT_VERSION "\n"));
    }
};

QTEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
