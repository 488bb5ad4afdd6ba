/*
 * Checks how the main window behaves as a desktop program, through the real window and
 * `WindowHarness`. Most slots build a harness on a native, fake or throwing file system and then
 * click, type or send hover events. The window's lists, colours, accessible names and the desktop
 * calls it made are then compared with what is expected. `tipsOver` and `tipHidePending` read
 * tooltips without waiting on the clock, `contrast` scores colours by WCAG 2, and
 * `ApplicationPalette` swaps the application palette for one scope. `main` either runs the slots
 * or, given `nothingKeptRun`, runs `runWholeSession` as the child process that
 * `nothingIsKeptBetweenRuns` starts.
 */
#include "core/filesystem/NativeFileSystem.h"
#include "gui/desktop/QtDesktop.h"
#include "gui/libexif/ExifPhotoDates.h"
#include "gui/window/MainWindow.h"
#include "gui/window/MarkDelegate.h"
#include "gui/window/Translation.h"
#include "support/FakeFileSystem.h"
#include "support/TempFolder.h"
#include "support/UnderWine.h"
#include "support/WindowHarness.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace quorvane;

namespace {

// The hints expected over the empty space below the rows of List4 and List1, compared character
// for character with the tooltip text.
const QString candidateHint = QStringLiteral("列表1：显示路径中的文件 <支持文件夹拖放>");
const QString chosenHint = QStringLiteral("列表2：显示要更名及已更名的文件 <支持文件夹拖放>");
// The argument on which `main` runs `runWholeSession` instead of the test slots;
// `nothingIsKeptBetweenRuns` starts this same executable with it.
const char* const nothingKeptRun = "--nothing-kept-run";

// True as soon as one UTF-16 unit falls in the CJK Unified Ideographs block, U+4E00 to U+9FFF; the
// tests take that as proof a text is Chinese. For example, "Paste" returns false, while a text
// with any Han character returns true at that character.
bool hasHan(const QString& text)
{
    for (const QChar unit : text) {
        if (unit.unicode() >= 0x4E00 && unit.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

// Whether Qt is about to hide the tip: it hides a tip 300 ms after being asked to, by a timer on
// the tip's label (the other timer there, the tip's expiry, runs for 10 s or more).
bool tipHidePending()
{
    // Only a visible top-level widget with the label's object name is looked at, so a hidden tip
    // never counts as pending.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != QStringLiteral("qtooltip_label") || !widget->isVisible())
            continue;
        // The 1000 ms bound lies between the 300 ms hide timer and the expiry timer of 10 s or
        // more, so any shorter timer on the label means a hide is queued.
        for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(widget)) {
            if (timer.interval < 1000)
                return true;
        }
    }
    return false;
}

// What the tip shows after each of several hover events at one point of a list, and then once
// every pending event has been handled: "<hidden>" where a hide is on its way, so that no
// wait on the clock is needed to see it happen.
QStringList tipsOver(QWidget* viewport, QPoint at)
{
    // A window that becomes active hides every tip: let that happen first.
    if (!QTest::qWaitForWindowActive(viewport->window()))
        return {QStringLiteral("<window never active>")};
    // Starting with no tip makes the first reading come from this call's own event and not from an
    // earlier one.
    QToolTip::hideText();
    QStringList shown;
    // Three events at one point stand for a pointer that rests or jiggles there; a steady hint
    // gives the same text after each of them.
    for (int move = 0; move < 3; ++move) {
        QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        shown << (QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("<hidden>"));
    }
    // Posted events are delivered before the last reading, so a hide they queue is seen as
    // "<hidden>". The result has four entries, or just one when the window never became active.
    QCoreApplication::sendPostedEvents();
    shown << (QToolTip::isVisible() && !tipHidePending() ? QToolTip::text()
                                                         : QStringLiteral("<hidden>"));
    // Leaves no tip showing for the next call or slot.
    QToolTip::hideText();
    return shown;
}

// Each row carries a hint of its own, as the window's lists will.
class HintedRows final : public QStringListModel {
public:
    using QStringListModel::QStringListModel;

    // For the tooltip role, a row's hint is "条目：" followed by its display text, so the row "b.txt"
    // gives "条目：b.txt". Every other role is answered by the base model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ToolTipRole)
            return QStringLiteral("条目：") +
                   QStringListModel::data(index, Qt::DisplayRole).toString();
        return QStringListModel::data(index, role);
    }
};

// A file system whose listing breaks with an exception, as a faulty port might.
class ThrowingFileSystem final : public FileSystem {
public:
    // Tests clear this to let a listing succeed, then set it again to make the next listing fail.
    bool throwing = true;

    // While throwing, the exception leaves before `entries` is touched, so the window gets an
    // exception and not an error code; otherwise the call goes to the native file system.
    std::error_code listFolder(const std::u16string& folder, std::vector<FolderEntry>& entries,
                               ListingProgress* progress = nullptr) override
    {
        if (throwing)
            throw std::runtime_error("listing broke");
        return m_real.listFolder(folder, entries, progress);
    }
    // Every other operation is forwarded unchanged, so only listing can fail.
    std::optional<PathAttributes> attributes(const std::u16string& path) override
    {
        return m_real.attributes(path);
    }
    std::optional<FileTime> modificationTime(const std::u16string& path) override
    {
        return m_real.modificationTime(path);
    }
    std::error_code rename(const std::u16string& from, const std::u16string& to) override
    {
        return m_real.rename(from, to);
    }

private:
    NativeFileSystem m_real;
};

// The child process's part of nothingIsKeptBetweenRuns: a whole session through the real
// desktop services, every box answered by the keyboard. Returns 0 when the rename happened.
int runWholeSession(int argc, char** argv)
{
    // The child builds its own application, since `main` has made none on this path.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    InstallTranslation(application, UiLanguage::Chinese);
    // Two files in a fresh folder; a successful session leaves exactly trip1.txt and trip2.txt
    // there.
    TempFolder work;
    work.write(u"a.txt");
    work.write(u"b.txt");
    const QString folder = QString::fromStdU16String(work.text());

    NativeFileSystem fileSystem;
    QtDesktop real;
#ifdef Q_OS_WIN
    // The shell's folder browser is no Qt dialog that keys can answer: the folder comes as the
    // browser would give it, and every box is still Qt's.
    struct ShellAnswered final : Desktop {
        // Notices, questions and commands still go to the real desktop's Qt boxes; only folder
        // browsing is answered directly, with the work folder.
        QtDesktop& boxes;
        std::u16string folder;
        ShellAnswered(QtDesktop& real, std::u16string chosen) : boxes(real), folder(chosen) {}
        void ShowNotice(const Notice& notice) override { boxes.ShowNotice(notice); }
        DialogAnswer AskOkCancel(const Question& question) override
        {
            return boxes.AskOkCancel(question);
        }
        std::optional<std::u16string> BrowseForFolder(const std::u16string&) override
        {
            return folder;
        }
        std::error_code LaunchCommand(const std::u16string& text) override
        {
            return boxes.LaunchCommand(text);
        }
    } desktop(real, work.text());
#else
    // Here the real desktop is used as is, and the timer below answers its folder dialog.
    QtDesktop& desktop = real;
#endif
    ExifPhotoDates photoDates;
    MainWindow window(desktop, fileSystem, photoDates);
    // The desktop is handed the window before the window is shown and before any box is opened.
    real.setOwner(&window);
    window.show();

    // A zero-interval timer also fires inside the nested event loop of a modal box. Each box a
    // click opens is therefore answered while that click is still running.
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&folder] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        // A modal box holding a FolderPath line edit is the folder chooser: the folder is typed in
        // and Return accepts it. Any other modal box is taken to be the closing question and is
        // declined with Escape.
        if (auto* path = modal->findChild<QLineEdit*>(QStringLiteral("FolderPath"))) {
            QTest::keyClicks(path, folder);
            QTest::keyClick(path, Qt::Key_Return);
        } else {
            QTest::keyClick(modal, Qt::Key_Escape); // the question: do not open the folder
        }
    });
    answer.start();

    const auto click = [&window](const char* name) {
        QTest::mouseClick(window.findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    };
    // The clicks and the typing are the whole session; success is judged only by the names left on
    // disk.
    click("Command1");
    click("Command4");
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("Text2")), QStringLiteral("trip"));
    click("Command3");
    click("Command8");
    // Exit code 0 only when the folder holds exactly these two names, in this order, as
    // `fileNames` returns them; the parent asserts it.
    const bool renamed =
        work.fileNames() == std::vector<std::u16string>{u"trip1.txt", u"trip2.txt"};
    return renamed ? 0 : 1;
}

// The contrast of two colours by WCAG 2's formula, from 1 to 21.
double contrast(const QColor& first, const QColor& second)
{
    // Relative luminance from 8-bit sRGB channels: each channel is linearised, then weighted
    // 0.2126, 0.7152 and 0.0722.
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](int channel) {
            const double value = channel / 255.0;
            // Below the 0.03928 knee the curve is a straight line. For 192: 192/255 = 0.753,
            // ((0.753+0.055)/1.055)^2.4 ≈ 0.527.
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
               0.0722 * linear(colour.blue());
    };
    const double a = luminance(first);
    const double b = luminance(second);
    // The lighter luminance goes on top, so the order of the arguments does not matter. White on
    // black gives 1.05/0.05 = 21. Red (192, 0, 0) on white has luminance 0.2126 × 0.527 ≈ 0.112,
    // so 1.05/0.162 ≈ 6.5.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A desktop's colour scheme as an application palette.
QPalette scheme(QColor window, QColor base, QColor text, QColor highlight)
{
    // The button colour is the window colour 10% lighter, and Qt derives the other roles from
    // these two; the Disabled group keeps those derived colours.
    QPalette palette(window.lighter(110), window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, base.lighter(108));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, highlight);
        // Highlighted text is white in every scheme, whatever the highlight colour.
        palette.setColor(group, QPalette::HighlightedText, QColor(Qt::white));
    }
    return palette;
}

// Sets an application palette for as long as it lives. The widgets take it up from posted
// events, as they do when the desktop changes its scheme.
class ApplicationPalette {
public:
    // Delivering the posted palette-change events at once lets the checks that follow read the new
    // colours without running an event loop.
    explicit ApplicationPalette(const QPalette& palette) : m_saved(QApplication::palette())
    {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();
    }
    ~ApplicationPalette()
    {
        // Restores the palette saved at construction and delivers its events too, so the next slot
        // starts from the default colours.
        QApplication::setPalette(m_saved);
        QCoreApplication::sendPostedEvents();
    }
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette m_saved;
};

} // namespace

class WindowHabitsTest : public QObject {
    Q_OBJECT

private slots:
    void nothingIsKeptBetweenRuns()
    {
        // HOME and each XDG folder point into a temporary directory. After the child's whole
        // session, every one of them must still be empty.
        QTemporaryDir places;
        QVERIFY(places.isValid());
        const QStringList variables = {QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME"),
                                       QStringLiteral("XDG_DATA_HOME"),
                                       QStringLiteral("XDG_CACHE_HOME")};
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QStringList folders;
        for (const QString& variable : variables) {
            const QString folder = places.filePath(variable);
            QVERIFY(QDir().mkpath(folder));
            environment.insert(variable, folder);
            folders << folder;
        }
        // The child draws offscreen, so no display is needed.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess session;
        session.setProcessEnvironment(environment);
        // The child's output goes to this test's own output.
        session.setProcessChannelMode(QProcess::ForwardedChannels);
        session.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(nothingKeptRun)});
        // The child gets up to 120 s; a timeout fails the test before the exit status is read.
        QVERIFY(session.waitForFinished(120000));
        QCOMPARE(session.exitStatus(), QProcess::NormalExit);
        QCOMPARE(session.exitCode(), 0); // the session did choose, rename and clear

        for (const QString& folder : folders) {
            // Walks each folder recursively, hidden and system entries included, and fails with
            // the list of every path found.
            QDirIterator left(folder,
                              QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                              QDirIterator::Subdirectories);
            QStringList written;
            while (left.hasNext())
                written << left.next();
            QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char('\n'))));
        }
    }

    void qtTextsAreChinese()
    {
        // Fails with this message when the Chinese Qt translation could not be installed.
        QVERIFY2(InstallTranslation(*qApp, UiLanguage::Chinese),
                 "Qt's qtbase_zh_CN translation is installed");
        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        // The line edit's standard context menu holds Qt's own action texts, so it shows whether
        // Qt's translation is in effect.
        std::unique_ptr<QMenu> menu(harness.box("Text2")->createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        QVERIFY(!texts.isEmpty());
        // Each action must contain a Han character and neither English word, so a half-translated
        // menu fails as well.
        for (const QString& text : texts) {
            QVERIFY2(hasHan(text), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("Paste")) &&
                         !text.contains(QStringLiteral("Undo")),
                     qPrintable(text));
        }
    }

    void listHintIsSteadyOverTheWindowsLists()
    {
        // Tooltips need an active window.
        QUORVANE_SKIP_UNDER_WINE(
            "tooltips need an active window, which offscreen under Wine never has");
        WindowOnFolder folder({u"a.txt", u"b.txt"});
        WindowHarness& harness = folder.harness;
        // Moves the first file to List2, which leaves one entry in each list and empty space below
        // it.
        harness.select("List4", 0);
        harness.click("Command5");
        for (const auto& [list, hint] :
             {std::pair{"List4", candidateHint}, std::pair{"List1", chosenHint}}) {
            QWidget* viewport = harness.view(list)->viewport();
            // Four pixels above the bottom of the viewport lies below the rows.
            const QPoint emptySpace(viewport->width() / 2, viewport->height() - 4);
            // Four equal readings: the hint never flickers, and no hide is pending after the last
            // event.
            QCOMPARE(tipsOver(viewport, emptySpace), QStringList(4, hint));
        }
    }

    void entryHintAndListHintAreSteady()
    {
        QUORVANE_SKIP_UNDER_WINE(
            "tooltips need an active window, which offscreen under Wine never has");
        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        QListView* list = harness.view("List1");
        HintedRows rows(QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")});
        // The window's model is replaced by one that gives each row its own hint.
        list->setModel(&rows);
        QWidget* viewport = list->viewport();
        // The centre of the second row, whose hint is "条目：b.txt".
        const QPoint onEntry = list->visualRect(rows.index(1, 0)).center();
        QCOMPARE(tipsOver(viewport, onEntry), QStringList(4, QStringLiteral("条目：b.txt")));
        const QPoint emptySpace(viewport->width() / 2, viewport->height() - 4);
        QCOMPARE(tipsOver(viewport, emptySpace), QStringList(4, chosenHint));
        // Moving from an entry to the empty space changes the tip at once.
        QHelpEvent overEntry(QEvent::ToolTip, onEntry, viewport->mapToGlobal(onEntry));
        QApplication::sendEvent(viewport, &overEntry);
        QHelpEvent overSpace(QEvent::ToolTip, emptySpace, viewport->mapToGlobal(emptySpace));
        QApplication::sendEvent(viewport, &overSpace);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), chosenHint);
        QToolTip::hideText();
    }

    // A focused push button is pressed both by Return and by the keypad's Enter.
    void enterPressesTheFocusedButton()
    {
        WindowOnFolder folder({u"a.txt", u"b.txt"});
        WindowHarness& harness = folder.harness;
        QCOMPARE(harness.entries("List4").size(), 2);

        auto* allToChosen = harness.get<QPushButton>("Command4");
        allToChosen->setFocus();
        QTest::keyClick(allToChosen, Qt::Key_Return);
        QCOMPARE(harness.entries("List4"), QStringList());
        QCOMPARE(harness.entries("List1"),
                 (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));

        auto* allBack = harness.get<QPushButton>("Command7");
        allBack->setFocus();
        QTest::keyClick(allBack, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(harness.entries("List1"), QStringList());
        QCOMPARE(harness.entries("List4").size(), 2);
        // Neither button is auto-default, so Enter reaches it only through focus.
        QVERIFY(!allToChosen->autoDefault() && !allBack->autoDefault());
    }

    void enterInATextBoxDoesNothing()
    {
        WindowOnFolder folder({u"a.txt"});
        WindowHarness& harness = folder.harness;
        // Counts the desktop calls recorded so far; an equal count afterwards shows that Enter
        // opened no notice and no question.
        const std::size_t callsBefore = harness.desktop.calls.size();
        QLineEdit* newName = harness.box("Text2");
        newName->setFocus();
        QTest::keyClicks(newName, QStringLiteral("x"));
        // Both Return and the other Enter key are sent; neither may change the text, either list
        // or the window state.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(newName, key);
        QCOMPARE(newName->text(), QStringLiteral("x"));
        QCOMPARE(harness.entries("List4"), QStringList{QStringLiteral("a.txt")});
        QCOMPARE(harness.entries("List1"), QStringList());
        QCOMPARE(harness.desktop.calls.size(), callsBefore);
        QVERIFY(harness.window.state().ChosenList.empty());
    }

    void throwingFileSystemIsToldAndTheWindowGoesOn_data()
    {
        // Three ways the window lists a folder: choosing it, refreshing it and dropping it on
        // List1.
        QTest::addColumn<QString>("how");
        QTest::newRow("choosing") << QStringLiteral("choose");
        QTest::newRow("refreshing") << QStringLiteral("refresh");
        QTest::newRow("dropping") << QStringLiteral("drop");
    }

    void throwingFileSystemIsToldAndTheWindowGoesOn()
    {
        QFETCH(QString, how);
        TempFolder temp;
        temp.write(u"a.txt");
        temp.write(u"b.txt");
        ThrowingFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        // The first listing succeeds so that the lists hold entries; then Command2, the refresh
        // this row is named for, lists again while listing throws.
        if (how == QStringLiteral("refresh")) {
            fileSystem.throwing = false;
            harness.choose(temp.text());
            harness.click("Command4");
            fileSystem.throwing = true;
            harness.click("Command2");
        } else if (how == QStringLiteral("drop")) {
            // Drops the folder's URL on List4; `drop` returns whether the drop was taken.
            std::unique_ptr<QMimeData> data(new QMimeData);
            data->setUrls({QUrl::fromLocalFile(QString::fromStdU16String(temp.text()))});
            QVERIFY(harness.drop("List4", *data));
        } else {
            harness.choose(temp.text());
        }
        // Exactly one notice was shown, the failure notice, and no other.
        QVERIFY(harness.desktop.texts(FakeDesktop::Service::Notice) ==
                std::vector<std::u16string>{u"操作未能完成"});
        const RenameState& state = harness.window.state();
        // Whatever the exception left behind, each view's row count matches the state's list.
        QCOMPARE(std::size_t(harness.view("List4")->model()->rowCount()),
                 state.CandidateList.size());
        QCOMPARE(std::size_t(harness.view("List1")->model()->rowCount()), state.ChosenList.size());

        // The window goes on: the next choice works.
        fileSystem.throwing = false;
        harness.choose(temp.text());
        QCOMPARE(harness.entries("List4"),
                 (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        harness.select("List4", 1);
        QCOMPARE(harness.window.state().CandidateSelection, Selection(1));
    }

    void previewAndMarksReadOnEveryPalette_data()
    {
        // Only the light scheme expects the preview red exactly; the dark schemes may change its
        // lightness.
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("light");
        QTest::newRow("light") << scheme(QColor(239, 239, 239), QColor(Qt::white),
                                         QColor(Qt::black), QColor(48, 140, 198))
                               << true;
        QTest::newRow("qt6ct darker") << scheme(QColor(34, 32, 32), QColor(61, 61, 61),
                                                QColor(Qt::white), QColor(18, 96, 138))
                                      << false;
        QTest::newRow("Breeze Dark") << scheme(QColor(49, 54, 59), QColor(35, 38, 41),
                                               QColor(239, 240, 241), QColor(61, 174, 233))
                                     << false;
        QTest::newRow("black") << scheme(QColor(20, 20, 20), QColor(Qt::black), QColor(Qt::white),
                                         QColor(61, 174, 233))
                               << false;
        // Where lightening cannot reach the contrast, the red darkens instead.
        QTest::newRow("mid grey") << scheme(QColor(160, 160, 160), QColor(150, 150, 150),
                                            QColor(Qt::black), QColor(40, 40, 120))
                                  << false;
    }

    // The window is open when the desktop changes its scheme; the lists follow, and the
    // preview, the marks and the left list's text stay readable on the list's background.
    void previewAndMarksReadOnEveryPalette()
    {
        QFETCH(QPalette, palette);
        QFETCH(bool, light);
        // After two moves of row 0, a_b.txt and c.txt are in List2 and x.txt stays in List1.
        // Replacing "_" with "-" turns a_b.txt into a-b.txt and leaves c.txt as it is.
        WindowOnFolder folder{u"a_b.txt", u"c.txt", u"x.txt"};
        WindowHarness& harness = folder.harness;
        harness.select("List4", 0);
        harness.click("Command5");
        harness.select("List4", 0);
        harness.click("Command5"); // x.txt stays on the left, in the colour a load gives it
        harness.get<QRadioButton>("Option3")->click();
        QTest::keyClicks(harness.box("Text4"), QStringLiteral("_"));
        QTest::keyClicks(harness.box("Text5"), QStringLiteral("-"));
        QCOMPARE(harness.entries("List1"), (QStringList{"a-b.txt", "c.txt"}));

        // The palette changes only after the lists are filled, as when the desktop switches scheme
        // while the window is open.
        const ApplicationPalette applied(palette);
        QListView* chosenView = harness.view("List1");
        QListView* candidateView = harness.view("List4");
        const QColor base = palette.color(QPalette::Base);
        QCOMPARE(chosenView->palette().color(QPalette::Base), base);
        QCOMPARE(candidateView->palette().color(QPalette::Base), base);
        // A row's colour is its foreground role when it has one, and otherwise the list's text
        // colour.
        const auto shownColour = [&](QListView* view, int row) {
            const QVariant colour = view->model()->index(row, 0).data(Qt::ForegroundRole);
            return colour.isValid() ? colour.value<QBrush>().color()
                                    : view->palette().color(QPalette::Text);
        };

        const QColor preview = shownColour(chosenView, 0);
        // The preview must reach 4.5:1 and keep the hue and saturation of (192, 0, 0); only its
        // lightness may adapt to the scheme.
        QVERIFY2(contrast(preview, base) >= 4.5, qPrintable(preview.name()));
        QCOMPARE(preview.hslHue(), QColor(192, 0, 0).hslHue());
        QCOMPARE(preview.hslSaturation(), QColor(192, 0, 0).hslSaturation());
        if (light)
            QCOMPARE(preview, QColor(192, 0, 0));
        // The entry that keeps its name is drawn in the list's own text colour.
        QVERIFY(!chosenView->model()->index(1, 0).data(Qt::ForegroundRole).isValid());
        QVERIFY(contrast(shownColour(candidateView, 0), base) >= 4.5);

        // The grey mark, as the list paints it.
        const QImage shown = chosenView->viewport()->grab().toImage();
        // The pixel just left of the unchanged row's mark shows the list's base, and the mark's
        // centre must stand out from it at 3:1 or more.
        const QRect mark =
            MarkDelegate::markRect(chosenView->visualRect(chosenView->model()->index(1, 0)));
        QCOMPARE(QColor(shown.pixel(mark.left() - 1, mark.center().y())), base);
        const QColor dot = shown.pixel(mark.center());
        QVERIFY2(contrast(dot, base) >= 3.0, qPrintable(dot.name()));

        // 修改前缀为 keeps its preview colour in the list, readable too.
        harness.get<QRadioButton>("Option1")->click();
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("t"));
        QCOMPARE(harness.entries("List1"), (QStringList{"t1.txt", "t2.txt"}));
        QCOMPARE(shownColour(chosenView, 0), preview);
        QTest::keyClick(harness.box("Text2"), Qt::Key_Backspace); // no plan: the list's colour
        QCOMPARE(harness.entries("List1"), (QStringList{"1.txt", "2.txt"}));
        QCOMPARE(shownColour(chosenView, 0), preview);
    }

    void everyControlHasAChineseAccessibleName()
    {
        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        // Accessibility is switched on for this slot and off again at its end.
        QAccessible::setActive(true);
        int named = 0;
        // Every visible child counts, except Qt's own parts, whose object names start with "qt_".
        for (QWidget* control : harness.window.findChildren<QWidget*>()) {
            // Qt's own parts of a control (a list's viewport, scroll bars) speak through it.
            if (!control->isVisibleTo(&harness.window) ||
                control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible != nullptr);
            const QString name = accessible->text(QAccessible::Name);
            QVERIFY2(hasHan(name), qPrintable(control->objectName() + QStringLiteral(": ") + name));
            ++named;
        }
        QCOMPARE(named, 25); // every control of Form1, the find box's two switches included
        QAccessible::setActive(false);
    }

    void accessibleNamesSayWhatEachControlIs_data()
    {
        QTest::addColumn<QString>("name");
        // Each row's data tag is the control's object name; the test slot looks the control up by
        // `currentDataTag`.
        const auto row = [](const char* control, const char* name) {
            QTest::newRow(control) << QString::fromUtf8(name);
        };
        row("Text2", "新文件名");
        row("Text3", "新后缀");
        row("Text4", "要替换的字符");
        row("Text5", "替换为");
        row("List4", "文件夹中的文件（列表1）");
        row("List1", "要更名的文件（列表2）");
        row("Command5", "文件单选");
        row("Command4", "文件全选");
        row("Command6", "单项去除");
        row("Command7", "全部去除");
        row("Command9", "上移");
        row("Command10", "下移");
        row("Command1", "选择文件夹");
        row("Option3", "将文件名中的字符");
    }

    void accessibleNamesSayWhatEachControlIs()
    {
        QFETCH(QString, name);
        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        QWidget* control = harness.get(QTest::currentDataTag());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // The hover hints stay as they were and describe the control.
        QCOMPARE(accessible->text(QAccessible::Description), control->toolTip());
    }

    // The status bar's accessible name follows its text: first the credit line, and after a folder
    // is chosen, the folder's path.
    void statusBarIsNamedAfterItsText()
    {
        TempFolder temp;
        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        QWidget* statusBar = harness.get("StatusBar1");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(statusBar);
        QCOMPARE(accessible->text(QAccessible::Name), harness.window.statusText());
        QVERIFY(hasHan(harness.window.statusText())); // the credit line
        harness.choose(temp.text());
        QCOMPARE(harness.window.statusText(), QString::fromStdU16String(temp.text()));
        QCOMPARE(accessible->text(QAccessible::Name), harness.window.statusText());
    }
};

int main(int argc, char* argv[])
{
    // The child check comes before any application is constructed, because `runWholeSession`
    // constructs its own.
    if (argc == 2 && qstrcmp(argv[1], nothingKeptRun) == 0)
        return runWholeSession(argc, argv);
    QApplication application(argc, argv);
    WindowHabitsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowHabitsTest.moc"
