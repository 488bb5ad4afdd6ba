// The order of the chosen files and the look of their numbers, as the user sets them: the
// list's right-click menu, the 编号格式 dialog, and a drag inside 列表2.
#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/PathSeparator.h"
#include "core/filesystem/RenameCheck.h"
#include "gui/libexif/ExifPhotoDates.h"
#include "gui/window/ListView.h"
#include "gui/window/StampFormat.h"
#include "support/FakeFileSystem.h"
#include "support/ListMenu.h"
#include "support/PhotoFiles.h"
#include "support/ProgressWatch.h"
#include "support/UnderWine.h"
#include "support/WindowHarness.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <time.h>

using namespace quorvane;
using namespace std::chrono;

namespace {

const std::u16string folder = u"/photos";

// A time of 1 May 2024 on a wall clock.
WallClockTime onMayFirst(int hour, int minute = 0)
{
    // The result is a wall-clock reading with no zone attached, built on local_days. setTaken's
    // optional zone argument says which clock it belongs to; with no zone it is read on the
    // computer's clock.
    return local_days(2024y / May / 1) + hours(hour) + minutes(minute);
}

std::u16string pathOf(const std::u16string& name)
{
    // Joins the fake folder and a bare name with PathSeparator. Every fake-filesystem test keys
    // its files, taken times and file contents by these paths, so tests must build them the same
    // way.
    return folder + PathSeparator + name;
}

// Answers the 编号格式 dialog once it shows: `fill` sets it, and it is ended with OK or Cancel.
// The menu is up first, so the answer waits for the dialog, event by event.
// Once the modal dialog `name` shows: `fill`, then its button `name` + "Ok" or "Cancel".
void whenDialogShows(const QString& name, std::function<void(QDialog*)> fill, bool ok)
{
    // The timer is parented to qApp so it outlives this function's frame. An interval of 0 fires
    // on every event-loop pass, including passes made by the modal dialog's own loop. That lets
    // the answer arrive while the call that opened the dialog is still blocked.
    auto* poll = new QTimer(qApp);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, fill, ok] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Passes are skipped until the active modal widget is a visible QDialog with this object
        // name. The right-click menu and any other window that comes first are let through
        // untouched.
        if (dialog == nullptr || dialog->objectName() != name || !dialog->isVisible())
            return;
        // The timer is stopped before anything else, so the dialog is answered exactly once.
        // deleteLater is used because the timer cannot be deleted inside its own timeout slot.
        poll->stop();
        poll->deleteLater();
        // `fill` runs before the click so its edits are in place when OK applies them. The
        // button's object name is the dialog's name plus "Ok" or "Cancel", for example
        // "NumberFormatOk".
        fill(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(name + (ok ? "Ok" : "Cancel")),
                          Qt::LeftButton);
    });
    poll->start();
}

void whenNumberFormatShows(std::function<void(QDialog*)> fill, bool ok)
{
    // The tests call this before the chooseFromMenu that opens 编号格式, so the poll is already
    // running when the dialog appears.
    whenDialogShows(QStringLiteral("NumberFormat"), std::move(fill), ok);
}

// A row's tooltip in 列表2, as it reads when shown.
QString listTwoTip(WindowHarness& harness, int row)
{
    // Throughout these tests the view named "List1" is the one shown as 列表2, and "List4" is 列表1.
    const QAbstractItemModel* model = harness.view("List1")->model();
    // TipText turns the model's ToolTipRole value into the text the tooltip would show. The tests
    // then check only its start or its end.
    return TipText(model->data(model->index(row, 0), Qt::ToolTipRole).toString());
}

QString exampleOf(QDialog* dialog)
{
    // The NumberExample label holds "示例：" plus the first file's new name when the format is
    // usable. Otherwise it holds the problem text, as namesFromTheTimeTaken shows.
    return dialog->findChild<QLabel*>(QStringLiteral("NumberExample"))->text();
}

// A drag of `from` dropped on the upper or lower half of row `onto` of 列表2.
bool dragInChosenList(WindowHarness& harness, int from, int onto, bool lowerHalf)
{
    auto* view = harness.get<ListView>("List1");
    // rowDragData builds the data a drag of row `from` would carry. The unique_ptr owns it,
    // because the events below only point at it and it must stay alive until the leave event.
    std::unique_ptr<QMimeData> data(view->rowDragData(from));
    const QRect row = view->visualRect(view->model()->index(onto, 0));
    // The point sits one pixel inside the row's top or bottom edge, which tells the view whether
    // to insert above or below that row. For example, from 0, onto 2 with lowerHalf places the
    // entry just after row 2.
    const QPoint at(row.center().x(), lowerHalf ? row.bottom() - 1 : row.top() + 1);
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The events go to the viewport, where the view handles drags.
    QApplication::sendEvent(view->viewport(), &enter);
    // If the enter event is refused, no drop is tried, so a list that rejects the data reports
    // false.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    // The leave event ends the drag as a real one would end, so no drop indicator stays behind for
    // the next drag.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view->viewport(), &leave);
    // Returning whether the drop was accepted lets a test tell a refused drop from one that left
    // the order unchanged.
    return drop.isAccepted();
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data supplies rows to the slot of the
// same name without the suffix.
class OrderTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before every case. Each taken time and modification time below is
    // therefore read against UTC unless a test sets its own zone.
    void initTestCase()
    {
        // The clip's time is UTC and the note's modification a moment: both read as UTC here.
        qputenv("TZ", "UTC");
        ::tzset();
    }

    void listTwoOffersTheOrdersAndTheNumberFormat()
    {
        // The macro skips the case when the test runs under Wine, giving the reason in its text.
        QUORVANE_SKIP_UNDER_WINE("a right-click menu needs an active window, which offscreen "
                                 "under Wine never has");
        FakeFileSystem fileSystem;
        fileSystem.addFile(folder, u"a.jpg");
        WindowHarness harness(fileSystem);
        // Choosing the folder fills 列表1 (List4) with a.jpg. 列表2 stays empty until Command4.
        harness.choose(folder);

        QStringList sortTexts;
        bool sortEnabled = true;
        QString numbering;
        // withListMenu opens List1's right-click menu and hands it to the lambda while it is open.
        withListMenu(harness, "List1", [&](QMenu* menu) {
            QMenu* sort = menu->findChild<QMenu*>(QStringLiteral("SortMenu"));
            QVERIFY(sort != nullptr);
            QCOMPARE(sort->title(), QStringLiteral("排序方式"));
            sortEnabled = sort->isEnabled();
            for (QAction* action : sort->actions())
                sortTexts << (action->isSeparator() ? QStringLiteral("—") : action->text());
            numbering = menu->findChild<QAction*>(QStringLiteral("NumberFormatAction"))->text();
        });
        QCOMPARE(sortTexts, (QStringList{"拍摄日期", "修改日期", "名称", "—", "倒序"}));
        QVERIFY(!sortEnabled); // 列表2 is empty
        QCOMPARE(numbering, QStringLiteral("编号格式…"));

        // After Command4, a.jpg is in 列表2, so the same submenu must now be enabled.
        harness.click("Command4");
        withListMenu(harness, "List1", [&](QMenu* menu) {
            sortEnabled = menu->findChild<QMenu*>(QStringLiteral("SortMenu"))->isEnabled();
        });
        QVERIFY(sortEnabled);
        bool listOneHasSort = true;
        // 列表1's menu is checked the same way: the sort submenu must be absent there.
        withListMenu(harness, "List4", [&](QMenu* menu) {
            listOneHasSort = menu->findChild<QMenu*>(QStringLiteral("SortMenu")) != nullptr;
        });
        QVERIFY(!listOneHasSort);
    }

    // A trip's morning from two cameras, a clip and a note, put in shooting order and renamed.
    void sortByDateTakenRenumbersThePreviewAndTheRunFollows()
    {
        QUORVANE_SKIP_UNDER_WINE("a right-click menu needs an active window, which offscreen "
                                 "under Wine never has");
        FakeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        // This is the same construction as onMayFirst: a zone-less wall-clock time on 1 May 2024.
        const auto taken = [](int hour, int minute = 0) {
            return local_days(2024y / May / 1) + hours(hour) + minutes(minute);
        };
        for (const char16_t* name : {u"DSC_0001.JPG", u"DSC_0002.JPG", u"IMG_0001.JPG",
                                     u"IMG_0002.JPG", u"clip.mp4", u"note.txt"}) {
            // Each file's content is its first four characters, such as "DSC_", "IMG_", "clip" or
            // "note". That lets the checks after the run tell which source file each new name got.
            fileSystem.addFile(folder, name, std::string(name, name + 4));
            // Every file gets the same June modification time, so only the times taken below, or
            // note.txt's later modification, can order them.
            fileSystem.setModified(pathOf(name), sys_days(2024y / June / 1));
        }
        // note.txt has no time taken, so its modification time places it.
        for (const auto& [name, at] :
             std::map<std::u16string, WallClockTime>{{u"DSC_0001.JPG", taken(10)},
                                                     {u"DSC_0002.JPG", taken(12)},
                                                     {u"IMG_0001.JPG", taken(11)},
                                                     {u"IMG_0002.JPG", taken(9)},
                                                     {u"clip.mp4", taken(11, 30)}})
            harness.photoDates.setTaken(pathOf(name), at);
        // With TZ=UTC this reads as 10:30, between DSC_0001 at 10:00 and IMG_0001 at 11:00.
        fileSystem.setModified(pathOf(u"note.txt"),
                               sys_days(2024y / May / 1) + hours(10) + minutes(30));
        harness.choose(folder);
        harness.click("Command4");
        // Typing "trip" into Text2 sets the base of the new names. The numbers and the original
        // extensions follow it.
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("trip"));
        chooseFromMenu(harness, "SortByDateTaken");
        // Traced order: IMG_0002 at 9:00 becomes trip1, DSC_0001 at 10:00 trip2, note at 10:30
        // trip3, IMG_0001 at 11:00 trip4, clip at 11:30 trip5, and DSC_0002 at 12:00 trip6. Each
        // file keeps its own extension.
        QCOMPARE(harness.entries("List1"), (QStringList{"trip1.JPG", "trip2.JPG", "trip3.txt",
                                                        "trip4.JPG", "trip5.mp4", "trip6.JPG"}));

        // Command3 carries out the renames shown in 列表2.
        harness.click("Command3");
        QCOMPARE(fileSystem.content(pathOf(u"trip1.JPG")), std::string("IMG_"));
        QCOMPARE(fileSystem.content(pathOf(u"trip2.JPG")), std::string("DSC_"));
        QCOMPARE(fileSystem.content(pathOf(u"trip3.txt")), std::string("note"));
        QCOMPARE(fileSystem.content(pathOf(u"trip5.mp4")), std::string("clip"));
        QCOMPARE(fileSystem.content(pathOf(u"trip6.JPG")), std::string("DSC_"));
        // The six chosen entries are still chosen after the run.
        QCOMPARE(harness.window.state().ChosenList.size(), std::size_t(6));
    }

#ifndef Q_OS_WIN
    // The same morning as real files, their dates read by the program's own reader.
    void photosOnDiskAreNumberedInShootingOrder_data()
    {
        // `digits` is set in the 编号格式 dialog. `names` is the 列表2 preview expected for that
        // setting, with the numbers padded to that width.
        QTest::addColumn<int>("digits");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("default numbers") << 1 << QStringList{"trip1.JPG", "trip2.JPG", "trip3.txt",
                                                             "trip4.JPG", "trip5.mp4", "trip6.JPG"};
        QTest::newRow("three digits")
            << 3 << QStringList{"trip001.JPG", "trip002.JPG", "trip003.txt",
                                "trip004.JPG", "trip005.mp4", "trip006.JPG"};
    }

    void photosOnDiskAreNumberedInShootingOrder()
    {
        QFETCH(int, digits);
        QFETCH(QStringList, names);
        // TempFolder is a real folder on disk, so NativeFileSystem and ExifPhotoDates read real
        // bytes here rather than fakes.
        TempFolder work;
        // Each photo is a JPEG whose EXIF DateTimeOriginal is `taken`. The four photos carry
        // different dates, so their contents differ and can be told apart after renaming.
        const auto photo = [&work](const char16_t* name, const char* taken) {
            photos::CameraExif exif;
            exif.dateTimeOriginal = taken;
            exif.makerNoteSize = 2000;
            work.write(name, photos::Jpeg(photos::CameraTiff(exif)));
        };
        photo(u"DSC_0001.JPG", "2024:05:01 10:00:00");
        photo(u"DSC_0002.JPG", "2024:05:01 12:00:00");
        photo(u"IMG_0001.JPG", "2024:05:01 11:00:00");
        photo(u"IMG_0002.JPG", "2024:05:01 09:00:00");
        // 2024-05-01 11:30 UTC in seconds since 1904.
        const std::uint64_t clipMade = 3797407800;
        // The movie file carries clipMade as its creation time, counted from 1904.
        work.write(u"clip.mp4", photos::Movie(clipMade));
        work.write(u"note.txt", "note");
        // UTIME_OMIT leaves the access time as it is. Only the modification time is set.
        const timespec noteModified[2] = {{0, UTIME_OMIT}, {1714559400, 0}}; // 10:30 UTC
        // utimensat returns 0 on success. A nonzero result would leave note.txt's time unset and
        // its place in the order wrong.
        QCOMPARE(::utimensat(AT_FDCWD, work.pathOf(u"note.txt").c_str(), noteModified, 0), 0);
        // This snapshot of every file's bytes, keyed by the original name, is taken before
        // anything is renamed so the run can be checked against it.
        std::map<std::u16string, std::string> contents = work.files();

        NativeFileSystem fileSystem;
        ExifPhotoDates dates;
        WindowHarness harness(fileSystem, true, &dates);
        harness.choose(work.text());
        harness.click("Command4");
        chooseFromMenu(harness, "SortByDateTaken");
        // The answer is registered before the menu choice that opens the dialog. It sets only the
        // digit count and keeps the default numbering kind.
        whenNumberFormatShows(
            [digits](QDialog* dialog) {
                dialog->findChild<QSpinBox*>(QStringLiteral("NumberDigits"))->setValue(digits);
            },
            true);
        chooseFromMenu(harness, "NumberFormatAction");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("trip"));
        QCOMPARE(harness.entries("List1"), names);
        harness.click("Command3");

        const std::map<std::u16string, std::string> after = work.files();
        // This is the expected order by time taken: 09:00, 10:00, note at 10:30, 11:00, clip at
        // 11:30, 12:00.
        const char16_t* shootingOrder[] = {u"IMG_0002.JPG", u"DSC_0001.JPG", u"note.txt",
                                           u"IMG_0001.JPG", u"clip.mp4",     u"DSC_0002.JPG"};
        // Exactly six files must remain, so no file was lost and none was created.
        QCOMPARE(after.size(), std::size_t(6));
        for (int i = 0; i < names.size(); ++i) {
            const auto renamed = after.find(names[i].toStdU16String());
            QVERIFY2(renamed != after.end(), qPrintable(names[i]));
            // The bytes under each new name must equal the original bytes of the file in that
            // place in the shooting order.
            QVERIFY2(renamed->second == contents[shootingOrder[i]], qPrintable(names[i]));
        }
    }
#endif

    void reverseAndNameFollowTheFilesNotThePreview()
    {
        QUORVANE_SKIP_UNDER_WINE("a right-click menu needs an active window, which offscreen "
                                 "under Wine never has");
        FakeFileSystem fileSystem;
        // No file here has a time taken, so only reversing and sorting by name move them.
        for (const char16_t* name : {u"b.jpg", u"a.png", u"c.gif"})
            fileSystem.addFile(folder, name);
        WindowHarness harness(fileSystem);
        harness.choose(folder);
        harness.click("Command4");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("x"));
        chooseFromMenu(harness, "SortReversed");
        // Reversing gives c.gif, b.jpg, a.png. They are numbered x1 to x3 and each keeps its own
        // extension.
        QCOMPARE(harness.entries("List1"), (QStringList{"x1.gif", "x2.jpg", "x3.png"}));
        chooseFromMenu(harness, "SortByName");
        // Sorting by name uses the files' own names a, b and c, not the x-names shown in the
        // preview.
        QCOMPARE(harness.entries("List1"), (QStringList{"x1.png", "x2.jpg", "x3.gif"}));
    }

    void numberFormatShowsItsExampleAndRenumbersOnOk()
    {
        QUORVANE_SKIP_UNDER_WINE("a right-click menu needs an active window, which offscreen "
                                 "under Wine never has");
        FakeFileSystem fileSystem;
        for (const char16_t* name : {u"a.jpg", u"b.jpg"})
            fileSystem.addFile(folder, name);
        WindowHarness harness(fileSystem);
        harness.choose(folder);
        harness.click("Command4");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("trip"));

        QString title;
        QStringList examples;
        whenNumberFormatShows(
            [&](QDialog* dialog) {
                title = dialog->windowTitle();
                examples << exampleOf(dialog);
                // Setting 3 digits pads the example to trip001.jpg. Each example is read right
                // after its change, so the label updates while the dialog is still open.
                dialog->findChild<QSpinBox*>(QStringLiteral("NumberDigits"))->setValue(3);
                examples << exampleOf(dialog);
                // A start of 0 makes the first file trip000. The example always shows the first
                // file, a.jpg.
                dialog->findChild<QSpinBox*>(QStringLiteral("NumberStart"))->setValue(0);
                examples << exampleOf(dialog);
            },
            true);
        chooseFromMenu(harness, "NumberFormatAction");
        QCOMPARE(title, QStringLiteral("编号格式"));
        QCOMPARE(examples,
                 (QStringList{"示例：trip1.jpg", "示例：trip001.jpg", "示例：trip000.jpg"}));
        // After OK, both files are renumbered from 0 with three digits.
        QCOMPARE(harness.entries("List1"), (QStringList{"trip000.jpg", "trip001.jpg"}));

        // Cancel keeps the format; the dialog opens on the one in use.
        int digitsShown = 0;
        whenNumberFormatShows(
            [&](QDialog* dialog) {
                // The digit count is read before it is changed, to see what the dialog opens with.
                digitsShown = dialog->findChild<QSpinBox*>(QStringLiteral("NumberDigits"))->value();
                dialog->findChild<QSpinBox*>(QStringLiteral("NumberDigits"))->setValue(5);
            },
            false);
        chooseFromMenu(harness, "NumberFormatAction");
        // The dialog opened on 3 digits, the format accepted earlier. The 5 typed before Cancel
        // changed no name.
        QCOMPARE(digitsShown, 3);
        QCOMPARE(harness.entries("List1"), (QStringList{"trip000.jpg", "trip001.jpg"}));
    }

    // A trip on two clocks: here is Shanghai, the phone was in Seoul. The files of one shot
    // keep together and, once 同名文件共用编号 is checked, one number.
    void aShotsFilesShareOneNumberAndSayWhatPlacedThem()
    {
        QUORVANE_SKIP_UNDER_WINE("a right-click menu needs an active window, which offscreen "
                                 "under Wine never has");
        FakeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        // zone is the computer's own offset, UTC+8. Times given without a zone are read on this
        // clock.
        harness.photoDates.zone = hours(8);
        for (const char16_t* name :
             {u"P1.CR2", u"P1.JPG", u"P2.AAE", u"P2.HEIC", u"P2.MOV", u"V3.mp4", u"zz.txt"}) {
            // Contents are the first six characters of each name, so P2.HEIC's content is
            // "P2.HEI".
            fileSystem.addFile(folder, name, std::string(name, name + 6));
            fileSystem.setModified(pathOf(name), sys_days(2024y / June / 1));
        }
        harness.photoDates.setTaken(pathOf(u"P1.CR2"), onMayFirst(16));
        harness.photoDates.setTaken(pathOf(u"P1.JPG"), onMayFirst(16));
        // P2.HEIC was taken at 17:30 on a UTC+9 clock, which is 08:30 UTC and 16:30 in Shanghai.
        harness.photoDates.setTaken(pathOf(u"P2.HEIC"), onMayFirst(17, 30), hours(9));
        harness.photoDates.setTaken(pathOf(u"V3.mp4"), onMayFirst(16, 10));
        // 02:00 UTC: 10:00 on Shanghai's clock, before every photo.
        fileSystem.setModified(pathOf(u"zz.txt"), sys_days(2024y / May / 1) + hours(2));
        harness.choose(folder);
        harness.click("Command4");
        chooseFromMenu(harness, "SortByDateTaken");
        // Traced: zz.txt at 10:00, P1 at 16:00, V3 at 16:10, then P2 at 16:30 Shanghai time.
        // P2.AAE and P2.MOV have no times of their own, yet they stay together with P2.HEIC.
        QCOMPARE(harness.entries("List1"), (QStringList{"zz.txt", "P1.CR2", "P1.JPG", "V3.mp4",
                                                        "P2.AAE", "P2.HEIC", "P2.MOV"}));

        const auto tipOf = [&harness](int row) {
            return listTwoTip(harness, row);
        };
        // A file placed by its modification time says 修改于. A file with a time taken says 拍摄于.
        QVERIFY2(tipOf(0).endsWith(QStringLiteral("\n修改于 2024-05-01 10:00:00")),
                 qPrintable(tipOf(0)));
        QVERIFY2(tipOf(1).endsWith(QStringLiteral("\n拍摄于 2024-05-01 16:00:00")),
                 qPrintable(tipOf(1)));
        // The edit has no time of its own: its photo's places it.
        QVERIFY2(tipOf(4).endsWith(QStringLiteral("\n拍摄于 2024-05-01 17:30:00 (UTC+09:00)")),
                 qPrintable(tipOf(4)));

        QStringList afterNumberFormat;
        bool checkable = false;
        bool checked = true;
        withListMenu(harness, "List1", [&](QMenu* menu) {
            // The action must exist before its check state is read below.
            QAction* shared = menu->findChild<QAction*>(QStringLiteral("ShareShotNumbers"));
            QVERIFY(shared != nullptr);
            const QList<QAction*> actions = menu->actions();
            const auto numberFormat =
                actions.indexOf(menu->findChild<QAction*>(QStringLiteral("NumberFormatAction")));
            // This collects the texts of every action from NumberFormatAction to the end of the
            // menu, so both the items and their order are compared.
            for (auto i = numberFormat; i < actions.size(); ++i)
                afterNumberFormat << actions[i]->text();
            checkable = shared->isCheckable();
            checked = shared->isChecked();
        });
        QCOMPARE(afterNumberFormat, (QStringList{"编号格式…", "同名文件共用编号", "校正设备时间…",
                                                 "对齐所选两项的时间"}));
        QVERIFY(checkable);
        QVERIFY(!checked); // off until the user checks it

        QTest::keyClicks(harness.box("Text2"), QStringLiteral("day"));
        // Before sharing is checked, every file gets its own number, even where files share a
        // stem.
        QCOMPARE(harness.entries("List1"),
                 (QStringList{"day1.txt", "day2.CR2", "day3.JPG", "day4.mp4", "day5.AAE",
                              "day6.HEIC", "day7.MOV"}));
        // Choosing the checkable action checks it. Files sharing a stem then share one number:
        // P1's two files get 2, V3 gets 3, and P2's three files get 4. The count steps once per
        // shot.
        chooseFromMenu(harness, "ShareShotNumbers");
        QCOMPARE(harness.entries("List1"),
                 (QStringList{"day1.txt", "day2.CR2", "day2.JPG", "day3.mp4", "day4.AAE",
                              "day4.HEIC", "day4.MOV"}));
        // The tooltip opens with the old name, an arrow and the new name.
        QVERIFY2(tipOf(2).startsWith(QStringLiteral("P1.JPG → day2.JPG")), qPrintable(tipOf(2)));

        harness.click("Command3");
        // Each new name must hold the content of the file it came from.
        for (const auto& [renamed, content] :
             std::map<std::u16string, std::string>{{u"day2.CR2", "P1.CR2"},
                                                   {u"day2.JPG", "P1.JPG"},
                                                   {u"day3.mp4", "V3.mp4"},
                                                   {u"day4.AAE", "P2.AAE"},
                                                   {u"day4.HEIC", "P2.HEI"},
                                                   {u"day4.MOV", "P2.MOV"}})
            QCOMPARE(fileSystem.content(pathOf(renamed)), content);
        // The names the tooltips were kept by are gone, and so are the lines.
        QVERIFY(!tipOf(0).contains(QStringLiteral("于 2024")));
        withListMenu(harness, "List1", [&](QMenu* menu) {
            checked = menu->findChild<QAction*>(QStringLiteral("ShareShotNumbers"))->isChecked();
        });
        QVERIFY(checked); // as long as the window lasts
    }

    // The stamps as Qt's date format letters write them, on the clock where the photo was taken.
    void stampsAreWrittenInQtsLettersOnTheCameraClock_data()
    {
        // `format` uses Qt's date-format letters. `stamp` is the text expected for 17:30:05.250 on
        // 1 May 2024.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("the default") << "yyyyMMdd_HHmmss"
                                     << "20240501_173005";
        QTest::newRow("dashes and dots") << "yyyy-MM-dd HH.mm.ss"
                                         << "2024-05-01 17.30.05";
        QTest::newRow("the date alone") << "yyyyMMdd"
                                        << "20240501";
        QTest::newRow("Chinese words") << "yyyy年MM月dd日_HH时mm分ss秒"
                                       << "2024年05月01日_17时30分05秒";
        QTest::newRow("names in English, a 12-hour clock") << "ddd d MMM h.mm ap"
                                                           << "Wed 1 May 5.30 pm";
        // Quoted text such as 'IMG' is copied as it stands, and zzz writes the 250 milliseconds.
        QTest::newRow("quoted words and milliseconds") << "'IMG'_HHmmss.zzz"
                                                       << "IMG_173005.250";
    }

    void stampsAreWrittenInQtsLettersOnTheCameraClock()
    {
        QFETCH(QString, format);
        QFETCH(QString, stamp);
        FileStamp seoul;
        // The stamp is marked as known and as taken, rather than read from a modification time.
        seoul.known = seoul.taken = true;
        seoul.wallClock =
            local_days(2024y / May / 1) + hours(17) + minutes(30) + seconds(5) + milliseconds(250);
        seoul.zone = hours(9);
        // The wall clock is written as it stands. The +09:00 zone does not shift 17:30 to any
        // other clock.
        QCOMPARE(WriteStamp(seoul, format), stamp);
        seoul.zone.reset(); // a camera's clock without a zone reads the same
        QCOMPARE(WriteStamp(seoul, format), stamp);
    }

    void aWallClockInASummerTimeGapIsWrittenAsRead()
    {
        // Here, 02:30 on 31 March 2024 never showed: the clocks went from 02:00 to 03:00. A
        // camera on another clock may still have written it.
        const QByteArray zone = qgetenv("TZ");
        // In this POSIX rule the clock is UTC+1 and moves to summer time on the last Sunday of
        // March. On that day, 31 March 2024, local times from 02:00 to 03:00 do not exist.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        ::tzset();
        FileStamp taken;
        taken.known = true;
        taken.wallClock = local_days(2024y / March / 31) + hours(2) + minutes(30);
        const QString written = WriteStamp(taken, QStringLiteral("yyyyMMdd_HHmmss"));
        // TZ is restored before the comparison. A failing QCOMPARE returns at once and would
        // otherwise leave this zone set for every later case.
        qputenv("TZ", zone);
        ::tzset();
        // The time is written as 02:30, as the camera recorded it, not moved forward past the gap.
        QCOMPARE(written, QStringLiteral("20240331_023000"));
    }

    void aStampThatCannotStandInANameSaysWhy_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("windowsNames");
        QTest::addColumn<QString>("problem");
        // An empty `problem` means the stamp can stand in a file name.
        QTest::newRow("fine") << "2024-05-01 17.30" << true << "";
        QTest::newRow("a slash anywhere")
            << "2024/05/01" << false << "时间格式含有文件名中不允许的字符：/";
        // A colon is refused only when Windows' naming rules apply.
        QTest::newRow("a colon on POSIX") << "17:30" << false << "";
        // Each refused character is listed once, in the order it appears. The space and the "a"
        // are allowed, so they are not listed.
        QTest::newRow("a colon where Windows' rules hold")
            << "17:30 <a>?" << true << "时间格式含有文件名中不允许的字符：:<>?";
        QTest::newRow("nothing") << "" << false << "按此时间格式得到的文字为空";
    }

    void aStampThatCannotStandInANameSaysWhy()
    {
        QFETCH(QString, stamp);
        QFETCH(bool, windowsNames);
        QFETCH(QString, problem);
        QCOMPARE(StampProblem(stamp, windowsNames), problem);
    }

    // 编号格式 → 按拍摄时间 on a trip (here is Shanghai, the phone was in Seoul): the names are
    // the times taken, read once, and the run gives them.
    void namesFromTheTimeTaken()
    {
        QUORVANE_SKIP_UNDER_WINE("a right-click menu needs an active window, which offscreen "
                                 "under Wine never has");
        FakeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        harness.photoDates.zone = hours(8);
        for (const char16_t* name : {u"P1.CR2", u"P1.JPG", u"P2.HEIC", u"V3.mp4"})
            fileSystem.addFile(folder, name, std::string(name, name + 6));
        harness.photoDates.setTaken(pathOf(u"P1.CR2"), onMayFirst(16));
        harness.photoDates.setTaken(pathOf(u"P1.JPG"), onMayFirst(16));
        harness.photoDates.setTaken(pathOf(u"P2.HEIC"), onMayFirst(17, 30), hours(9));
        harness.photoDates.setTaken(pathOf(u"V3.mp4"), onMayFirst(16, 10));
        harness.choose(folder);
        harness.click("Command4");
        // "day_" is the base. By time taken, the stamp follows it directly, as in
        // day_20240501_160000.CR2.
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("day_"));

        QStringList kinds;
        QStringList choices;
        QString chosenFormat;
        QStringList examples;
        QStringList enabled;
        QStringList okEnabled;
        whenNumberFormatShows(
            [&](QDialog* dialog) {
                auto* bySequence = dialog->findChild<QRadioButton*>("NumberBySequence");
                auto* byTime = dialog->findChild<QRadioButton*>("NumberByTimeTaken");
                auto* timeFormat = dialog->findChild<QComboBox*>("TimeFormat");
                auto* ok = dialog->findChild<QPushButton*>("NumberFormatOk");
                // All four controls must exist before they are used. A failed QVERIFY returns from
                // the lambda, and the OK click still follows.
                QVERIFY(bySequence && byTime && timeFormat && ok);
                kinds << bySequence->text() << byTime->text();
                QVERIFY(bySequence->isChecked());
                QVERIFY(timeFormat->isEditable());
                for (int i = 0; i < timeFormat->count(); ++i)
                    choices << timeFormat->itemText(i);
                chosenFormat = timeFormat->currentText();
                // Each look records the example, a two-character enabled string, and OK's state.
                // The enabled string gives the time-format box first and the digit box second, so
                // "01" means only digits can be edited.
                const auto look = [&] {
                    examples << exampleOf(dialog);
                    enabled << QStringLiteral("%1%2")
                                   .arg(timeFormat->isEnabled())
                                   .arg(dialog->findChild<QSpinBox*>("NumberDigits")->isEnabled());
                    okEnabled << QString::number(ok->isEnabled());
                };
                look();
                byTime->setChecked(true);
                look();
                // A slash cannot stand in a file name, so the example shows the problem instead
                // and OK is disabled.
                timeFormat->setCurrentText(QStringLiteral("yyyy/MM"));
                look();
                // An empty format gives empty text, which is also a problem and also disables OK.
                timeFormat->setCurrentText(QString());
                look();
                // Going back to the first listed format brings back a valid example and enables
                // OK, so the dialog closes on this format.
                timeFormat->setCurrentIndex(0);
                look();
            },
            true);
        chooseFromMenu(harness, "NumberFormatAction");
        QCOMPARE(kinds, (QStringList{"按序号", "按拍摄时间"}));
        QCOMPARE(choices, (QStringList{"yyyyMMdd_HHmmss", "yyyy-MM-dd HH.mm.ss", "yyyyMMdd",
                                       "yyyy年MM月dd日_HH时mm分ss秒"}));
        QCOMPARE(chosenFormat, QStringLiteral("yyyyMMdd_HHmmss"));
        QCOMPARE(examples,
                 (QStringList{"示例：day_1.CR2", "示例：day_20240501_160000.CR2",
                              "时间格式含有文件名中不允许的字符：/", "按此时间格式得到的文字为空",
                              "示例：day_20240501_160000.CR2"}));
        // Sequence numbering enables only the digit box. Time-taken numbering enables only the
        // time format.
        QCOMPARE(enabled, (QStringList{"01", "10", "10", "10", "10"}));
        QCOMPARE(okEnabled, (QStringList{"1", "1", "0", "0", "1"}));

        // A shot's files share its stamp, whatever 同名文件共用编号 says.
        const QStringList stamped{"day_20240501_160000.CR2", "day_20240501_160000.JPG",
                                  "day_20240501_173000.HEIC", "day_20240501_161000.mp4"};
        // The rows keep their order and only the names change. P2.HEIC's stamp is 17:30 on its own
        // UTC+9 clock, not the Shanghai time of 16:30.
        QCOMPARE(harness.entries("List1"), stamped);
        // The read count is saved here so the key presses below can be shown to trigger no reads.
        const std::size_t reads = harness.photoDates.reads;
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("x"));
        QTest::keyClick(harness.box("Text2"), Qt::Key_Backspace);
        QCOMPARE(harness.entries("List1"), stamped);
        QCOMPARE(harness.photoDates.reads, reads); // no file is read on a key

        harness.click("Command3");
        QCOMPARE(fileSystem.content(pathOf(u"day_20240501_160000.CR2")), std::string("P1.CR2"));
        QCOMPARE(fileSystem.content(pathOf(u"day_20240501_160000.JPG")), std::string("P1.JPG"));
        QCOMPARE(fileSystem.content(pathOf(u"day_20240501_173000.HEIC")), std::string("P2.HEI"));
        QCOMPARE(fileSystem.content(pathOf(u"day_20240501_161000.mp4")), std::string("V3.mp4"));

        // The renamed files keep their times, unread: typing again stamps them in the order
        // the folder now lists them.
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("x"));
        QTest::keyClick(harness.box("Text2"), Qt::Key_Backspace);
        QCOMPARE(harness.photoDates.reads, reads);
        // After the run, the folder lists the files by their new names, so the 161000 file now
        // comes before the 173000 one.
        QCOMPARE(harness.entries("List1"),
                 (QStringList{"day_20240501_160000.CR2", "day_20240501_160000.JPG",
                              "day_20240501_161000.mp4", "day_20240501_173000.HEIC"}));
    }

    // A Shanghai user in Tokyo: a phone that writes +09:00, a camera on Shanghai's clock that
    // runs 3 min 20 s fast. Two shots of one moment set the camera right; the names, written in
    // Tokyo's zone, follow the timeline.
    void aDevicesClockIsSetRightAndTheNamesFollowTheTimeline()
    {
        QUORVANE_SKIP_UNDER_WINE("a right-click menu needs an active window, which offscreen "
                                 "under Wine never has");
        FakeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        // The computer is on UTC+8, so the camera's zone-less times are read on that clock.
        harness.photoDates.zone = hours(8);
        const struct {
            const char16_t* name;
            WallClockTime taken;
            std::optional<ZoneOffset> zone;
            const char16_t* device;
        } shots[] = {
            {u"P1.HEIC", onMayFirst(12, 0), hours(9), u"Apple iPhone 15"},
            {u"P2.HEIC", onMayFirst(12, 2), hours(9), u"Apple iPhone 15"},
            {u"C1.JPG", onMayFirst(11, 3) + seconds(20), std::nullopt, u"NIKON Z 6_2"},
            {u"C2.JPG", onMayFirst(11, 4) + seconds(20), std::nullopt, u"NIKON Z 6_2"},
        };
        for (const auto& shot : shots) {
            fileSystem.addFile(folder, shot.name,
                               QString::fromStdU16String(shot.name).toStdString());
            harness.photoDates.setTaken(pathOf(shot.name), shot.taken, shot.zone);
            harness.photoDates.devices[pathOf(shot.name)] = shot.device;
        }
        harness.choose(folder);
        harness.click("Command4");
        chooseFromMenu(harness, "SortByDateTaken");
        // The phone's 12:00 at +9 is 11:00 in Shanghai, so P1 at 11:00 and P2 at 11:02 come before
        // C1 at 11:03:20 and C2 at 11:04:20.
        QCOMPARE(harness.entries("List1"), (QStringList{"P1.HEIC", "P2.HEIC", "C1.JPG", "C2.JPG"}));

        // One entry alone aligns nothing; C1, then P1 with Ctrl: P1 is the reference.
        auto* view = harness.view("List1");
        // Clicking at a row's center, with modifiers, selects rows the way a user would.
        const auto click = [view](int row, Qt::KeyboardModifiers keys) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, keys,
                              view->visualRect(view->model()->index(row, 0)).center());
        };
        click(2, Qt::NoModifier);
        bool enabled = true;
        withListMenu(harness, "List1", [&](QMenu* menu) {
            enabled = menu->findChild<QAction*>(QStringLiteral("AlignSelectedTimes"))->isEnabled();
        });
        QVERIFY(!enabled);
        // Ctrl-clicking adds P1 to the selection, which now holds two rows.
        click(0, Qt::ControlModifier);
        chooseFromMenu(harness, "AlignSelectedTimes");
        // C1 reads 11:03:20 and the reference reads 11:00:00, so the camera is corrected by
        // -0:03:20. The message names the corrected device.
        QCOMPARE(TipText(QToolTip::text()), QStringLiteral("已将 NIKON Z 6_2 的时间校正 -0:03:20"));
        // Corrected, C1 reads 11:00 and C2 11:01. C1 is placed before P1, which is also 11:00, and
        // C2 falls between the two phone shots.
        QCOMPARE(harness.entries("List1"), (QStringList{"C1.JPG", "P1.HEIC", "C2.JPG", "P2.HEIC"}));
        const QString tip = listTwoTip(harness, 0);
        QVERIFY2(tip.endsWith(QStringLiteral("\n拍摄于 2024-05-01 11:00:00 已校正 -0:03:20")),
                 qPrintable(tip));

        // The dialog lists each device with its files, times and correction.
        QStringList rows;
        whenDialogShows(
            QStringLiteral("DeviceClocks"),
            [&rows](QDialog* dialog) {
                auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("DeviceTable"));
                for (int row = 0; row < table->rowCount(); ++row) {
                    QStringList cells;
                    for (int column = 0; column < table->columnCount(); ++column)
                        cells << table->item(row, column)->text();
                    // Cells are joined with "|" so each table row compares as one string.
                    rows << cells.join(QLatin1Char('|'));
                }
            },
            true);
        chooseFromMenu(harness, "CorrectDeviceClocks");
        // Each row gives the device, its file count, its first and last times as the device
        // recorded them, and its correction. The phone needs none.
        QCOMPARE(rows, (QStringList{
                           "NIKON Z 6_2|2|2024-05-01 11:03:20|2024-05-01 11:04:20|-0:03:20",
                           "Apple iPhone 15|2|2024-05-01 12:00:00|2024-05-01 12:02:00|+0:00:00"}));

        // Where taken, the names would not follow the timeline: the dialog says so, and names
        // Tokyo's zone.
        QString warning;
        QStringList zones;
        whenNumberFormatShows(
            [&](QDialog* dialog) {
                dialog->findChild<QRadioButton*>("NumberByTimeTaken")->setChecked(true);
                warning = dialog->findChild<QLabel*>("StampOrderWarning")->text();
                auto* zone = dialog->findChild<QComboBox*>("StampZone");
                for (int i = 0; i < zone->count(); ++i)
                    zones << zone->itemText(i);
                // One zone is chosen for every stamp, and it is Tokyo's UTC+09:00 from the list.
                dialog->findChild<QRadioButton*>("StampClockOneZone")->setChecked(true);
                zone->setCurrentIndex(zone->findText(QStringLiteral("UTC+09:00")));
            },
            true);
        chooseFromMenu(harness, "NumberFormatAction");
        QCOMPARE(warning,
                 QStringLiteral("有 1 个文件名的先后与拍摄先后不同：可选“统一时区” UTC+09:00"));
        // The computer's own zone is listed first and marked 本机, then the zone found in the files.
        QCOMPARE(zones, (QStringList{"UTC+08:00 (本机)", "UTC+09:00"}));
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("trip_"));
        harness.click("Command3");
        for (const auto& [renamed, content] :
             std::map<std::u16string, std::string>{{u"trip_20240501_120000.JPG", "C1.JPG"},
                                                   {u"trip_20240501_120000-2.HEIC", "P1.HEIC"},
                                                   {u"trip_20240501_120100.JPG", "C2.JPG"},
                                                   {u"trip_20240501_120200.HEIC", "P2.HEIC"}})
            QCOMPARE(fileSystem.content(pathOf(renamed)), content);
    }

    // A phone folder copied to the computer: where the metadata tells no time, the name does.
    void timesFromNamesWhereTheMetadataHasNone()
    {
        QUORVANE_SKIP_UNDER_WINE("a right-click menu needs an active window, which offscreen "
                                 "under Wine never has");
        FakeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        harness.photoDates.zone = hours(8); // Shanghai
        const char16_t* const names[] = {u"IMG_20240601_094000.jpg", u"IMG_20240601_090000.jpg",
                                         u"Screenshot_20240601-092000.png",
                                         u"VID_20240601_093000.mp4", u"mmexport1717204200000.jpg"};
        for (const char16_t* name : names) {
            fileSystem.addFile(folder, name, QString::fromStdU16String(name).toStdString());
            // Every file has the same July modification time, so none of them is placed by it.
            fileSystem.setModified(pathOf(name), sys_days(2024y / July / 21) + hours(3));
        }
        const local_days june1{2024y / June / 1};
        // Only these two files have metadata times. The other three get theirs from their names.
        harness.photoDates.setTaken(pathOf(u"IMG_20240601_090000.jpg"), june1 + hours(9), hours(8));
        harness.photoDates.setTaken(pathOf(u"VID_20240601_093000.mp4"),
                                    june1 + hours(9) + minutes(30));
        harness.choose(folder);
        harness.click("Command4");
        chooseFromMenu(harness, "SortByDateTaken");
        // The order follows the times in the names and the metadata: 09:00, the 09:10 that row 1's
        // tooltip reports, then 09:20, 09:30 and 09:40.
        QCOMPARE(harness.entries("List1"),
                 (QStringList{"IMG_20240601_090000.jpg", "mmexport1717204200000.jpg",
                              "Screenshot_20240601-092000.png", "VID_20240601_093000.mp4",
                              "IMG_20240601_094000.jpg"}));
        const auto tipOf = [&harness](int row) {
            return listTwoTip(harness, row);
        };
        QVERIFY2(tipOf(0).endsWith(QStringLiteral("\n拍摄于 2024-06-01 09:00:00 (UTC+08:00)")),
                 qPrintable(tipOf(0)));
        // A time found in the name is marked 取自文件名 in the tooltip.
        QVERIFY2(tipOf(1).endsWith(QStringLiteral("\n拍摄于 2024-06-01 09:10:00 (取自文件名)")),
                 qPrintable(tipOf(1)));

        whenNumberFormatShows(
            [](QDialog* dialog) {
                // Only the kind changes, so the default yyyyMMdd_HHmmss format writes the stamps.
                dialog->findChild<QRadioButton*>("NumberByTimeTaken")->setChecked(true);
            },
            true);
        chooseFromMenu(harness, "NumberFormatAction");
        harness.box("Text2")->setText(QStringLiteral("六一_")); // keyClicks types ASCII only
        harness.click("Command3");
        for (const auto& [renamed, content] : std::map<std::u16string, std::string>{
                 {u"六一_20240601_090000.jpg", "IMG_20240601_090000.jpg"},
                 {u"六一_20240601_091000.jpg", "mmexport1717204200000.jpg"},
                 {u"六一_20240601_092000.png", "Screenshot_20240601-092000.png"},
                 {u"六一_20240601_093000.mp4", "VID_20240601_093000.mp4"},
                 {u"六一_20240601_094000.jpg", "IMG_20240601_094000.jpg"}})
            QCOMPARE(fileSystem.content(pathOf(renamed)), content);
    }

    // Reading the times of many files shows its progress; 停止 keeps the numbers by sequence.
    void stoppingTheTimesKeepsNumbersBySequence()
    {
        QUORVANE_SKIP_UNDER_WINE("a right-click menu needs an active window, which offscreen "
                                 "under Wine never has");
        // Each file takes 10 ms on the window's clock to read.
        struct SlowDates final : PhotoDates {
            // SlowDates delegates every answer to the fake. Only timeTaken adds a cost.
            FakePhotoDates dates;
            ManualClock* clock = nullptr;
            std::optional<TimeTaken> timeTaken(const std::u16string& path) override
            {
                // Each read advances the harness's manual clock by 10 ms, so 300 reads take 3 s on
                // that clock while costing no real time.
                clock->advance(milliseconds(10));
                return dates.timeTaken(path);
            }
            WallClockTime onLocalWallClock(FileTime moment) override
            {
                return dates.onLocalWallClock(moment);
            }
            Moment onComputerClock(WallClockTime wallClock) override
            {
                return dates.onComputerClock(wallClock);
            }
        } slow;
        FakeFileSystem fileSystem;
        for (int i = 0; i < 300; ++i) {
            // Each name is "f", then 1 to 30 a's, then a letter from a to j chosen by i / 30, then
            // ".jpg". For example, i = 31 gives "faab.jpg". This makes all 300 names distinct.
            const std::u16string name = u"f" + std::u16string(std::size_t(i % 30 + 1), u'a') +
                                        std::u16string(1, char16_t(u'a' + i / 30)) + u".jpg";
            fileSystem.addFile(folder, name);
            // The minutes rise with i, so each file has its own time taken.
            slow.dates.setTaken(pathOf(name), local_days(2024y / May / 1) + minutes(i));
        }
        WindowHarness harness(fileSystem, true, &slow);
        // The clock belongs to the harness, so it can only be wired in after the harness is built,
        // and it must be set before any timeTaken call.
        slow.clock = &harness.clock;
        harness.choose(folder);
        harness.click("Command4");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("day"));

        // The watch records the progress window when it shows and stops the reading with its
        // button, as the checks on shown and stopped below confirm.
        ProgressWatch watch(ProgressWatch::Stop::Button);
        whenNumberFormatShows(
            [](QDialog* dialog) {
                dialog->findChild<QRadioButton*>("NumberByTimeTaken")->setChecked(true);
            },
            true);
        chooseFromMenu(harness, "NumberFormatAction");
        QCOMPARE(watch.shown, 1);
        QVERIFY(watch.stopped);
        // After the reading is stopped, the numbering kind stays Sequence, even though the dialog
        // was closed with OK on 按拍摄时间.
        QCOMPARE(harness.window.state().Numbering.kind, NumberingKind::Sequence);
        QCOMPARE(harness.entries("List1").first(), QStringLiteral("day1.jpg"));
        QCOMPARE(harness.entries("List1").last(), QStringLiteral("day300.jpg"));
    }

    void dragInsideListTwoMovesTheEntryAndRenumbers()
    {
        FakeFileSystem fileSystem;
        for (const char16_t* name : {u"a.jpg", u"b.png", u"c.gif", u"d.bmp"})
            fileSystem.addFile(folder, name);
        WindowHarness harness(fileSystem);
        harness.choose(folder);
        harness.click("Command4");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("n"));

        // Traced: dropping a.jpg on the lower half of c.gif gives b, c, a, d. The renumbering
        // follows that new order.
        QVERIFY(dragInChosenList(harness, 0, 2, true)); // a.jpg below c.gif
        QCOMPARE(harness.entries("List1"), (QStringList{"n1.png", "n2.gif", "n3.jpg", "n4.bmp"}));
        // Dropping d.bmp on the upper half of row 0 puts it first.
        QVERIFY(dragInChosenList(harness, 3, 0, false)); // d.bmp to the top
        QCOMPARE(harness.entries("List1"), (QStringList{"n1.bmp", "n2.png", "n3.gif", "n4.jpg"}));
        // The drag reorders OldPathList, the files the run will rename, not only the names shown
        // in the preview.
        QCOMPARE(NameOfPath(harness.window.state().OldPathList[0]), std::u16string_view(u"d.bmp"));

        // 列表1 takes no entry of 列表2's, nor 列表2 a drag of 列表1's.
        auto* candidates = harness.get<ListView>("List4");
        // The drag data comes from a row of 列表1 (List4).
        std::unique_ptr<QMimeData> foreign(candidates->rowDragData(0));
        // 列表2 refuses the drop, and the order below is unchanged.
        QVERIFY(!harness.drop("List1", *foreign));
        QCOMPARE(harness.entries("List1"), (QStringList{"n1.bmp", "n2.png", "n3.gif", "n4.jpg"}));
    }
};

// QTEST_MAIN creates the application and runs every test slot. The moc include supplies the code
// for the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(OrderTest)
#include "OrderTest.moc"
