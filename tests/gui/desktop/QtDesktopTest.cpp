/*
 * Drives the Qt desktop layer through its blocking dialogs, its folder browser, command launching
 * and dropped items, and checks both what the user would see and what reaches the system. Each
 * dialog call runs its own event loop and does not return until the window closes. A test
 * therefore first arms whenModalShows with an answer and then makes the call. The answer records
 * the window through an inspect overload and closes it, and the test compares the record once the
 * call has returned. Between init and cleanup, URLs meant for the desktop go to m_catcher, and
 * ListedFolderHandlers replaces the desktop's list of folder programs so the order of attempts can
 * be checked.
 */
#include "gui/desktop/QtDesktop.h"

#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/state/FolderScan.h"
#include "gui/desktop/DroppedItems.h"
#include "gui/desktop/FolderBrowser.h"
#include "gui/desktop/FolderHandlers.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace quorvane;

namespace {

// Answers the next modal window once it is up; the service under test blocks until then.
void whenModalShows(std::function<void(QWidget*)> answer)
{
    // The timer is parented to qApp, not to anything local to the caller, so it keeps running
    // inside the nested event loop that the blocking call starts after this function has returned.
    auto* poll = new QTimer(qApp);
    // A zero interval fires on every pass of the event loop, so the answer runs as soon as the
    // window is up, with no fixed delay to tune.
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        // activeModalWidget can already be set before the window is shown, and clicking or closing
        // a half-shown window may be lost, so polling goes on until it is visible.
        if (modal == nullptr || !modal->isVisible())
            return;
        // Stopping before answering keeps the answer to a single run, even though key clicks
        // inside it spin the event loop and could fire the timer again.
        poll->stop();
        // deleteLater rather than delete, because the timer is still inside its own timeout signal
        // here.
        poll->deleteLater();
        answer(modal);
    });
    // This must run before the blocking call, since that call only returns after the answer has
    // closed or accepted the window.
    poll->start();
}

// The box's buttons from left to right, as the user sees them.
QList<QAbstractButton*> buttonsLeftToRight(QMessageBox* box)
{
    // The button box's own list does not follow the order on screen, which depends on the platform
    // layout and the style sheet, so the buttons are sorted by position.
    QList<QAbstractButton*> buttons = box->findChild<QDialogButtonBox*>()->buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        // Compares the global x of each button's top-left corner. Under a Cancel-first layout,
        // Cancel has the smaller x and comes first.
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

// What a message box showed, copied while it was open so the test can compare it after the
// blocking call has returned and the box is gone.
struct BoxSeen {
    QString title;
    QString text;
    // Starts as Information, so a record that inspect never filled in is told apart from a box
    // that really shows NoIcon.
    QMessageBox::Icon icon = QMessageBox::Information;
    // True when the box carries no icon picture; it is checked apart from icon because the tests
    // want neither.
    bool pixmapEmpty = false;
    QStringList captions; // left to right
    // Left empty when the box has no default button.
    QString defaultCaption;
};

// Takes the captions in screen order, so the record shows which button the user meets first.
BoxSeen inspect(QMessageBox* box)
{
    BoxSeen seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.pixmapEmpty = box->iconPixmap().isNull();
    for (QAbstractButton* button : buttonsLeftToRight(box))
        seen.captions << button->text();
    // defaultButton can be null, and the caption then stays empty.
    if (QPushButton* byDefault = box->defaultButton())
        seen.defaultCaption = byDefault->text();
    return seen;
}

// What the folder browser showed when it opened; the defaults remain wherever a part was not
// found.
struct BrowserSeen {
    QString title;
    QString prompt;
    // Together with treeTop's -1, this makes promptBottom <= treeTop false (0 <= -1) when the tree
    // was never found, so that check cannot pass by chance.
    int promptBottom = 0;
    int treeTop = -1;
    int columns = 0;
    // The display text of the tree's current item, which is the start folder's own name rather
    // than its full path.
    QString startFolder;
    // The names shown under the start folder after it is expanded.
    QStringList startChildren;
    // The tree's root rows.
    QStringList topLevel;
    QString pathText;
    // The selected part of the path text; it equals pathText when the whole text is selected.
    QString pathSelected;
    bool pathFocused = false;
    QStringList captions; // left to right
    bool okIsDefault = false;
};

// What the folder browser shows when it opens; every part found by its objectName.
BrowserSeen inspect(QWidget* browser)
{
    BrowserSeen seen;
    seen.title = browser->windowTitle();
    auto* prompt = browser->findChild<QLabel*>(QStringLiteral("FolderPrompt"));
    auto* tree = browser->findChild<QTreeView*>(QStringLiteral("FolderTree"));
    auto* path = browser->findChild<QLineEdit*>(QStringLiteral("FolderPath"));
    auto* ok = browser->findChild<QPushButton*>(QStringLiteral("FolderOk"));
    auto* cancel = browser->findChild<QPushButton*>(QStringLiteral("FolderCancel"));
    // If any part is missing, the default record is returned, so the comparisons fail rather than
    // dereference null.
    if (prompt == nullptr || tree == nullptr || path == nullptr || ok == nullptr ||
        cancel == nullptr)
        return seen;
    seen.prompt = prompt->text();
    // The label's bottom edge in the browser's coordinates, taken by mapping the point at the
    // label's height. For example, a label at y 10 that is 20 high gives 30.
    seen.promptBottom = prompt->mapTo(browser, QPoint(0, prompt->height())).y();
    seen.treeTop = tree->mapTo(browser, QPoint(0, 0)).y();
    const QAbstractItemModel* model = tree->model();
    // The column count is read at the current item; the test expects 1.
    seen.columns = model->columnCount(tree->currentIndex());
    seen.startFolder = tree->currentIndex().data().toString();
    // The start folder is expanded before its rows are counted, so its children are listed as a
    // user opening it would see them.
    tree->expand(tree->currentIndex());
    for (int row = 0; row < model->rowCount(tree->currentIndex()); ++row)
        seen.startChildren << model->index(row, 0, tree->currentIndex()).data().toString();
    for (int row = 0; row < model->rowCount(); ++row)
        seen.topLevel << model->index(row, 0).data().toString();
    seen.pathText = path->text();
    seen.pathSelected = path->selectedText();
    // Compared with the browser's focusWidget, so this is true only when the path box holds the
    // keyboard focus as the browser opens.
    seen.pathFocused = browser->focusWidget() == path;
    // The two captions are stored in the order of the buttons' screen x, whatever order the dialog
    // created them in.
    const bool okFirst = ok->mapToGlobal(QPoint()).x() < cancel->mapToGlobal(QPoint()).x();
    seen.captions =
        okFirst ? QStringList{ok->text(), cancel->text()} : QStringList{cancel->text(), ok->text()};
    seen.okIsDefault = ok->isDefault();
    return seen;
}

} // namespace

// Catches what LaunchCommand hands to the desktop instead of opening it.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Each URL handed to the desktop, in the order received; init clears it.
    QList<QUrl> urls;

public slots:
    // This has to be a slot, because QDesktopServices::setUrlHandler calls it by the name "open".
    void open(const QUrl& url) { urls << url; }
};

// The desktop's programs for folders as a test lists them; records what it was asked to open.
class ListedFolderHandlers final : public FolderHandlers {
public:
    // The entries that handlers() returns, in this order.
    QList<FolderHandler> listed;
    QStringList refusing; // ids whose start fails
    QStringList opened;   // "id path", in order

    QList<FolderHandler> handlers() override { return listed; }
    // Records every attempt before reporting, so even a refused program appears in opened; it
    // returns false only for ids in refusing.
    bool open(const FolderHandler& handler, const std::u16string& folder) override
    {
        // For example, thunar with the folder /tmp/x is recorded as "thunar.desktop /tmp/x".
        opened << handler.id + QLatin1Char(' ') + QString::fromStdU16String(folder);
        return !refusing.contains(handler.id);
    }
};

// Two entries for this program: this one by its own id, and ownCopy under a different id. The
// launch rows expect both to be passed over.
const FolderHandler quorvaneEntry{QStringLiteral("io.github.quorvane.Quorvane.desktop"),
                                  QStringLiteral("quorvane")};
const FolderHandler ownCopy{QStringLiteral("my-renamer.desktop"),
                            QStringLiteral("/home/lin/bin/quorvane")};
// Two other programs, used as file managers that can receive the folder.
const FolderHandler thunar{QStringLiteral("thunar.desktop"), QStringLiteral("thunar")};
const FolderHandler nemo{QStringLiteral("nemo.desktop"), QStringLiteral("nemo")};

class QtDesktopTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each test function and cleanup after it.
    void init()
    {
        m_catcher.urls.clear();
        // Routes file, http and https URLs into m_catcher, so no test opens a real file manager or
        // browser. The routing is set for each test because cleanup removes it.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }

    void cleanup()
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // Undoes the style sheet that questionShowsOkFirstAndDefault sets, so its Cancel-first
        // layout cannot reach later tests.
        qApp->setStyleSheet(QString());
    }

    void noticeHasOneOkAndNoIcon()
    {
        QtDesktop desktop;
        BoxSeen seen;
        // Armed before ShowNotice, which returns only after the box closes; Return closes it
        // through its single button.
        whenModalShows([&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // A failed QVERIFY inside the lambda records the failure and returns from the lambda
            // only, leaving seen at its defaults.
            QVERIFY(box != nullptr);
            seen = inspect(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // A notice of this kind with its two other fields empty.
        desktop.ShowNotice({NoticeKind::ChooseFolderFirst, {}, {}});
        QCOMPARE(seen.title, QStringLiteral("Quorvane"));
        QCOMPARE(seen.text, QStringLiteral("请先选择文件夹"));
        // The box must show no icon, neither as an Icon value (here) nor as a picture (next line).
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QVERIFY(seen.pixmapEmpty);
        QCOMPARE(seen.captions, QStringList{QStringLiteral("确定")});
    }

    void questionAnswers_data()
    {
        // A key of 0 means the box is closed through its window rather than by a key.
        QTest::addColumn<int>("key"); // 0: close the box
        QTest::addColumn<bool>("ok");
        QTest::newRow("Enter takes the default OK") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << false;
        QTest::newRow("closing cancels") << 0 << false;
    }

    void questionAnswers()
    {
        QFETCH(int, key);
        QFETCH(bool, ok);
        QtDesktop desktop;
        // key is captured by value. The lambda runs later, from inside AskOkCancel's event loop.
        whenModalShows([key](QWidget* box) {
            if (key == 0)
                box->close();
            else
                QTest::keyClick(box, Qt::Key(key));
        });
        // An Undo question with a count of 2. Its answer must follow the key or the close.
        const DialogAnswer answer = desktop.AskOkCancel({QuestionKind::Undo, {}, 2});
        QCOMPARE(answer, ok ? DialogAnswer::Ok : DialogAnswer::Cancel);
    }

    void questionShowsOkFirstAndDefault_data()
    {
        QTest::addColumn<QString>("appStyleSheet");
        QTest::newRow("platform layout") << QString();
        // A desktop whose own layout puts Cancel first (GNOME) must not swap them.
        QTest::newRow("Cancel-first layout")
            << QStringLiteral("QDialogButtonBox { button-layout: 3; }");
    }

    // Clicks whichever button is leftmost, so the answer tells which button the layout put first.
    // Ok means OK leads even under the Cancel-first style sheet.
    void questionShowsOkFirstAndDefault()
    {
        QFETCH(QString, appStyleSheet);
        // An application-wide style sheet that the box's button box inherits; cleanup clears it.
        qApp->setStyleSheet(appStyleSheet);
        QtDesktop desktop;
        BoxSeen seen;
        QString clicked;
        whenModalShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            seen = inspect(box);
            QAbstractButton* first = buttonsLeftToRight(box).first();
            clicked = first->text();
            first->click();
        });
        const DialogAnswer answer = desktop.AskOkCancel({QuestionKind::OpenFolder, {}, 0});
        QCOMPARE(seen.title, QStringLiteral("对话框"));
        QCOMPARE(seen.text, QStringLiteral("命令执行完毕，是否要打开文件夹查看？"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QVERIFY(seen.pixmapEmpty);
        // The first caption is OK and the second Cancel, in screen order.
        QCOMPARE(seen.captions, (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));
        // OK is also the default button, so Return accepts the question.
        QCOMPARE(seen.defaultCaption, QStringLiteral("确定"));
        QCOMPARE(answer, DialogAnswer::Ok);
    }

    // The temp folder holds a plain folder, a hidden folder and a file, and only the plain folder
    // may appear under the start folder.
    void folderBrowserShowsPromptAboveFoldersOnly()
    {
        TempFolder temp;
        temp.makeFolder(u"照片 2024");
        temp.makeFolder(u".hidden");
        temp.write(u"a.txt");
        NativeFileSystem fileSystem;
        // Builds the browser directly, rather than through QtDesktop, so that it can be run with
        // exec and inspected.
        FolderBrowser browser(fileSystem, QStringLiteral("请选择文件夹路径："), temp.text());
        BrowserSeen seen;
        whenModalShows([&seen](QWidget* modal) {
            seen = inspect(modal);
            modal->close();
        });
        // Blocks until the armed answer has recorded the browser and closed it.
        browser.exec();

        QCOMPARE(seen.title, QStringLiteral("浏览文件夹"));
        QCOMPARE(seen.prompt, QStringLiteral("请选择文件夹路径："));
        QVERIFY2(seen.promptBottom <= seen.treeTop, "the prompt sits above the tree");
        QCOMPARE(seen.columns, 1);
        // The current item shows the temp folder's last name, not its path.
        QCOMPARE(seen.startFolder, QString::fromStdU16String(TextOfPath(temp.path().filename())));
        QCOMPARE(seen.pathText, QString::fromStdU16String(temp.text()));
        QVERIFY2(seen.pathFocused, "the path box has the keyboard focus");
        // The whole path text is selected, so typing replaces it.
        QCOMPARE(seen.pathSelected, seen.pathText);
        // Only the visible folder is listed: neither the hidden folder nor the file.
        QCOMPARE(seen.startChildren, QStringList{QStringLiteral("照片 2024")});
        QCOMPARE(seen.captions, (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));
        QVERIFY(seen.okIsDefault);
#ifndef Q_OS_WIN
        // Both the home folder and the file system's root can be reached.
        QCOMPARE(seen.topLevel, QStringList{QStringLiteral("/")});
#endif
    }

    void folderBrowserStartsAtTheDesktopElseHome()
    {
        TempFolder home;
        // Both variables point at the empty temp folder, so DefaultStartFolder finds no
        // user-folder settings and no Desktop until one is made.
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(QString::fromStdU16String(home.text())));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdU16String(home.text())));
        // With no Desktop folder, the start folder must be home itself.
        const std::u16string withoutDesktop = FolderBrowser::DefaultStartFolder();
        home.makeFolder(u"Desktop");
        // Called again once Desktop exists, to see the preference change.
        const std::u16string withDesktop = FolderBrowser::DefaultStartFolder();
        // The environment is restored before any QCOMPARE, because a failing comparison returns
        // from the test at once and would leave it changed for later tests.
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        // Restoring an empty oldConfig sets the variable to empty, so it is unset instead. This
        // covers both a variable that was empty and one that was absent.
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");

        QCOMPARE(QString::fromStdU16String(withoutDesktop), QString::fromStdU16String(home.text()));
        QCOMPARE(QString::fromStdU16String(withDesktop),
                 QString::fromStdU16String(home.text() + PathSeparator + u"Desktop"));
        // The browser opens on the folder it is given, selected.
        NativeFileSystem fileSystem;
        FolderBrowser browser(fileSystem, QStringLiteral("请选择文件夹路径："), withDesktop);
        auto* tree = browser.findChild<QTreeView*>(QStringLiteral("FolderTree"));
        QVERIFY(tree != nullptr);
        // The start folder is the current item, shown by its own name.
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Desktop"));
        // Its parent row shows the last '/'-separated segment of the home path, so the tree holds
        // the folder at its real place and not as a loose root.
        QCOMPARE(tree->currentIndex().parent().data().toString(),
                 QString::fromStdU16String(home.text()).section(QLatin1Char('/'), -1));
        QCOMPARE(browser.findChild<QLineEdit*>(QStringLiteral("FolderPath"))->text(),
                 QString::fromStdU16String(withDesktop));
    }

    void typedPathAndEnterChooseThatFolder()
    {
        TempFolder temp;
        temp.makeFolder(u"photos 2024");
        const QString typed =
            QString::fromStdU16String(temp.text() + PathSeparator + u"photos 2024");
        QtDesktop desktop;
        // typed is captured by reference, which holds because BrowseForFolder blocks until the
        // lambda has run.
        whenModalShows([&typed](QWidget* modal) {
            auto* path = modal->findChild<QLineEdit*>(QStringLiteral("FolderPath"));
            // Without a path box, the window is closed so that the call returns and the checks
            // below fail rather than wait.
            if (path == nullptr) {
                modal->close();
                return;
            }
            // The path box's text is selected: typing replaces it.
            QTest::keyClicks(path, typed);
            // Return accepts through the default OK button.
            QTest::keyClick(path, Qt::Key_Return);
        });
        // Returns the folder on acceptance and nothing when the browser is cancelled.
        const std::optional<std::u16string> folder = desktop.BrowseForFolder(u"请选择文件夹路径：");
        QVERIFY(folder.has_value());
        QCOMPARE(QString::fromStdU16String(*folder), typed);
    }

    void cancelledBrowserGivesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("取消") << QStringLiteral("cancel");
        QTest::newRow("closing the window") << QStringLiteral("close");
    }

    void cancelledBrowserGivesNothing()
    {
        QFETCH(QString, how);
        QtDesktop desktop;
        // The fallback close also covers the case where the Cancel button is not found.
        whenModalShows([how](QWidget* dialog) {
            auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("FolderCancel"));
            if (how == QStringLiteral("escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (how == QStringLiteral("cancel") && cancel != nullptr)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                dialog->close();
        });
        // No value must come back for any of the three ways out.
        QVERIFY(!desktop.BrowseForFolder(u"请选择文件夹路径：").has_value());
    }

    void okWaitsForAnExistingFolder_data()
    {
        // A leading '=' means the rest is pasted exactly as it stands, whether relative or empty.
        QTest::addColumn<QString>("typed"); // below the temporary folder unless absolute
        QTest::addColumn<bool>("enabled");
        QTest::newRow("a folder") << QStringLiteral("照片 2024") << true;
        QTest::newRow("a folder with a trailing separator") << QStringLiteral("照片 2024/") << true;
        QTest::newRow("a file") << QStringLiteral("a.txt") << false;
        QTest::newRow("nothing there") << QStringLiteral("missing") << false;
        // Without a leading separator the path is relative, and it must not count even if such a
        // folder exists in the working directory.
        QTest::newRow("a relative path") << QStringLiteral("=照片 2024") << false;
        QTest::newRow("empty") << QStringLiteral("=") << false;
    }

    void okWaitsForAnExistingFolder()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        TempFolder temp;
        temp.makeFolder(u"照片 2024");
        temp.write(u"a.txt");
        NativeFileSystem fileSystem;
        FolderBrowser browser(fileSystem, QStringLiteral("请选择文件夹路径："), temp.text());
        auto* path = browser.findChild<QLineEdit*>(QStringLiteral("FolderPath"));
        auto* ok = browser.findChild<QPushButton*>(QStringLiteral("FolderOk"));
        QVERIFY(path != nullptr && ok != nullptr);
        // The browser starts on an existing folder, so OK is enabled before any typing.
        QVERIFY(ok->isEnabled()); // the start folder is one
        // Cleared first, so that after pasting the box holds exactly the pasted text.
        path->clear();
        // For example, "照片 2024/" becomes the temp path, '/', then "照片 2024/", while "=" becomes
        // an empty text.
        const QString pasted =
            typed.startsWith(QLatin1Char('='))
                ? typed.mid(1)
                : QString::fromStdU16String(temp.text()) + QLatin1Char('/') + typed;
        // Pasting through the clipboard with Ctrl+V edits the box as a user would, in a single
        // edit.
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(path, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(path->text(), pasted);
        QCOMPARE(ok->isEnabled(), enabled);
        // chosenFolder is empty exactly when OK is disabled.
        QCOMPARE(browser.chosenFolder().empty(), !enabled);
    }

#ifndef Q_OS_WIN
    void folderThatIsNotUtf8IsChosenByteForByte()
    {
        TempFolder temp;
        // TextFromNativeBytes turns bytes that are not valid UTF-8 into text that
        // NativeBytesFromText turns back into the same bytes, as the end of this test checks.
        const std::u16string odd = TextFromNativeBytes("odd\xff");
        temp.makeFolder(odd);
        // One file inside, so the scan of the chosen folder has something to list.
        temp.write(odd + u"/inside.txt");
        NativeFileSystem fileSystem;
        FolderBrowser browser(fileSystem, QStringLiteral("请选择文件夹路径："), temp.text());
        QString shownName;
        whenModalShows([&shownName](QWidget* modal) {
            auto* tree = modal->findChild<QTreeView*>(QStringLiteral("FolderTree"));
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("FolderOk"));
            if (tree != nullptr && ok != nullptr) {
                // The folder is expanded and scrolled to, so its row has a rectangle in the
                // viewport that a mouse click can select.
                tree->expand(tree->currentIndex());
                const QModelIndex child = tree->model()->index(0, 0, tree->currentIndex());
                shownName = child.data().toString();
                tree->scrollTo(child);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                  tree->visualRect(child).center());
                // OK accepts the selected row as the chosen folder.
                QTest::mouseClick(ok, Qt::LeftButton);
            }
            // If any step failed to close the window, it is closed here so exec returns Rejected
            // and the comparison fails instead of waiting.
            if (modal->isVisible())
                modal->close();
        });
        QCOMPARE(browser.exec(), int(QDialog::Accepted));
        // The tree shows U+FFFD in place of the byte that has no UTF-8 reading.
        QCOMPARE(shownName, QStringLiteral("odd\uFFFD"));

        const std::u16string folder = browser.chosenFolder();
        std::string bytes;
        // The conversion back to native bytes must succeed.
        QVERIFY(NativeBytesFromText(folder, bytes));
        // Byte for byte: the temp path, then "/odd" and the same odd byte.
        QCOMPARE(QByteArray::fromStdString(bytes),
                 QByteArray::fromStdString(temp.path().native()) + QByteArrayLiteral("/odd\xff"));
        RenameState state;
        state.FolderPath = folder;
        // The scan is expected to return a false value and to find inside.txt. This proves the
        // chosen text names the real folder on disk.
        QVERIFY(!ScanFolder(state, fileSystem));
        QVERIFY(state.CandidateList == TextList{u"inside.txt"});
    }
#endif

    void boxesAreWideEnoughForTheirCaption_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("caption");
        // The notice's title is not the translator's source text, so it stays "Quorvane".
        QTest::newRow("notice") << false << QStringLiteral("Quorvane");
        QTest::newRow("question") << true << QStringLiteral("对话框");
        QTest::newRow("question with a long caption")
            << true << QStringLiteral("对话框：一个很长很长的标题，要让整个标题都能看得见才行");
    }

    void boxesAreWideEnoughForTheirCaption()
    {
        QFETCH(bool, question);
        QFETCH(QString, caption);
        QtDesktop desktop;
        int width = 0;
        int captionWidth = 0;
        whenModalShows([&](QWidget* box) {
            width = box->width();
            // The caption is measured in bold, the wider of the two weights, so the check holds
            // however the title bar draws it.
            QFont bold = box->font();
            bold.setBold(true);
            captionWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            // Escape closes either kind of box, so the blocking call returns.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // A caption as a translation might give it.
        struct Caption final : QTranslator {
            QString caption;
            QString translate(const char*, const char* source, const char*, int) const override
            {
                // Returning an empty string makes Qt keep the source text. Only the source "对话框"
                // is replaced with the row's caption.
                return QString::fromUtf8(source) == QStringLiteral("对话框") ? caption : QString();
            }
        } translation;
        translation.caption = caption;
        // Installed only around the blocking call and removed right after, so the translation
        // cannot reach other tests.
        QCoreApplication::installTranslator(&translation);
        if (question)
            desktop.AskOkCancel({QuestionKind::Undo, {}, 1});
        else
            desktop.ShowNotice({NoticeKind::OperationFailed, {}, {}});
        QCoreApplication::removeTranslator(&translation);
        // Whatever the caption, the box is at least 280 pixels wide.
        QVERIFY2(width >= 280, qPrintable(QString::number(width)));
        // Beside the caption the title bar holds the icon and the window's buttons.
        QVERIFY2(width >= captionWidth + 100,
                 qPrintable(QStringLiteral("%1 < %2 + 100").arg(width).arg(captionWidth)));
    }

    void launchOpensTheArgument_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QUrl>("opened");
        // A space inside the argument must not split it into two paths.
        QTest::newRow("folder with spaces")
            << QStringLiteral("explorer /tmp/my photos/2024 trip")
            << QUrl::fromLocalFile(QStringLiteral("/tmp/my photos/2024 trip"));
        // A name that starts with '-' is opened as a path, never passed on as an option.
        QTest::newRow("folder that looks like a switch")
            << QStringLiteral("explorer /tmp/-rf")
            << QUrl::fromLocalFile(QStringLiteral("/tmp/-rf"));
        // http and https addresses reach the desktop as URLs, query included, and not as local
        // files.
        QTest::newRow("web address") << QStringLiteral("explorer https://example.org/zarnoth?x=1")
                                     << QUrl(QStringLiteral("https://example.org/zarnoth?x=1"));
        QTest::newRow("plain http") << QStringLiteral("explorer http://example.org/")
                                    << QUrl(QStringLiteral("http://example.org/"));
        // "explorer " with nothing after it opens the user's home folder.
        QTest::newRow("nothing after the blank")
            << QStringLiteral("explorer ") << QUrl::fromLocalFile(QDir::homePath());
    }

    void launchOpensTheArgument()
    {
        QFETCH(QString, command);
        QFETCH(QUrl, opened);
        QtDesktop desktop;
        // An error_code that tests false means the command was launched.
        const std::error_code error = desktop.LaunchCommand(command.toStdU16String());
        QVERIFY2(!error, error.message().c_str());
        // Exactly one URL reached the desktop, and it is the expected one.
        QCOMPARE(m_catcher.urls, QList<QUrl>{opened});
    }

    void launchRefusesOtherPrograms_data()
    {
        QTest::addColumn<QString>("command");
        // Only "explorer" followed by a blank passes; every other command here must be refused.
        QTest::newRow("another program") << QStringLiteral("sh -c 'rm -rf ~'");
        QTest::newRow("explorer without a blank") << QStringLiteral("explorer");
        QTest::newRow("a look-alike") << QStringLiteral("explorer.exe /tmp");
        QTest::newRow("empty") << QString();
    }

    void launchRefusesOtherPrograms()
    {
        QFETCH(QString, command);
        QtDesktop desktop;
        // A true error_code means refused, and nothing may reach the desktop.
        QVERIFY(desktop.LaunchCommand(command.toStdU16String()));
        QVERIFY(m_catcher.urls.isEmpty());
    }

#ifndef Q_OS_WIN
    void folderOpensInTheFirstProgramThatIsNotThisOne_data()
    {
        QTest::addColumn<QList<FolderHandler>>("listed");
        QTest::addColumn<QStringList>("refusing");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QList<QUrl>>("byQt");
        // The folder contains a blank and a '-' name, so the handler must receive it as one whole
        // path.
        const QString folder = QStringLiteral("/tmp/my photos/-rf");
        const QString run = QStringLiteral("explorer ") + folder;
        // This program is listed first, so thunar, the next entry, gets the folder.
        QTest::newRow("made the default by hand")
            << QList<FolderHandler>{quorvaneEntry, thunar, nemo} << QStringList() << run
            << QStringList{"thunar.desktop " + folder} << false << QList<QUrl>();
        // The entry with another id for this program is skipped too, as is quorvaneEntry, leaving
        // nemo.
        QTest::newRow("a user's own entry for the program")
            << QList<FolderHandler>{ownCopy, quorvaneEntry, nemo} << QStringList() << run
            << QStringList{"nemo.desktop " + folder} << false << QList<QUrl>();
        QTest::newRow("the file manager is the default")
            << QList<FolderHandler>{thunar, quorvaneEntry} << QStringList() << run
            << QStringList{"thunar.desktop " + folder} << false << QList<QUrl>();
        // thunar refuses, so the next entry, nemo, is tried. Both attempts are recorded, in order.
        QTest::newRow("the first one fails to start")
            << QList<FolderHandler>{quorvaneEntry, thunar, nemo} << QStringList{"thunar.desktop"}
            << run << QStringList{"thunar.desktop " + folder, "nemo.desktop " + folder} << false
            << QList<QUrl>();
        // When every listed program refuses, the error is reported and Qt is not asked.
        QTest::newRow("none starts")
            << QList<FolderHandler>{thunar} << QStringList{"thunar.desktop"} << run
            << QStringList{"thunar.desktop " + folder} << true << QList<QUrl>();
        QTest::newRow("nothing after the blank: the user's files")
            << QList<FolderHandler>{quorvaneEntry, thunar} << QStringList()
            << QStringLiteral("explorer ") << QStringList{"thunar.desktop " + QDir::homePath()}
            << false << QList<QUrl>();
        // When no listed program is another one, Qt opens the folder through m_catcher.
        QTest::newRow("only this program: Qt opens it")
            << QList<FolderHandler>{quorvaneEntry} << QStringList() << run << QStringList() << false
            << QList<QUrl>{QUrl::fromLocalFile(folder)};
        QTest::newRow("no program at all: Qt opens it")
            << QList<FolderHandler>() << QStringList() << run << QStringList() << false
            << QList<QUrl>{QUrl::fromLocalFile(folder)};
        // An https address goes to Qt even though a folder program is listed.
        QTest::newRow("a web address is no folder")
            << QList<FolderHandler>{thunar} << QStringList()
            << QStringLiteral("explorer https://example.org/zarnoth") << QStringList() << false
            << QList<QUrl>{QUrl(QStringLiteral("https://example.org/zarnoth"))};
    }

    void folderOpensInTheFirstProgramThatIsNotThisOne()
    {
        QFETCH(QList<FolderHandler>, listed);
        QFETCH(QStringList, refusing);
        QFETCH(QString, command);
        QFETCH(QStringList, opened);
        QFETCH(bool, failed);
        QFETCH(QList<QUrl>, byQt);
        // Declared before desktop so that it is destroyed after it, outliving the pointer that
        // setFolderHandlers stores.
        ListedFolderHandlers handlers;
        handlers.listed = listed;
        handlers.refusing = refusing;
        QtDesktop desktop;
        desktop.setFolderHandlers(&handlers);
        const std::error_code error = desktop.LaunchCommand(command.toStdU16String());
        // An error is expected only in the row where none of the programs starts.
        QCOMPARE(bool(error), failed);
        QCOMPARE(handlers.opened, opened);
        // byQt lists what went around the handlers, straight to the desktop.
        QCOMPARE(m_catcher.urls, byQt);
    }
#endif

    void droppedItemsAreTheLocalPathsInOrder()
    {
        QMimeData data;
        // The https URL must be dropped, and the three local paths kept in their given order.
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/a b.txt")),
                      QUrl(QStringLiteral("https://example.org/page")),
                      QUrl::fromLocalFile(QStringLiteral("/data/photos")),
                      QUrl::fromLocalFile(QStringLiteral("/data/照片.jpg"))});
        // Native separators keep the expectation right on Windows as well.
        const std::vector<std::u16string> expected = {
            QDir::toNativeSeparators(QStringLiteral("/data/a b.txt")).toStdU16String(),
            QDir::toNativeSeparators(QStringLiteral("/data/photos")).toStdU16String(),
            QDir::toNativeSeparators(QStringLiteral("/data/照片.jpg")).toStdU16String()};
        QVERIFY(DroppedItems(data) == expected);
    }

    void droppedTextIsNoItem()
    {
        QMimeData data;
        data.setText(QStringLiteral("/data/photos"));
        // Plain text that looks like a path is not an item; only URLs count.
        QVERIFY(DroppedItems(data).empty());
    }

#ifndef Q_OS_WIN
    void droppedFolderKeepsItsBytes()
    {
        // A folder whose name is not UTF-8 must still name the folder on disk.
        QMimeData data;
        // The percent-encoded byte is not valid UTF-8, and fromEncoded keeps it as the raw byte.
        data.setUrls({QUrl::fromEncoded(QByteArrayLiteral("file:///data/caf%E9"))});
        // The item must hold that byte so it converts back to the name on disk.
        QVERIFY(DroppedItems(data) ==
                std::vector<std::u16string>{TextFromNativeBytes("/data/caf\xE9")});
    }
#endif

private:
    // Lives for the whole run; init clears its list and routes the schemes to it for each test.
    UrlCatcher m_catcher;
};

// QTEST_MAIN creates the QApplication that the dialogs need and runs each private slot as a test,
// with its _data rows.
QTEST_MAIN(QtDesktopTest)
#include "QtDesktopTest.moc"
