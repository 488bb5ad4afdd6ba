/*
 * Drives QtDesktop's dialogs and its launch command under QtTest. Its notice, question and
 * folder-browser calls block until the modal window closes, so each case queues its answer first
 * through a zero-interval timer. init routes file, http and https URLs to a UrlCatcher, so that
 * what LaunchCommand opens is recorded instead of reaching the desktop; cleanup removes those
 * handlers and any style sheet a case set. inspect reads a shown message box into BoxSeen,
 * ordering the buttons by their position on screen. DroppedItems is checked on MIME data holding
 * local, web and non-UTF-8 file URLs.
 */
#include "desktop/QtDesktop.h"

#include "desktop/DroppedItems.h"
#include "filesystem/NativeText.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace quorvane;

namespace {

// Answers the next modal window once it is up; the service under test blocks until then.
void whenModalShows(std::function<void(QWidget*)> answer)
{
    // The timer is parented to the application so it outlives this function; it fires from the
    // event loop the blocking call runs, which lets the answer arrive while that call is still
    // waiting.
    auto* poll = new QTimer(qApp);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        // Polling goes on until a modal widget exists and is visible; acting earlier would send
        // the key to nothing and leave the call waiting.
        if (modal == nullptr || !modal->isVisible())
            return;
        // The timer is stopped before answering so the answer runs once, and deleteLater frees it
        // after this slot returns rather than inside its own signal.
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}

// The box's buttons from left to right, as the user sees them.
QList<QAbstractButton*> buttonsLeftToRight(QMessageBox* box)
{
    // The order of the button box's list need not match the screen, so the buttons are sorted by
    // their global x position.
    QList<QAbstractButton*> buttons = box->findChild<QDialogButtonBox*>()->buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

// Holds what a test reads from a shown message box before answering it. The icon starts as
// Information, so a NoIcon comparison fails if inspect never ran.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
    bool pixmapEmpty = false;
    QStringList captions; // left to right
    QString defaultCaption;
};

BoxSeen inspect(QMessageBox* box)
{
    BoxSeen seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    // A box with NoIcon can still carry a pixmap, so the pixmap is checked on its own.
    seen.pixmapEmpty = box->iconPixmap().isNull();
    for (QAbstractButton* button : buttonsLeftToRight(box))
        seen.captions << button->text();
    // With no default button, defaultCaption stays empty.
    if (QPushButton* byDefault = box->defaultButton())
        seen.defaultCaption = byDefault->text();
    return seen;
}

} // namespace

// Catches what LaunchCommand hands to the desktop instead of opening it.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Each URL passed to open, in the order it arrived.
    QList<QUrl> urls;

public slots:
    // This is a slot so that setUrlHandler can reach it by the name open.
    void open(const QUrl& url) { urls << url; }
};

class QtDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts with no caught URLs, and the handlers are registered anew for each
        // test.
        m_catcher.urls.clear();
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }

    void cleanup()
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // Clears any style sheet a data row set, so that a Cancel-first layout does not leak into
        // later tests.
        qApp->setStyleSheet(QString());
    }

    void noticeHasOneOkAndNoIcon()
    {
        QtDesktop desktop;
        BoxSeen seen;
        whenModalShows([&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            seen = inspect(box);
            // Return closes the notice so ShowNotice returns, and the checks below run only after
            // that.
            QTest::keyClick(box, Qt::Key_Return);
        });
        desktop.ShowNotice(u"请先选择文件夹");
        QCOMPARE(seen.title, QStringLiteral("Quorvane"));
        QCOMPARE(seen.text, QStringLiteral("请先选择文件夹"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QVERIFY(seen.pixmapEmpty);
        // The notice offers one button, OK (确定), and nothing else.
        QCOMPARE(seen.captions, QStringList{QStringLiteral("确定")});
    }

    void questionAnswers_data()
    {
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
        whenModalShows([key](QWidget* box) {
            // Closing the window without using a button must count as Cancel.
            if (key == 0)
                box->close();
            else
                QTest::keyClick(box, Qt::Key(key));
        });
        const DialogAnswer answer = desktop.AskOkCancel(u"打开？", u"对话框");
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

    void questionShowsOkFirstAndDefault()
    {
        QFETCH(QString, appStyleSheet);
        // The sheet is set before the box is built and shown, so its buttons are laid out under
        // it.
        qApp->setStyleSheet(appStyleSheet);
        QtDesktop desktop;
        BoxSeen seen;
        QString clicked;
        whenModalShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            seen = inspect(box);
            // Whatever sits leftmost is clicked; an Ok answer then shows that OK comes first under
            // both layouts.
            QAbstractButton* first = buttonsLeftToRight(box).first();
            clicked = first->text();
            first->click();
        });
        const DialogAnswer answer =
            desktop.AskOkCancel(u"命令执行完毕，是否要打开文件夹查看？", u"对话框");
        QCOMPARE(seen.title, QStringLiteral("对话框"));
        QCOMPARE(seen.text, QStringLiteral("命令执行完毕，是否要打开文件夹查看？"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QVERIFY(seen.pixmapEmpty);
        QCOMPARE(seen.captions, (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));
        QCOMPARE(seen.defaultCaption, QStringLiteral("确定"));
        QCOMPARE(answer, DialogAnswer::Ok);
    }

    void folderBrowserOffersFoldersOnly()
    {
        TempFolder temp;
        temp.makeFolder(u"照片 2024");
        temp.write(u"a.txt");
        const QString parent = QString::fromStdU16String(temp.text());
        QtDesktop desktop;
        // These start at values the dialog must overwrite: AnyFile and false fail the checks
        // unless the dialog was really seen.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        bool dirsOnly = false;
        QString caption;
        whenModalShows([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            mode = dialog->fileMode();
            dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
            caption = dialog->windowTitle();
            // Moves into the temporary parent and picks the subfolder by name, as a user would,
            // before accepting.
            dialog->setDirectory(parent);
            dialog->selectFile(QStringLiteral("照片 2024"));
            static_cast<QDialog*>(dialog)->accept();
        });
        const std::optional<std::u16string> folder = desktop.BrowseForFolder(u"请选择文件夹路径：");
        QCOMPARE(mode, QFileDialog::Directory);
        QVERIFY(dirsOnly);
        QCOMPARE(caption, QStringLiteral("请选择文件夹路径："));
        QVERIFY(folder.has_value());
        // The returned path uses native separators and keeps the blank and the CJK characters of
        // the folder name.
        QCOMPARE(QString::fromStdU16String(*folder),
                 QDir::toNativeSeparators(parent + QStringLiteral("/照片 2024")));
    }

    void cancelledBrowserGivesNothing()
    {
        QtDesktop desktop;
        whenModalShows([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        // Escape cancels, and a cancelled browse gives an empty optional, not an empty string.
        QVERIFY(!desktop.BrowseForFolder(u"请选择文件夹路径：").has_value());
    }

    void launchOpensTheArgument_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QUrl>("opened");
        // Everything after explorer and its blank is one argument, spaces included: a local path
        // is opened as a file URL, a web address as given, and an empty argument opens the home
        // folder.
        QTest::newRow("folder with spaces")
            << QStringLiteral("explorer /tmp/my photos/2024 trip")
            << QUrl::fromLocalFile(QStringLiteral("/tmp/my photos/2024 trip"));
        // The leading dash stays part of the path and is not taken as an option.
        QTest::newRow("folder that looks like a switch")
            << QStringLiteral("explorer /tmp/-rf")
            << QUrl::fromLocalFile(QStringLiteral("/tmp/-rf"));
        QTest::newRow("web address") << QStringLiteral("explorer https://example.org/zarnoth?x=1")
                                     << QUrl(QStringLiteral("https://example.org/zarnoth?x=1"));
        QTest::newRow("plain http") << QStringLiteral("explorer http://example.org/")
                                    << QUrl(QStringLiteral("http://example.org/"));
        QTest::newRow("nothing after the blank")
            << QStringLiteral("explorer ") << QUrl::fromLocalFile(QDir::homePath());
    }

    void launchOpensTheArgument()
    {
        QFETCH(QString, command);
        QFETCH(QUrl, opened);
        QtDesktop desktop;
        // An empty error_code means success; otherwise its message is shown in the failure.
        const std::error_code error = desktop.LaunchCommand(command.toStdU16String());
        QVERIFY2(!error, error.message().c_str());
        // Exactly one URL, the expected one, must reach the catcher.
        QCOMPARE(m_catcher.urls, QList<QUrl>{opened});
    }

    void launchRefusesOtherPrograms_data()
    {
        QTest::addColumn<QString>("command");
        // Anything but the exact word explorer followed by a blank must be refused and open
        // nothing.
        QTest::newRow("another program") << QStringLiteral("sh -c 'rm -rf ~'");
        QTest::newRow("explorer without a blank") << QStringLiteral("explorer");
        QTest::newRow("a look-alike") << QStringLiteral("explorer.exe /tmp");
        QTest::newRow("empty") << QString();
    }

    void launchRefusesOtherPrograms()
    {
        QFETCH(QString, command);
        QtDesktop desktop;
        // A non-empty error_code is the refusal.
        QVERIFY(desktop.LaunchCommand(command.toStdU16String()));
        QVERIFY(m_catcher.urls.isEmpty());
    }

    void droppedItemsAreTheLocalPathsInOrder()
    {
        QMimeData data;
        // The https URL is not local and must be left out, while the local ones keep their order.
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/a b.txt")),
                      QUrl(QStringLiteral("https://example.org/page")),
                      QUrl::fromLocalFile(QStringLiteral("/data/photos")),
                      QUrl::fromLocalFile(QStringLiteral("/data/照片.jpg"))});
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
        // Plain text naming a path does not count as a dropped item; only URLs do.
        QVERIFY(DroppedItems(data).empty());
    }

#ifndef Q_OS_WIN
    void droppedFolderKeepsItsBytes()
    {
        // A folder whose name is not UTF-8 must still name the folder on disk.
        QMimeData data;
        // The escape gives the file name a lone byte; the expected text is what the native-text
        // conversion makes of the same bytes, so the item still names the folder on disk.
        data.setUrls({QUrl::fromEncoded(QByteArrayLiteral("file:///data/caf%E9"))});
        QVERIFY(DroppedItems(data) ==
                std::vector<std::u16string>{textFromNativeBytes("/data/caf\xE9")});
    }
#endif

private:
    // Registered as the URL handler in init; as a member it lives as long as the test object.
    UrlCatcher m_catcher;
};

QTEST_MAIN(QtDesktopTest)
#include "QtDesktopTest.moc"
