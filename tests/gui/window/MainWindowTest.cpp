/*
 * Drives the main window through WindowHarness as a user would: controls are found by object name,
 * clicked, typed into and dropped on, and the two lists, List4 and List1, are read back as shown
 * text. Files live either in a FakeFileSystem, which can refuse a rename, break a listing or delay
 * each entry on the harness clock, or in a TempFolder on disk read through NativeFileSystem. The
 * harness's FakeDesktop records each notice, question and launch in calls and answers questions
 * from the scripted answers, so each test checks both the files and what the user was told.
 * Placement is given in twips turned into pixels, and long work is watched through ProgressWatch,
 * which records the progress dialog and can stop it.
 */
#include "gui/window/MainWindow.h"

#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/PathSeparator.h"
#include "core/state/NameOrder.h"
#include "gui/window/AppIcon.h"
#include "gui/window/ListModel.h"
#include "gui/window/MarkDelegate.h"
#include "gui/window/ProgressDialogReporter.h"
#include "support/Expected.h"
#include "support/FakeDesktop.h"
#include "support/FakeFileSystem.h"
#include "support/ProgressWatch.h"
#include "support/TempFolder.h"
#include "support/UnderWine.h"
#include "support/WindowHarness.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QToolTip>
#include <QtTest>
#include <chrono>
#include <cmath>
#include <memory>

using namespace quorvane;

namespace {

// The status line before any folder is chosen, and the bar's hint at start; it is put together
// from two macros.
const QString creditLine =
    QString::fromUtf16(u"程序制作:Zarnoth  QQ:" QUORVANE_MAKER_CONTACT u"  <点此打开作者空间>");
const QString makerPage = QStringLiteral(QUORVANE_MAKER_PAGE);
// The colour of a previewed name that the run would change.
const QColor darkRed(192, 0, 0);

QString qs(std::u16string_view text)
{
    // The size is passed, so the view need not end in a null character, and a name holding one is
    // kept whole.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

using Harness = WindowHarness;

QMimeData* urlsOf(const QStringList& paths)
{
    // The caller owns the returned data; every caller here holds it in a unique_ptr.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Ctrl+Z on the window's list, as the user presses it; false when the window cannot be active.
bool pressUndo(Harness& harness)
{
    // Shortcuts reach only an active window; without one the key would be lost and nothing would
    // happen, so callers QVERIFY the result rather than read a missing undo as a refusal.
    harness.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&harness.window))
        return false;
    QTest::keyClick(harness.view("List1"), Qt::Key_Z, Qt::ControlModifier);
    return true;
}

// Opens a list's right-click menu as the user would; checks whether its undo entry is enabled
// and chooses it when asked to. Returns whether it was enabled.
bool menuOffersUndo(Harness& harness, const char* list, bool choose)
{
    bool enabled = false;
    bool found = false;
    // The timer is armed before the menu is asked for, so it fires inside the event loop the open
    // menu runs and finds the popup in place; if no popup is active then, found stays false and
    // the warning below is printed.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        QAction* undo = menu->findChild<QAction*>(QStringLiteral("UndoLastRun"));
        // The entry counts as found only with both its object name and this exact text.
        found = undo != nullptr && undo->text() == QStringLiteral("撤销上次更名");
        enabled = found && undo->isEnabled();
        // Choosing goes through the menu's own key handling, as a user's Return would; otherwise
        // the menu is closed so that the emit below returns.
        if (choose && enabled) {
            menu->setActiveAction(undo);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    QListView* view = harness.view(list);
    // Emitting the signal calls the list's menu handler directly, at the centre of the viewport,
    // as a right-click there would.
    emit view->customContextMenuRequested(view->viewport()->rect().center());
    if (!found)
        qWarning("the list's menu has no undo entry");
    return found && enabled;
}

int pixels(int twips)
{
    // Fifteen twips make one pixel: 7155 twips give 477 pixels, and 280 give 18.67, rounded to 19.
    return static_cast<int>(std::lround(twips / 15.0));
}

// Whether work stopped from its dialog had run as long as it should: the dialog comes up at the
// first ask past 500 ms and is stopped at the next, 50 ms on, so never before 500 ms nor late.
bool shownInTime(std::chrono::milliseconds elapsed)
{
    // With the 500 ms the comment above names, a time in [500, 600) ms passes: at 3 ms an entry,
    // 167 entries give 501 ms and pass, 166 give 498 ms and fail.
    return elapsed >= ProgressDialogReporter::showAfter &&
           elapsed < ProgressDialogReporter::showAfter + std::chrono::milliseconds(100);
}

// "a000.jpg" … in a folder of the fake.
std::u16string photo(std::size_t i)
{
    // Adding 1000 and dropping the first digit pads to three digits: i = 7 gives "1007", then
    // "007", so "a007.jpg"; this holds for i below 9000, far beyond the 400 used here.
    const std::string digits = std::to_string(1000 + i).substr(1);
    std::u16string name = u"a";
    name.append(digits.begin(), digits.end());
    return name + u".jpg";
}

QStringList sortedNames(const FakeFileSystem& fileSystem, const std::u16string& folder)
{
    std::vector<std::u16string> names = fileSystem.names(folder);
    // SortNames gives the order the window lists names in, so the result compares directly with
    // List1 or List4.
    SortNames(names);
    QStringList result;
    for (const std::u16string& name : names)
        result << qs(name);
    return result;
}

// The count a label "正在… N / T" or "正在读取文件夹… N" shows, or -1.
int shownCount(const QString& label, const QString& pattern)
{
    // Group 1 is the count: "正在更名… 170 / 400" against the run's pattern gives 170; a label that
    // does not match gives -1, which the callers' "> 0" checks reject.
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(label);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// a.txt and b.txt of a folder that also holds a.md, taken into 列表2 one by one, and what the
// chosen list shows of the plan for each row.
struct TwoOfThreeChosen {
    // The count is set before any file is chosen, so every plan the window makes is bound by it; 0
    // is what the test of plans worked out aside passes.
    explicit TwoOfThreeChosen(std::size_t plannedAtOnce = MainWindow::plannedAtOnce)
    {
        harness.window.setPlannedAtOnce(plannedAtOnce);
        harness.choose(u"f");
        // The folder lists a.md, a.txt, b.txt: row 1 is a.txt the first time and, once that has
        // moved, b.txt the second, so a.md alone stays behind.
        for (int i = 0; i < 2; ++i) {
            harness.select("List4", 1);
            harness.click("Command5");
        }
        chosen = harness.view("List1")->model();
    }
    // An invalid QVariant while the window has no plan for the row.
    QVariant verdict(int row) const { return chosen->index(row, 0).data(ListModel::VerdictRole); }
    QString tip(int row) const
    {
        return TipText(chosen->index(row, 0).data(Qt::ToolTipRole).toString());
    }
    // A row is marked when the list gives it a decoration icon.
    bool marked(int row) const
    {
        return !chosen->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull();
    }

    // Declared before harness, so it is built before the harness that takes it by reference.
    FakeFileSystem fileSystem = withFiles({u"a.md", u"a.txt", u"b.txt"});
    WindowHarness harness{fileSystem};
    QAbstractItemModel* chosen = nullptr;

private:
    // Every name goes into the one folder "f", the folder the constructor chooses.
    static FakeFileSystem withFiles(std::initializer_list<const char16_t*> names)
    {
        FakeFileSystem files;
        for (const char16_t* name : names)
            files.addFile(u"f", name);
        return files;
    }
};

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowIsFixedWithItsCaption()
    {
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        MainWindow& window = harness.window;
        QCOMPARE(window.objectName(), QStringLiteral("Form1"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorvane V4.0     By：Zarnoth"));
        // The size equals both its minimum and its maximum, so the window cannot be resized, and
        // it has no maximise button.
        QCOMPARE(window.size(), QSize(496, 354));
        QCOMPARE(window.minimumSize(), QSize(496, 354));
        QCOMPARE(window.maximumSize(), QSize(496, 354));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!window.windowIcon().isNull());
    }

    void controlSitsWhereTheLayoutPutsIt_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("twips");
        const auto row = [](const char* name, const char* parent, int left, int top, int width,
                            int height) {
            // The row's tag is the control's object name, by which the test finds the control.
            QTest::newRow(name) << QString::fromLatin1(parent) << QRect(left, top, width, height);
        };
        row("Frame2", "Form1", 150, 30, 7155, 2625);
        row("List4", "Frame2", 180, 240, 2865, 2190);
        row("Command5", "Frame2", 3270, 270, 450, 280);
        row("Command4", "Frame2", 3270, 642, 450, 280);
        row("Command6", "Frame2", 3270, 1014, 450, 280);
        row("Command7", "Frame2", 3270, 1386, 450, 280);
        row("Command9", "Frame2", 3270, 1758, 450, 280);
        row("Command10", "Frame2", 3270, 2130, 450, 280);
        row("List1", "Frame2", 3960, 240, 3000, 2190);
        row("Frame1", "Form1", 150, 2700, 7155, 2145);
        row("Option1", "Frame1", 240, 360, 1275, 350);
        row("Text2", "Frame1", 1620, 360, 1800, 315);
        row("Option2", "Frame1", 3660, 360, 1245, 350);
        row("Text3", "Frame1", 5070, 360, 1800, 315);
        row("Option3", "Frame1", 240, 900, 1785, 350);
        row("Text4", "Frame1", 2160, 900, 1890, 315);
        row("Label1", "Frame1", 4230, 960, 615, 255);
        row("Text5", "Frame1", 4950, 900, 1920, 315);
        row("Command1", "Frame1", 240, 1470, 1470, 420);
        row("Command2", "Frame1", 1950, 1470, 1515, 420);
        row("Command8", "Frame1", 3690, 1470, 1470, 420);
        row("Command3", "Frame1", 5400, 1470, 1470, 420);
        row("StatusBar1", "Form1", 0, 4950, 7440, 360);
    }

    void controlSitsWhereTheLayoutPutsIt()
    {
        QFETCH(QString, parent);
        QFETCH(QRect, twips);
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        QWidget* control = harness.get(QTest::currentDataTag());
        // Each value is turned into pixels on its own: Frame2 at (150, 30, 7155, 2625) twips must
        // sit at (10, 2, 477, 175).
        const QRect expected(pixels(twips.x()), pixels(twips.y()), pixels(twips.width()),
                             pixels(twips.height()));
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), expected);
        // Minimum and maximum equal to the geometry keep the control from growing or shrinking
        // with its text or font.
        QCOMPARE(control->minimumSize(), expected.size());
        QCOMPARE(control->maximumSize(), expected.size());
        QVERIFY(control->isVisible());
        // The bottom-right corner, mapped into the window, must lie inside the fixed window, so no
        // control is cut off.
        QVERIFY(QRect(QPoint(), harness.window.size())
                    .contains(control->mapTo(&harness.window, control->rect().bottomRight())));
    }

    void controlShowsItsCaption_data()
    {
        QTest::addColumn<QString>("caption");
        const auto row = [](const char* name, const char* caption) {
            QTest::newRow(name) << QString::fromUtf8(caption);
        };
        row("Command5", ">");
        row("Command4", ">>");
        row("Command6", "<");
        row("Command7", "<<");
        row("Command9", "↑");
        row("Command10", "↓");
        row("Option1", "修改前缀为");
        row("Option2", "修改后缀为");
        row("Option3", "将文件名中的字符");
        row("Label1", "替换为");
        row("Command1", "选择文件夹");
        row("Command2", "刷新文件列表");
        row("Command8", "清空列表");
        row("Command3", "执行");
    }

    void controlShowsItsCaption()
    {
        QFETCH(QString, caption);
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        QWidget* control = harness.get(QTest::currentDataTag());
        // Label1 is a label and every other row a button; each one's text is compared the same
        // way.
        if (auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(label->text(), caption);
        else
            QCOMPARE(qobject_cast<QAbstractButton*>(control)->text(), caption);
        // Both frames are drawn without titles.
        QVERIFY(harness.get<QGroupBox>("Frame1")->title().isEmpty());
        QVERIFY(harness.get<QGroupBox>("Frame2")->title().isEmpty());
    }

    void captionsFitWhateverTheDesktopFont_data()
    {
        QTest::addColumn<int>("desktopPointSize");
        QTest::newRow("the toolkit's own") << 0;
        QTest::newRow("a large desktop font") << 13;
    }

    void captionsFitWhateverTheDesktopFont()
    {
        QFETCH(int, desktopPointSize);
        // The large font is the application's only while the window is built and is put back at
        // once, so later tests see the toolkit's own.
        const QFont before = QApplication::font();
        if (desktopPointSize > 0) {
            QFont large = before;
            large.setPointSize(desktopPointSize);
            QApplication::setFont(large);
        }
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        QApplication::setFont(before);
        for (QAbstractButton* control : harness.window.findChildren<QAbstractButton*>()) {
            // The find box's switches draw their icons alone; their text is what a reader says.
            if (auto* tool = qobject_cast<QToolButton*>(control);
                tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            QStyle* style = control->style();
            // The room for text is the width less what the style draws beside it: the indicator
            // and its gap for a radio button, a margin on either side for any other button.
            int room = control->width();
            if (qobject_cast<QRadioButton*>(control) != nullptr)
                room -= style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control);
            else
                room -= 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control);
            const QFontMetrics metrics = control->fontMetrics();
            QVERIFY2(metrics.horizontalAdvance(control->text()) <= room,
                     qPrintable(control->objectName()));
            // The line height must fit the control's height too.
            QVERIFY2(metrics.height() <= control->height(), qPrintable(control->objectName()));
        }
        auto* label = harness.get<QLabel>("Label1");
        // The label has no margins to subtract: its text must fit its whole width.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }

    void onlyTheArrowButtonsHaveTheirOwnFont()
    {
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        for (const char* name : {"Command5", "Command4", "Command6", "Command7"}) {
            const QFont font = harness.get(name)->font();
            QVERIFY2(font.bold(), name);
            QCOMPARE(font.pointSize(), 9);
            // 宋体 comes first and the Noto family must be in the list as well, so the font names a
            // family to fall back on.
            QCOMPARE(font.families().value(0), QStringLiteral("宋体"));
            QVERIFY(font.families().contains(QStringLiteral("Noto Sans CJK SC")));
        }
        for (const char* name : {"Command1", "Command9", "Command10", "Option1", "Text2"})
            QCOMPARE(harness.get(name)->font(), harness.window.font());
    }

    void startsEmptyInPrefixMode()
    {
        NativeFileSystem fileSystem;
        Harness harness(fileSystem, false);
        QVERIFY(harness.window.statusText().isEmpty()); // nothing until the window is shown
        harness.window.show();
        QCOMPARE(harness.window.statusText(), creditLine);
        QVERIFY(harness.get<QRadioButton>("Option1")->isChecked());
        QVERIFY(!harness.get<QRadioButton>("Option2")->isChecked());
        QVERIFY(!harness.get<QRadioButton>("Option3")->isChecked());
        QCOMPARE(harness.window.state().RenameMode, RenameMode::Prefix);
        QVERIFY(harness.entries("List4").isEmpty());
        QVERIFY(harness.entries("List1").isEmpty());
        // All four text boxes start empty, no list colour is set and no dialog has been used.
        for (const char* name : {"Text2", "Text3", "Text4", "Text5"})
            QVERIFY(harness.box(name)->text().isEmpty());
        QVERIFY(!harness.window.state().CandidateColour.has_value());
        QVERIFY(!harness.window.state().ChosenColour.has_value());
        QVERIFY(harness.desktop.calls.empty());
    }

    void focusMovesInTheLayoutsOrder()
    {
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        const QStringList expected = {"Command1", "Command3", "Text2",    "Text3",    "List1",
                                      "List4",    "Command8", "Text4",    "Text5",    "Option1",
                                      "Option2",  "Option3",  "Command2", "Command7", "Command6",
                                      "Command5", "Command4", "Command9", "Command10"};
        QWidget* start = harness.get("Command1");
        QStringList order;
        QWidget* widget = start;
        // The walk goes round the focus chain once, from Command1 back to it; widgets without Tab
        // focus or without an object name are left out, so only named controls are compared.
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty())
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != start);
        QCOMPARE(order, expected);
    }

    void iconIsTheSquareWithThePlus()
    {
        const auto inked = [](int x, int y) {
            const bool outline = ((x == 2 || x == 12) && y >= 2 && y <= 12) ||
                                 ((y == 2 || y == 12) && x >= 2 && x <= 12);
            const bool plus = (y == 7 && x >= 5 && x <= 9) || (x == 7 && y >= 5 && y <= 9);
            return outline || plus;
        };
        for (const int size : {16, 48}) {
            const QImage image = AppIconImage(size);
            QCOMPARE(image.size(), QSize(size, size));
            // A larger size scales each drawing pixel into a square: at 48 the scale is 3, so
            // image pixel (21, 15) maps to (7, 5), the top of the plus, and must be black; any
            // pixel not mapped to ink must be fully transparent.
            const int scale = size / 16;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (inked(x / scale, y / scale))
                        QCOMPARE(pixel, QColor(Qt::black));
                    else
                        QCOMPARE(pixel.alpha(), 0);
                }
            }
        }
    }

    void typicalRenameEndToEnd()
    {
        TempFolder temp;
        temp.write(u"b.jpg", "bee");
        temp.write(u"a.png", "ay");
        temp.write(u"C.txt", "see");
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        // The question after the run is answered Ok, which leads to the launch checked below.
        harness.desktop.answers.push_back(DialogAnswer::Ok);

        harness.choose(temp.text());
        QCOMPARE(harness.window.statusText(), qs(temp.text()));
        // Names sort without regard to case, so "C.txt" comes after "b.jpg".
        QCOMPARE(harness.entries("List4"), (QStringList{"a.png", "b.jpg", "C.txt"}));
        QCOMPARE(harness.colourOf("List4", 0), QColor(Qt::black));

        harness.click("Command4");
        QVERIFY(harness.entries("List4").isEmpty());
        QCOMPARE(harness.entries("List1"), (QStringList{"a.png", "b.jpg", "C.txt"}));

        QLineEdit* newName = harness.box("Text2");
        newName->setFocus();
        QSignalSpy rewritten(harness.view("List1")->model(), &QAbstractItemModel::dataChanged);
        QString typed;
        // One key at a time, so the preview is checked after each: after "tr" the rows read
        // tr1.png, tr2.jpg, tr3.txt, the number before the kept extension.
        for (const QChar key : QStringLiteral("trip")) {
            rewritten.clear();
            QTest::keyClicks(newName, QString(key));
            typed += key;
            QCOMPARE(rewritten.size(), 1); // the view repaints every entry once per key
            // The one dataChanged spans rows 0 to 2, the whole list.
            QCOMPARE(rewritten[0][0].toModelIndex().row(), 0);
            QCOMPARE(rewritten[0][1].toModelIndex().row(), 2);
            QCOMPARE(harness.entries("List1"),
                     (QStringList{typed + "1.png", typed + "2.jpg", typed + "3.txt"}));
            for (int row = 0; row < 3; ++row)
                QCOMPARE(harness.colourOf("List1", row), darkRed);
        }

        harness.click("Command3");
        const std::vector<FakeDesktop::Call>& calls = harness.desktop.calls;
        // The three calls are the browse for the folder, the question, then the launch the Ok led
        // to.
        QCOMPARE(calls.size(), std::size_t(3)); // browse, question, launch
        QCOMPARE(qs(calls[1].text), QStringLiteral("命令执行完毕，是否要打开文件夹查看？"));
        QCOMPARE(qs(calls[1].title), QStringLiteral("对话框"));
        QCOMPARE(qs(calls[2].text), "explorer " + qs(temp.text()));
        const std::map<std::u16string, std::string> expected = {
            {u"trip1.png", "ay"}, {u"trip2.jpg", "bee"}, {u"trip3.txt", "see"}};
        // Contents moved with their files: what a.png held is now in trip1.png.
        QVERIFY(temp.files() == expected);
        QVERIFY(harness.entries("List4").isEmpty());
        QCOMPARE(harness.entries("List1"), (QStringList{"trip1.png", "trip2.jpg", "trip3.txt"}));
        // The prefix box keeps its text after the run, and List1 names the files as they now are.
        QCOMPARE(newName->text(), QStringLiteral("trip"));
        QCOMPARE(harness.window.statusText(), qs(temp.text()));
    }

    void refusedRenameIsToldAndTheListsRefreshed()
    {
        FakeFileSystem fileSystem;
        fileSystem.addFile(u"/photos", u"a.jpg", "a");
        fileSystem.addFile(u"/photos", u"b.jpg", "b");
        // Only a.jpg's rename is refused; b.jpg renames normally.
        fileSystem.failRename(std::u16string(u"/photos") + PathSeparator + u"a.jpg",
                              std::make_error_code(std::errc::permission_denied));
        Harness harness(fileSystem);
        harness.choose(u"/photos");
        harness.click("Command4");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("x"));
        harness.click("Command3");
        const auto questions = harness.desktop.texts(FakeDesktop::Service::Question);
        QCOMPARE(questions.size(), std::size_t(1));
        QVERIFY(qs(questions[0]).contains(QStringLiteral("a.jpg -> x1.jpg")));
        QVERIFY(qs(questions[0]).endsWith(QStringLiteral("命令执行完毕，是否要打开文件夹查看？")));
        // After the run the chosen list shows the disk: a.jpg kept its name and b.jpg became
        // x2.jpg.
        QCOMPARE(harness.entries("List1"), (QStringList{"a.jpg", "x2.jpg"}));
        // With no answer scripted, nothing was launched.
        QVERIFY(harness.desktop.texts(FakeDesktop::Service::Launch).empty());
    }

    void dropLoadsTheLastFolder_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("items"); // names inside the temporary folder
        QTest::addColumn<QString>("loaded");    // empty: no folder
        QTest::addColumn<QStringList>("candidates");
        // Every row is built for both lists, since a drop on either loads the same way.
        for (const char* list : {"List4", "List1"}) {
            const QString tag = QString::fromLatin1(list) + ": ";
            QTest::newRow(qPrintable(tag + "files and one folder"))
                << list << QStringList{"x.txt", "photos", "y.txt"} << "photos"
                << QStringList{"p1.jpg", "p2.jpg"};
            QTest::newRow(qPrintable(tag + "two folders"))
                << list << QStringList{"photos", "docs"} << "docs" << QStringList{"d.txt"};
            QTest::newRow(qPrintable(tag + "only files"))
                << list << QStringList{"x.txt", "y.txt"} << QString() << QStringList{};
        }
        // "gone" is never created, so it comes last yet is passed over, and photos is still the
        // folder loaded.
        QTest::newRow("a vanished item is passed over")
            << "List4" << QStringList{"photos", "gone"} << "photos"
            << QStringList{"p1.jpg", "p2.jpg"};
    }

    void dropLoadsTheLastFolder()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, items);
        QFETCH(QString, loaded);
        QFETCH(QStringList, candidates);
        TempFolder temp;
        temp.write(u"x.txt");
        temp.write(u"y.txt");
        temp.makeFolder(u"photos");
        temp.write(u"photos/p1.jpg");
        temp.write(u"photos/p2.jpg");
        temp.makeFolder(u"docs");
        temp.write(u"docs/d.txt");
        const QString root = qs(temp.text());
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        harness.choose(temp.text());
        harness.click("Command5"); // nothing selected: nothing moves
        harness.select("List4", 0);
        harness.click("Command5");
        // One file sits in List1 before the drop, so the test can see the drop empty it.
        QCOMPARE(harness.entries("List1"), QStringList{"x.txt"});

        QStringList paths;
        for (const QString& item : items)
            paths << root + QChar(PathSeparator) + item;
        std::unique_ptr<QMimeData> data(urlsOf(paths));
        Qt::DropAction action = Qt::IgnoreAction;
        QVERIFY(harness.drop(qPrintable(list), *data, &action));
        QCOMPARE(action, Qt::CopyAction); // never a move: the source keeps its files

        // The folder expected is the last existing folder among the items; with only files it is
        // empty, and so are FolderPath and the status text.
        const QString folder = loaded.isEmpty() ? QString() : root + QChar(PathSeparator) + loaded;
        QCOMPARE(qs(harness.window.state().FolderPath), folder);
        QCOMPARE(harness.window.statusText(), folder);
        QCOMPARE(harness.entries("List4"), candidates);
        // Any accepted drop empties the chosen list, even one that loads no folder.
        QVERIFY(harness.entries("List1").isEmpty());
    }

    void textDropChangesNothing()
    {
        WindowOnFolder folder({u"a.txt", u"b.txt"});
        TempFolder& temp = folder.temp;
        WindowHarness& harness = folder.harness;
        harness.select("List4", 1);
        harness.click("Command5");
        for (const char* list : {"List4", "List1"}) {
            QMimeData text;
            text.setText(qs(temp.text()));
            // Plain text and a web address are both refused on either list, and the checks below
            // show the folder and both lists unchanged.
            QVERIFY(!harness.drop(list, text));
            QMimeData web;
            web.setUrls({QUrl(QStringLiteral("https://example.org/"))});
            QVERIFY(!harness.drop(list, web));
        }
        QCOMPARE(qs(harness.window.state().FolderPath), qs(temp.text()));
        QCOMPARE(harness.window.statusText(), qs(temp.text()));
        QCOMPARE(harness.entries("List4"), QStringList{"a.txt"});
        QCOMPARE(harness.entries("List1"), QStringList{"b.txt"});
    }

    void moveButtonWorksOnTheUsersSelection_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("candidateRow"); // row the user clicks first, -1 none
        QTest::addColumn<int>("chosenRow");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<int>("candidateSelected");
        QTest::addColumn<int>("chosenSelected");
        // Before each: candidates b, d; chosen c, a.
        QTest::newRow(">") << "Command5" << 1 << -1 << QStringList{"b"}
                           << QStringList{"c", "a", "d"} << -1 << -1;
        // Without a selection, > moves nothing.
        QTest::newRow("> without selection")
            << "Command5" << -1 << -1 << QStringList{"b", "d"} << QStringList{"c", "a"} << -1 << -1;
        // >> appends every candidate in list order, and the chosen list keeps its selection at row
        // 1.
        QTest::newRow(">>") << "Command4" << 0 << 1 << QStringList{}
                            << QStringList{"c", "a", "b", "d"} << -1 << 1;
        // A file sent back is appended after the candidates, not put in name order: c comes after
        // b and d.
        QTest::newRow("<") << "Command6" << -1 << 0 << QStringList{"b", "d", "c"}
                           << QStringList{"a"} << -1 << -1;
        QTest::newRow("<<") << "Command7" << 0 << 1 << QStringList{"b", "d", "c", "a"}
                            << QStringList{} << 0 << -1;
        // Up moves the selected row of each list up one, and each selection follows its row to 0.
        QTest::newRow("up in both lists")
            << "Command9" << 1 << 1 << QStringList{"d", "b"} << QStringList{"a", "c"} << 0 << 0;
        // At the top the candidate stays put while the chosen list's row 1 still moves up.
        QTest::newRow("up at the top")
            << "Command9" << 0 << 1 << QStringList{"b", "d"} << QStringList{"a", "c"} << 0 << 0;
        QTest::newRow("down in both lists")
            << "Command10" << 0 << 0 << QStringList{"d", "b"} << QStringList{"a", "c"} << 1 << 1;
        // At the bottom the chosen row stays put while the candidate's row 0 still moves down.
        QTest::newRow("down at the bottom")
            << "Command10" << 0 << 1 << QStringList{"d", "b"} << QStringList{"c", "a"} << 1 << 1;
    }

    void moveButtonWorksOnTheUsersSelection()
    {
        QFETCH(QString, button);
        QFETCH(int, candidateRow);
        QFETCH(int, chosenRow);
        QFETCH(QStringList, candidates);
        QFETCH(QStringList, chosen);
        QFETCH(int, candidateSelected);
        QFETCH(int, chosenSelected);
        TempFolder temp;
        for (const char16_t* name : {u"a", u"b", u"c", u"d"})
            temp.write(name);
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        harness.choose(temp.text());
        // With a, b, c, d listed, row 2 is c; once it moves the candidates read a, b, d, so row 0
        // is a.
        harness.select("List4", 2);
        harness.click("Command5");
        harness.select("List4", 0);
        harness.click("Command5");
        QCOMPARE(harness.entries("List4"), (QStringList{"b", "d"}));
        QCOMPARE(harness.entries("List1"), (QStringList{"c", "a"}));

        // A row of -1 means no selection, as the data columns use it.
        harness.select("List4", candidateRow);
        harness.select("List1", chosenRow);
        harness.click(qPrintable(button));

        QCOMPARE(harness.entries("List4"), candidates);
        QCOMPARE(harness.entries("List1"), chosen);
        QCOMPARE(harness.selectedRow("List4"), candidateSelected);
        QCOMPARE(harness.selectedRow("List1"), chosenSelected);
        const RenameState& state = harness.window.state();
        QCOMPARE(state.CandidateSelection.has_value(), candidateSelected >= 0);
        QCOMPARE(state.ChosenSelection.has_value(), chosenSelected >= 0);
        // Each chosen entry still pairs with its own file.
        QCOMPARE(state.OldPathList.size(), state.ChosenList.size());
        // Each old path must be the folder, the separator and the shown name, so a move that
        // reordered one list but not the other fails here.
        for (std::size_t i = 0; i < state.ChosenList.size(); ++i)
            QCOMPARE(qs(state.OldPathList[i]),
                     qs(temp.text()) + QChar(PathSeparator) + qs(state.ChosenList[i]));
    }

    void clearAllEmptiesTheWorkAndRefreshThenAsksForAFolder()
    {
        WindowOnFolder folder({u"a.txt", u"b.txt"});
        TempFolder& temp = folder.temp;
        WindowHarness& harness = folder.harness;
        harness.select("List4", 1);
        harness.click("Command5");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("n"));
        QTest::keyClicks(harness.box("Text3"), QStringLiteral("bak"));
        QTest::keyClicks(harness.box("Text4"), QStringLiteral("a"));
        QTest::keyClicks(harness.box("Text5"), QStringLiteral("b"));
        QTest::mouseClick(harness.get<QRadioButton>("Option3"), Qt::LeftButton);
        QCOMPARE(harness.window.state().RenameMode, RenameMode::Replace);
        QCOMPARE(qs(harness.window.state().NewSuffixText), QStringLiteral("bak"));

        // Command8 empties List1 and all four boxes and forgets the folder, while List4 keeps its
        // file, the mode stays Option3 and the status bar still shows the path.
        harness.click("Command8");
        QCOMPARE(harness.entries("List4"), QStringList{"a.txt"});
        QVERIFY(harness.entries("List1").isEmpty());
        for (const char* name : {"Text2", "Text3", "Text4", "Text5"})
            QVERIFY2(harness.box(name)->text().isEmpty(), name);
        QVERIFY(harness.get<QRadioButton>("Option3")->isChecked());
        QVERIFY(harness.window.state().FolderPath.empty());
        QCOMPARE(harness.window.statusText(), qs(temp.text()));

        // With no folder, refresh only gives the notice and leaves List4 as it was.
        harness.click("Command2");
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice),
                 std::vector<std::u16string>{u"请先选择文件夹"});
        QCOMPARE(harness.entries("List4"), QStringList{"a.txt"});
    }

    void refreshShowsNewFilesAndEmptiesTheChosenList()
    {
        WindowOnFolder folder({u"a.txt"});
        TempFolder& temp = folder.temp;
        WindowHarness& harness = folder.harness;
        harness.click("Command4");
        // A file written after the folder was read appears only on refresh, and the refresh also
        // empties the chosen list.
        temp.write(u"b.txt");
        harness.click("Command2");
        QCOMPARE(harness.entries("List4"), (QStringList{"a.txt", "b.txt"}));
        QVERIFY(harness.entries("List1").isEmpty());
        QVERIFY(harness.desktop.texts(FakeDesktop::Service::Notice).empty());
    }

    void cancelledChoiceKeepsTheListsButForgetsTheFolder()
    {
        WindowOnFolder folder({u"a.txt", u"b.txt"});
        TempFolder& temp = folder.temp;
        WindowHarness& harness = folder.harness;
        harness.click("Command4");
        // A nullopt scripted for the browser is a cancelled choice.
        harness.desktop.folders.push_back(std::nullopt);
        harness.click("Command1");
        QVERIFY(harness.window.state().FolderPath.empty());
        QCOMPARE(harness.entries("List1"), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(harness.window.statusText(), qs(temp.text()));
        harness.click("Command2");
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice),
                 std::vector<std::u16string>{u"请先选择文件夹"});
    }

    void runWithMissingInputOnlyTellsWhatIsMissing_data()
    {
        QTest::addColumn<bool>("chooseFiles");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("filled"); // a text box filled with "x"
        QTest::addColumn<bool>("cancelChoice");
        QTest::addColumn<QString>("notice");
        // Each row leaves one input missing and fills a box that does not supply it, such as the
        // suffix box in prefix mode; the one notice names what is missing.
        QTest::newRow("nothing chosen") << false << "Option1"
                                        << "Text2" << false << "请先从列表1中选出要操作的文件";
        QTest::newRow("no new name") << true << "Option1"
                                     << "Text3" << false << "请输入要更改的文件名";
        QTest::newRow("no new suffix") << true << "Option2"
                                       << "Text2" << false << "请输入要更改的文件后缀";
        QTest::newRow("no text to find") << true << "Option3"
                                         << "Text5" << false << "请将替换的字符输入完整";
        // Files are chosen and a name typed, but the cancelled browse forgets the folder, which is
        // now the only thing missing.
        QTest::newRow("no folder") << true << "Option1"
                                   << "Text2" << true << "请先选择文件夹";
    }

    void runWithMissingInputOnlyTellsWhatIsMissing()
    {
        QFETCH(bool, chooseFiles);
        QFETCH(QString, option);
        QFETCH(QString, filled);
        QFETCH(bool, cancelChoice);
        QFETCH(QString, notice);
        TempFolder temp;
        temp.write(u"a.txt", "a");
        temp.write(u"b.txt", "b");
        const auto before = temp.files();
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        harness.choose(temp.text());
        if (chooseFiles)
            harness.click("Command4");
        QTest::mouseClick(harness.get<QRadioButton>(qPrintable(option)), Qt::LeftButton);
        QTest::keyClicks(harness.box(qPrintable(filled)), QStringLiteral("x"));
        if (cancelChoice)
            harness.click("Command1"); // no folder scripted: the browser is cancelled
        // Counting calls before the run lets the test require exactly one more, a notice, so no
        // question was asked.
        const std::size_t callsBefore = harness.desktop.calls.size();

        harness.click("Command3");
        const std::vector<FakeDesktop::Call>& calls = harness.desktop.calls;
        QCOMPARE(calls.size(), callsBefore + 1);
        QCOMPARE(calls.back().service, FakeDesktop::Service::Notice);
        QCOMPARE(qs(calls.back().text), notice);
        QVERIFY(temp.files() == before);
    }

    void statusBarHintAndClick_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("at start") << "start";
        QTest::newRow("after a choice") << "choice";
        QTest::newRow("after a drop without a folder") << "drop";
        QTest::newRow("after clearing") << "clear";
    }

    void statusBarHintAndClick()
    {
        QFETCH(QString, scene);
        TempFolder temp;
        temp.write(u"a.txt");
        const QString folder = qs(temp.text());
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        QString hint = creditLine;
        QString command = "explorer " + makerPage;
        if (scene != "start") {
            harness.choose(temp.text());
            // After a choice the hint is a fixed prefix and the path, and a click launches a
            // command holding that path.
            hint = "<点此打开路径>  " + folder;
            command = "explorer " + folder;
        }
        if (scene == "drop") {
            // A dropped file without a folder clears the path, leaving the prefix alone and a
            // command with no path.
            std::unique_ptr<QMimeData> data(urlsOf({folder + "/a.txt"}));
            QVERIFY(harness.drop("List4", *data));
            hint = QStringLiteral("<点此打开路径>  ");
            command = QStringLiteral("explorer ");
        }
        // Clearing keeps the status text, so the hint and the click still use the folder although
        // FolderPath is empty.
        if (scene == "clear")
            harness.click("Command8");

        auto* statusBar = harness.get("StatusBar1");
        QCOMPARE(harness.hintShownOver(statusBar), hint);
        // The same hint shows over the bar and as its tooltip.
        QCOMPARE(TipText(statusBar->toolTip()), hint);
        QTest::mouseClick(statusBar, Qt::LeftButton);
        QCOMPARE(qs(harness.lastLaunch()), command);
    }

    // After a preview the moves keep the lists naming real files, and the numbers follow the
    // list's order; the run gives the names the list shows.
    void movesAfterAPreviewNameOnlyRealFiles()
    {
        TempFolder temp;
        temp.write(u"a.jpg", "A");
        temp.write(u"b.png", "B");
        temp.write(u"c.txt", "C");
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        harness.choose(temp.text());
        harness.select("List4", 0);
        harness.click("Command5");
        harness.select("List4", 0);
        harness.click("Command5");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("p"));
        // Prefix mode puts the typed text and the row's number in place of the name, keeping the
        // extension: a.jpg becomes p1.jpg.
        QCOMPARE(harness.entries("List1"), (QStringList{"p1.jpg", "p2.png"}));

        harness.select("List4", 0);
        harness.click("Command5"); // c.txt joins, numbered third
        QCOMPARE(harness.entries("List1"), (QStringList{"p1.jpg", "p2.png", "p3.txt"}));
        harness.select("List1", 0);
        harness.click("Command6"); // a.jpg goes back under its own name
        QCOMPARE(harness.entries("List4"), QStringList{"a.jpg"});
        // With a.jpg gone, b.png and c.txt are numbered again from 1.
        QCOMPARE(harness.entries("List1"), (QStringList{"p1.png", "p2.txt"}));
        harness.select("List1", 1);
        harness.click("Command9"); // up: the numbers follow
        QCOMPARE(harness.entries("List1"), (QStringList{"p1.txt", "p2.png"}));

        // Cancel declines the offer after the run; the files then hold the names shown, and a.jpg,
        // no longer chosen, keeps its own.
        harness.desktop.answers = {DialogAnswer::Cancel};
        harness.click("Command3");
        QCOMPARE(temp.files(), (std::map<std::u16string, std::string>{
                                   {u"a.jpg", "A"}, {u"p1.txt", "C"}, {u"p2.png", "B"}}));
    }

    // Choosing, dropping or refreshing a folder that cannot be read says so, with the reason.
    void anUnreadableFolderIsTold()
    {
        TempFolder temp;
        temp.write(u"a.txt");
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        const std::u16string missing = FullPath(temp.text(), u"missing");
        harness.choose(missing);
        QVERIFY(harness.entries("List4").isEmpty());
        // The notice gives the path and the reason.
        const std::u16string notFound = u"无法读取文件夹：" + missing + u"，文件夹不存在";
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice),
                 std::vector<std::u16string>{notFound});
        // Refresh reads the same missing path and tells it again, a second notice.
        harness.click("Command2");
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice).size(), 2u);
        const std::u16string file = FullPath(temp.text(), u"a.txt");
        harness.choose(file);
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice).back(),
                 u"无法读取文件夹：" + file + u"，不是文件夹");

        // A folder read part-way keeps what was read and says so too.
        FakeFileSystem fake;
        for (const char16_t* name : {u"a.txt", u"b.txt", u"c.txt"})
            fake.addFile(u"f", name);
        // The listing breaks after two entries; the two read stay in List4, and one notice gives
        // the reason.
        fake.breakEnumerationAfter(u"f", 2, std::make_error_code(std::errc::io_error));
        Harness partial(fake);
        partial.choose(u"f");
        QCOMPARE(partial.entries("List4"), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(partial.desktop.texts(FakeDesktop::Service::Notice),
                 std::vector<std::u16string>{u"无法读取文件夹：f，读写出错"});
        // A drop without a folder names no folder: nothing to tell.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(qs(file))});
        harness.drop("List1", data);
        // The third notice is the one for the file chosen above; the drop added none.
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice).size(), 3u);
    }

    // The chosen list marks what the run would fail or leave, and tells why in the tooltip;
    // the marks follow every change.
    void theChosenListShowsThePlan()
    {
        TwoOfThreeChosen fixture;
        Harness& harness = fixture.harness;
        QAbstractItemModel* chosen = fixture.chosen;
        const auto verdict = [&](int row) {
            return fixture.verdict(row);
        };
        const auto tip = [&](int row) {
            return QVariant(fixture.tip(row));
        };
        const auto marked = [&](int row) {
            return fixture.marked(row);
        };
        // Nothing typed: the run would refuse, so nothing is marked.
        QVERIFY(!verdict(0).isValid());
        // With no plan, the tip is only the shown name.
        QCOMPARE(tip(0).toString(), QStringLiteral("a.txt"));

        harness.get<QRadioButton>("Option2")->click();
        QTest::keyClicks(harness.box("Text3"), QStringLiteral("md"));
        // a.txt to a.md collides with the a.md left in the folder, so row 0 is marked and its tip
        // gives the reason; b.md is free.
        QCOMPARE(verdict(0).toInt(), int(Verdict::TargetExists));
        QCOMPARE(verdict(1).toInt(), int(Verdict::Renamed));
        QVERIFY(marked(0));
        QVERIFY(!marked(1));
        QCOMPARE(tip(0).toString(), QStringLiteral("a.txt → a.md\n目标文件已存在"));
        QCOMPARE(tip(1).toString(), QStringLiteral("b.txt → b.md"));
        QCOMPARE(harness.entries("List1"), (QStringList{"a.md", "b.md"}));

        // The mark sits at the end of the row; an unmarked row has nothing there.
        QListView* view = harness.view("List1");
        const QImage shown = view->viewport()->grab().toImage();
        const auto inked = [&](int row) {
            // A row is inked when any pixel of its mark rectangle differs from the pixel just left
            // of the rectangle, taken as the row's background.
            const QRect mark = MarkDelegate::markRect(view->visualRect(chosen->index(row, 0)));
            const QRgb ground = shown.pixel(mark.left() - 1, mark.center().y());
            for (int y = mark.top(); y <= mark.bottom(); ++y)
                for (int x = mark.left(); x <= mark.right(); ++x)
                    if (shown.pixel(x, y) != ground)
                        return true;
            return false;
        };
        QVERIFY(inked(0));
        QVERIFY(!inked(1));

        harness.select("List1", 0);
        harness.click("Command10"); // a move plans afresh, in the list's new order
        // After the move row 0 is b.txt and row 1 a.txt, and the verdicts follow their files.
        QCOMPARE(verdict(0).toInt(), int(Verdict::Renamed));
        QCOMPARE(verdict(1).toInt(), int(Verdict::TargetExists));
        QCOMPARE(tip(1).toString(), QStringLiteral("a.txt → a.md\n目标文件已存在"));

        harness.get<QRadioButton>("Option3")->click();
        QTest::keyClicks(harness.box("Text4"), QStringLiteral("zz"));
        // Neither name holds "zz", so row 0, b.txt, stays b.txt, and a name left as it is gets a
        // mark too.
        QCOMPARE(verdict(0).toInt(), int(Verdict::Unchanged));
        QVERIFY(marked(0));
        QCOMPARE(tip(0).toString(), QStringLiteral("b.txt → b.txt\n名称未改变"));
        QTest::keyClick(harness.box("Text4"), Qt::Key_Backspace);
        QTest::keyClick(harness.box("Text4"), Qt::Key_Backspace);
        QTest::keyClicks(harness.box("Text4"), QStringLiteral("a"));
        QTest::keyClicks(harness.box("Text5"), QStringLiteral("b"));
        // Replacing "a" by "b" leaves b.txt as it is and would turn a.txt into b.txt, a name
        // already taken.
        QCOMPARE(verdict(0).toInt(), int(Verdict::Unchanged));
        QCOMPARE(verdict(1).toInt(), int(Verdict::TargetExists)); // b.txt holds the name

        harness.desktop.answers = {DialogAnswer::Cancel};
        harness.click("Command3"); // after the run the marks describe the refreshed list
        // a.txt is shown under the name it would take, beside the b.txt that holds it.
        QCOMPARE(harness.entries("List1"), (QStringList{"b.md", "b.txt", "b.txt"}));
        QCOMPARE(verdict(0).toInt(), int(Verdict::Renamed)); // a.md -> b.md
        // The refreshed list holds every file of the folder in name order, a.md, a.txt, b.txt,
        // previewed as b.md, b.txt, b.txt, since the run changed nothing.
        QCOMPARE(verdict(1).toInt(), int(Verdict::TargetExists));
        QCOMPARE(verdict(2).toInt(), int(Verdict::Unchanged));
    }

    // A list too long to plan on the keystroke: the names in view follow each key at once, the
    // marks follow when the plan arrives, never an old plan's meanwhile, and 执行 runs the plan
    // of the texts as they stand even before its marks have shown.
    void aPlanWorkedOutAsideShowsWhenItArrives()
    {
        TwoOfThreeChosen fixture(0);
        Harness& harness = fixture.harness;
        FakeFileSystem& fileSystem = fixture.fileSystem;
        const auto verdict = [&](int row) {
            return fixture.verdict(row);
        };
        const auto tip = [&](int row) {
            return fixture.tip(row);
        };
        const auto marked = [&](int row) {
            return fixture.marked(row);
        };
        // The spy lets the test wait for the plan that follows a key.
        QSignalSpy planShown(&harness.window, &MainWindow::planShown);

        harness.get<QRadioButton>("Option2")->click();
        QTest::keyClicks(harness.box("Text3"), QStringLiteral("md"));
        QCOMPARE(harness.entries("List1"), (QStringList{"a.md", "b.md"}));
        // The plan may have arrived before this line, so the state before it is checked only while
        // it is still unknown; QTRY then waits for it.
        if (!harness.window.planKnown()) {
            QVERIFY(!verdict(0).isValid());
            QVERIFY(!marked(0));
            QCOMPARE(tip(0), QStringLiteral("a.txt → a.md"));
        }
        QTRY_VERIFY(harness.window.planKnown());
        QCOMPARE(verdict(0).toInt(), int(Verdict::TargetExists));
        QVERIFY(marked(0));
        QCOMPARE(tip(0), QStringLiteral("a.txt → a.md\n目标文件已存在"));

        // The next key takes the marks away at once: they belonged to "md". (The box's own
        // editing, which lets no event through before the check.)
        planShown.clear();
        harness.box("Text3")->backspace();
        QVERIFY(!harness.window.planKnown());
        QCOMPARE(harness.entries("List1"), (QStringList{"a.m", "b.m"}));
        QVERIFY(!verdict(0).isValid());
        QVERIFY(!marked(0));
        QCOMPARE(tip(0), QStringLiteral("a.txt → a.m"));
        // wait() returns once the plan for "m" arrives: a.m and b.m are free, so row 0 is Renamed
        // and unmarked.
        QVERIFY(planShown.wait());
        QCOMPARE(verdict(0).toInt(), int(Verdict::Renamed));
        QVERIFY(!marked(0));

        // 执行 at once after a key: the run waits for the plan of "md", then renames by it.
        harness.box("Text3")->insert(QStringLiteral("d"));
        QVERIFY(!harness.window.planKnown());
        harness.desktop.answers = {DialogAnswer::Cancel};
        harness.click("Command3");
        // The folder now holds a.md, a.txt, b.md: b.txt was renamed and a.txt refused, so the run
        // used the plan for "md", not the older one for "m".
        QCOMPARE(sortedNames(fileSystem, u"f"), (QStringList{"a.md", "a.txt", "b.md"}));
        const RunSummary run = harness.desktop.questions().at(0).run;
        QCOMPARE(run.renamed, 1u);
        QCOMPARE(run.failed, 1u); // a.txt: a.md holds the name
        // The refreshed list is planned aside in turn.
        QCOMPARE(harness.entries("List1"), (QStringList{"a.md", "a.md", "b.md"}));
        QTRY_VERIFY(harness.window.planKnown());
        // Row 0 is the file a.md, previewed as a.md, so it is Unchanged.
        QCOMPARE(verdict(0).toInt(), int(Verdict::Unchanged));
    }

    // New names repaint the list without laying out every row again, unless the rows no longer
    // fit the list's width: then its scroll bar follows them, there and back.
    void aNameWiderThanTheListLaysTheRowsOutAgain()
    {
        WindowOnFolder folder({u"a.txt", u"b.txt"});
        Harness& harness = folder.harness;
        harness.click("Command4");
        QListView* list = harness.view("List1");
        QScrollBar* across = list->horizontalScrollBar();
        // The scroll range changes only once layout runs in the event loop, so each check retries
        // until it settles.
        QTRY_COMPARE(across->maximum(), 0);
        // Eighty w's make the previewed names wider than the list.
        QTest::keyClicks(harness.box("Text2"), QString(80, QLatin1Char('w')));
        QTRY_VERIFY(across->maximum() > 0);
        // setText replaces the whole box at once, and the range must fall back to 0.
        harness.box("Text2")->setText(QStringLiteral("w"));
        QTRY_COMPARE(across->maximum(), 0);
        QCOMPARE(harness.entries("List1"), (QStringList{"w1.txt", "w2.txt"}));
    }

    // In every mode the chosen list shows, as a screen reader reads it, the name the run will
    // give each file: a changing name in the preview colour, a name that stays in the list's
    // own; where the mode's text is missing, the files' own names. The run then does just that.
    void everyModeShowsTheNamesOfTheRun()
    {
        WindowOnFolder folder{u"a_b.txt", u"c.txt", u"IMG_01.JPG"};
        Harness& harness = folder.harness;
        QListView* list = harness.view("List1");
        harness.click("Command4");
        const QStringList own{"a_b.txt", "c.txt", "IMG_01.JPG"};
        const QStringList suffixed{"a_b.bak", "c.bak", "IMG_01.bak"};
        const QStringList replaced{"a-b.txt", "c.txt", "IMG-01.JPG"};
        struct Step {
            const char* control; // an option to choose, or a box to type into
            const char* typed;   // nullptr empties the box
            QStringList shown;
        };
        // The steps run in order on one window, so each expectation depends on what the boxes
        // already hold: Option2 later shows "bak" names because Text3 kept them.
        const Step steps[] = {
            {"Option2", "", own},
            {"Text3", "b", {"a_b.b", "c.b", "IMG_01.b"}},
            {"Text3", "ak", suffixed},
            {"Option3", "", own},
            {"Text4", "_", {"ab.txt", "c.txt", "IMG01.JPG"}},
            {"Text5", "-", replaced},
            {"Option1", "", own},
            {"Text2", "t", {"t1.txt", "t2.txt", "t3.JPG"}},
            {"Option2", "", suffixed},
            {"Text3", nullptr, own}, // the list still holds the previews of 修改前缀为
            {"Text3", "bak", suffixed},
            {"Option3", "", replaced},
            {"Text4", nullptr, own},
            {"Text4", "_", replaced},
        };
        QAbstractItemModel* chosen = harness.view("List1")->model();
        for (const Step& step : steps) {
            const QString where = QString::fromLatin1(step.control) + QLatin1Char(' ') +
                                  QString::fromUtf8(step.typed ? step.typed : "<emptied>");
            // An Option control is clicked; a null typed empties the box with Ctrl+A and
            // Backspace, as a user would; anything else is typed after what the box holds.
            if (QString::fromLatin1(step.control).startsWith(QLatin1String("Option"))) {
                harness.get<QRadioButton>(step.control)->click();
            } else if (step.typed == nullptr) {
                QLineEdit* box = harness.box(step.control);
                box->setFocus();
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(box, Qt::Key_Backspace);
                QVERIFY(box->text().isEmpty());
            } else {
                QTest::keyClicks(harness.box(step.control), QString::fromUtf8(step.typed));
            }
            // The names a screen reader gets and the names shown must both match the step.
            QVERIFY2(ReadAloud(list) == step.shown, qPrintable(where));
            QVERIFY2(harness.entries("List1") == step.shown, qPrintable(where));
            for (int row = 0; row < 3; ++row) {
                const QModelIndex index = chosen->index(row, 0);
                const QVariant colour = index.data(Qt::ForegroundRole);
                // A name equal to the file's own has no foreground colour and a changing one is
                // dark red: in the replace steps c.txt stays c.txt and is uncoloured.
                if (step.shown[row] == own[row])
                    QVERIFY2(!colour.isValid(), qPrintable(where));
                else
                    QVERIFY2(colour.value<QBrush>().color() == darkRed, qPrintable(where));
                // The tip names the file and its new name, or, with no plan, what is shown.
                const QString tip = TipText(index.data(Qt::ToolTipRole).toString());
                // Without a plan the tip is just the shown name; with one it begins "own → shown".
                QVERIFY2(tip == step.shown[row] ||
                             tip.startsWith(own[row] + QStringLiteral(" → ") + step.shown[row]),
                         qPrintable(where + QStringLiteral(": ") + tip));
            }
        }

        harness.select("List1", 0);
        harness.click("Command10"); // the names move with their files
        QCOMPARE(ReadAloud(list), (QStringList{"c.txt", "a-b.txt", "IMG-01.JPG"}));
        harness.desktop.answers = {DialogAnswer::Cancel};
        harness.click("Command3");
        QCOMPARE(folder.temp.fileNames(),
                 (std::vector<std::u16string>{u"IMG-01.JPG", u"a-b.txt", u"c.txt"}));
        // The files now hold the names the list showed: they stay, in the list's own colour.
        QCOMPARE(ReadAloud(list), replaced);
        for (int row = 0; row < 3; ++row)
            QVERIFY(!chosen->index(row, 0).data(Qt::ForegroundRole).isValid());
    }

    // Ctrl+Z and the lists' menu undo the last run after asking; one level, kept in memory.
    void theLastRunCanBeUndone()
    {
        QUORVANE_SKIP_UNDER_WINE(
            "Ctrl+Z needs an active window, which offscreen under Wine never has");
        TempFolder temp;
        temp.write(u"a.jpg", "A");
        temp.write(u"b.png", "B");
        NativeFileSystem fileSystem;
        Harness harness(fileSystem);
        harness.choose(temp.text());
        harness.click("Command4");
        // Before any run nothing can be undone: Ctrl+Z gives a notice, and the menu's entry is
        // disabled.
        QVERIFY(!harness.window.canUndo());
        QVERIFY(pressUndo(harness));
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice),
                 std::vector<std::u16string>{u"没有可以撤销的更名"});
        QCOMPARE(menuOffersUndo(harness, "List4", false), false);

        QTest::keyClicks(harness.box("Text2"), QStringLiteral("trip"));
        harness.desktop.answers = {DialogAnswer::Cancel};
        harness.click("Command3");
        QCOMPARE(temp.fileNames(), (std::vector<std::u16string>{u"trip1.jpg", u"trip2.png"}));
        QVERIFY(harness.window.canUndo());

        // In a text box Ctrl+Z undoes its typing, not the run.
        QLineEdit* newName = harness.box("Text2");
        newName->setFocus();
        QTest::keyClick(newName, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Z in the box took back all of "trip", so Text2 stays empty from here on.
        QCOMPARE(newName->text(), QString());
        QCOMPARE(temp.fileNames(), (std::vector<std::u16string>{u"trip1.jpg", u"trip2.png"}));

        // Another folder chosen meanwhile: the undo names its own folder.
        TempFolder other;
        harness.choose(other.text());
        harness.desktop.calls.clear();
        // The first answer confirms the undo and the second declines the offer that follows it.
        harness.desktop.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
        QCOMPARE(menuOffersUndo(harness, "List1", true), true);
        QCOMPARE(temp.files(),
                 (std::map<std::u16string, std::string>{{u"a.jpg", "A"}, {u"b.png", "B"}}));
        const auto questions = harness.desktop.texts(FakeDesktop::Service::Question);
        QCOMPARE(questions.size(), 2u);
        QCOMPARE(questions[0], std::u16string(u"将把上次更名的 2 个文件改回原名，是否继续？"));
        QCOMPARE(questions[1], std::u16string(u"命令执行完毕，是否要打开文件夹查看？"));
        // The undo brings back the undone run's folder: the status, FolderPath and List1 all name
        // it again.
        QCOMPARE(harness.window.statusText(), qs(temp.text()));
        QCOMPARE(harness.window.state().FolderPath, temp.text());
        QCOMPARE(harness.entries("List1"), (QStringList{"a.jpg", "b.png"}));
        // Only one level is kept: after an undo nothing is left to undo.
        QVERIFY(!harness.window.canUndo());
        harness.desktop.calls.clear();
        QVERIFY(pressUndo(harness));
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice),
                 std::vector<std::u16string>{u"没有可以撤销的更名"});

        // Ctrl+Z itself undoes a run.
        harness.desktop.answers = {DialogAnswer::Cancel};
        harness.click("Command3"); // Text2 was emptied above: the run refuses
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("n"));
        harness.click("Command3");
        QCOMPARE(temp.fileNames(), (std::vector<std::u16string>{u"n1.jpg", u"n2.png"}));
        // Ok confirms the undo and Cancel declines the offer after it.
        harness.desktop.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
        QVERIFY(pressUndo(harness));
        QCOMPARE(temp.fileNames(), (std::vector<std::u16string>{u"a.jpg", u"b.png"}));
    }

    void controlShowsItsHint_data()
    {
        QTest::addColumn<QString>("hint"); // empty: none
        const auto row = [](const char* name, const char* hint) {
            QTest::newRow(name) << QString::fromUtf8(hint);
        };
        row("Command1", "");
        row("Command2", "当路径中的文件改变时可更新到列表1");
        row("Command3", "执行更名操作");
        row("Command4", "文件全选");
        row("Command5", "文件单选");
        row("Command6", "单项去除");
        row("Command7", "全部去除");
        row("Command8", "清空所有已操作的项目");
        row("Command9", "");
        row("Command10", "");
        row("List4", "列表1：显示路径中的文件 <支持文件夹拖放>");
        row("List1", "列表2：显示要更名及已更名的文件 <支持文件夹拖放>");
    }

    void controlShowsItsHint()
    {
        QFETCH(QString, hint);
        WindowOnFolder folder({u"a.txt", u"b.txt"});
        WindowHarness& harness = folder.harness;
        // Each list then holds one entry, so the centre of its viewport lies below that entry.
        harness.select("List4", 0);
        harness.click("Command5");
        QWidget* control = harness.get(QTest::currentDataTag());
        auto* list = qobject_cast<QListView*>(control);
        if (list == nullptr) {
            // A button shows its hint anywhere over it, and an empty hint means none is shown.
            QCOMPARE(harness.hintShownOver(control), hint);
            return;
        }
        // Over the empty space below the entries; an entry shows its own whole text.
        const QRect entry = list->visualRect(list->model()->index(0, 0));
        QCOMPARE(harness.hintShownOver(list->viewport(), entry.center()),
                 list->model()->index(0, 0).data().toString());
        QCOMPARE(harness.hintShownOver(list->viewport(), list->viewport()->rect().center()), hint);
    }

    // A run, an undo or a folder read that lasts shows its progress in a window-modal dialog
    // after 500 ms; 停止 or Escape stops it after the entry in hand, and the lists and the
    // question show what was done.
    void longWorkShowsItsProgressAndCanBeStopped_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("run, 停止") << "run" << false;
        QTest::newRow("run, Escape") << "run" << true;
        QTest::newRow("undo") << "undo" << false;
        QTest::newRow("folder read") << "read" << false;
    }

    void longWorkShowsItsProgressAndCanBeStopped()
    {
        QFETCH(QString, work);
        if (work == QLatin1String("undo"))
            QUORVANE_SKIP_UNDER_WINE(
                "Ctrl+Z needs an active window, which offscreen under Wine never has");
        QFETCH(bool, byEscape);
        // 400 entries at 3 ms each take 1.2 s, well past the 500 ms.
        constexpr std::size_t files = 400;
        const auto delay = std::chrono::milliseconds(3); // the whole work takes 1.2 s
        FakeFileSystem fileSystem;
        for (std::size_t i = 0; i < files; ++i)
            fileSystem.addFile(u"/f", photo(i));
        const QStringList original = sortedNames(fileSystem, u"/f");
        Harness harness(fileSystem);
        const auto questions = [&] {
            return harness.desktop.texts(FakeDesktop::Service::Question);
        };
        std::unique_ptr<ProgressWatch> watch;
        const auto watchAndStop = [&] {
            watch = std::make_unique<ProgressWatch>(byEscape ? ProgressWatch::Stop::Escape
                                                             : ProgressWatch::Stop::Button);
        };

        if (work == "read") {
            // Only the listing is slowed here; the watch stops it from the dialog.
            fileSystem.setListDelay(harness.clock, delay);
            watchAndStop();
            harness.choose(u"/f");
            QVERIFY(watch->stopped);
            const int read = shownCount(watch->label, QStringLiteral("^正在读取文件夹… (\\d+)$"));
            QVERIFY2(read > 0, qPrintable(watch->label));
            // read entries at 3 ms each must have taken from 500 up to 600 ms.
            QVERIFY(shownInTime(read * delay));
            QCOMPARE(watch->barMinimum, 0); // a busy bar
            QCOMPARE(watch->barMaximum, 0);
            const QStringList listed = harness.entries("List4");
            // The list holds at least the count shown and fewer than all, and is the start of the
            // sorted folder: a stopped read keeps what it read.
            QVERIFY(listed.size() >= read);
            QVERIFY(listed.size() < int(files));
            QCOMPARE(listed, original.mid(0, listed.size()));
            // A stopped read gives no notice.
            QVERIFY(harness.desktop.texts(FakeDesktop::Service::Notice).empty());
        } else {
            harness.choose(u"/f");
            harness.click("Command4");
            QTest::keyClicks(harness.box("Text2"), QStringLiteral("x"));
            // For an undo a run comes first, before any delay, so every file is renamed; Ok will
            // confirm the undo and Cancel decline the offer after it.
            if (work == "undo") {
                harness.click("Command3"); // fast: all renamed
                harness.desktop.calls.clear();
                harness.desktop.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
            }
            // The delay starts only now, so only the work that is stopped is slow.
            fileSystem.setRenameDelay(harness.clock, delay);
            watchAndStop();
            if (work == "undo")
                QVERIFY(pressUndo(harness));
            else
                harness.click("Command3");
            QVERIFY(watch->stopped);
            const QString pattern = work == "undo" ? QStringLiteral("^正在撤销… (\\d+) / 400$")
                                                   : QStringLiteral("^正在更名… (\\d+) / 400$");
            const int shown = shownCount(watch->label, pattern);
            QVERIFY2(shown > 0, qPrintable(watch->label));
            QVERIFY(shownInTime(shown * delay));
            QCOMPARE(watch->barMaximum, int(files));

            // The question counts what was done; the right list shows the folder as it is.
            const QStringList onDisk = sortedNames(fileSystem, u"/f");
            // Done files are those starting with x after a run, or with a again after an undo.
            const std::size_t done =
                std::size_t(work == "undo" ? onDisk.filter(QRegularExpression("^a")).size()
                                           : onDisk.filter(QRegularExpression("^x")).size());
            // The entry in hand when stopped is finished, so done may pass the count shown but
            // never reaches 400.
            QVERIFY(done >= std::size_t(shown));
            QVERIFY(done < files);
            // The question counts done files as renamed, none unchanged or failed, and files -
            // done left untouched.
            QCOMPARE(questions().back(), u"已停止：已更名 " + NumberText(done) +
                                             u" 个文件，未改变 0 个，失败 0 个，未处理 " +
                                             NumberText(files - done) + u" 个。\n\n" +
                                             PlainQuestion);
            QCOMPARE(harness.entries("List1"), onDisk);
            // Stopped work still leaves something to undo.
            QVERIFY(harness.window.canUndo());
            if (work == "undo") {
                // What the stopped undo did not reach can still be undone.
                fileSystem.setRenameDelay(harness.clock, {});
                harness.desktop.calls.clear();
                harness.desktop.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
                QVERIFY(pressUndo(harness));
                QCOMPARE(questions().at(0), u"将把上次更名的 " + NumberText(files - done) +
                                                u" 个文件改回原名，是否继续？");
                QCOMPARE(sortedNames(fileSystem, u"/f"), original);
                QVERIFY(!harness.window.canUndo());
            }
        }
        // The dialog showed once, window-modal and taking all input, and is gone after the work.
        QCOMPARE(watch->shown, 1);
        QCOMPARE(watch->title, QStringLiteral("Quorvane"));
        QCOMPARE(watch->button, QStringLiteral("停止"));
        QVERIFY(watch->windowModal);
        QVERIFY(watch->onlyItTakesInput);
        QVERIFY(harness.window.findChild<QProgressDialog*>() == nullptr);
    }

    // Work that ends within 500 ms never shows the dialog: 300 entries of 1 ms each.
    void shortWorkShowsNoProgress()
    {
        QUORVANE_SKIP_UNDER_WINE(
            "Ctrl+Z needs an active window, which offscreen under Wine never has");
        FakeFileSystem fileSystem;
        for (std::size_t i = 0; i < 300; ++i)
            fileSystem.addFile(u"/f", photo(i));
        Harness harness(fileSystem);
        // 300 entries at 1 ms take 300 ms, under the 500 ms, for the listing, the run and the undo
        // alike.
        fileSystem.setListDelay(harness.clock, std::chrono::milliseconds(1));
        fileSystem.setRenameDelay(harness.clock, std::chrono::milliseconds(1));
        ProgressWatch watch(ProgressWatch::Stop::Never);
        harness.choose(u"/f");
        harness.click("Command4");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("x"));
        harness.click("Command3");
        QCOMPARE(harness.entries("List1").size(), 300);
        QCOMPARE(harness.entries("List1").front(), QStringLiteral("x1.jpg"));
        harness.desktop.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
        QVERIFY(pressUndo(harness));
        QCOMPARE(harness.entries("List1").front(), QStringLiteral("a000.jpg"));
        // The watch never saw the dialog.
        QCOMPARE(watch.shown, 0);
        QVERIFY(harness.window.findChild<QProgressDialog*>() == nullptr);
    }

    // The dialog waits for the first ask at 500 ms or later, then shows at once.
    void progressShowsAt500Ms()
    {
        QWidget window;
        window.show();
        // The clock moves only when advanced, so the times below are exact.
        ManualClock clock;
        ProgressDialogReporter reporter(&window, clock);
        ProgressWatch watch(ProgressWatch::Stop::Never);
        reporter.begin(LongWork::Rename, 10);
        // At 499 ms the ask keeps going with nothing shown; one more millisecond reaches 500, and
        // the next ask shows the dialog at once with the count it was given, 2 of 10.
        clock.advance(std::chrono::milliseconds(499));
        QVERIFY(reporter.keepGoing(1));
        QCOMPARE(watch.shown, 0);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(reporter.keepGoing(2));
        QCOMPARE(watch.shown, 1);
        auto* dialog = window.findChild<QProgressDialog*>();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QCOMPARE(dialog->labelText(), QStringLiteral("正在更名… 2 / 10"));
        // end removes the dialog from the window.
        reporter.end();
        QVERIFY(window.findChild<QProgressDialog*>() == nullptr);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
