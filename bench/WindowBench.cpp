// The window's costs, offscreen, each to the end of the paint that shows the result:
//   quorvane_window_bench first-paint window|empty   from main to the first paint of Form1, or of
//                                                    an empty QMainWindow
//   quorvane_window_bench lists COUNT [REPEATS]      a keystroke in Text2, in Text3 (修改后缀为)
//                                                    and in Text4 (替换) with COUNT chosen
//                                                    entries (on the wall, and "-thread": the
//                                                    window thread's processor time), and ">>"
//                                                    with COUNT candidates (the same two), "<<"
//                                                    back ("window-move-all-back") and ↑ on an
//                                                    entry near the top ("window-move-up");
//                                                    the keystroke in Text2 again with
//                                                    同名文件共用编号 checked
//                                                    ("window-keystroke-shared") and with
//                                                    编号格式 按拍摄时间
//                                                    ("window-keystroke-time-taken"), and the
//                                                    slowest of keys typed while the plan of
//                                                    the one before is still being made
//                                                    ("window-keystroke-burst"); each
//                                                    keystroke also to the paint that shows
//                                                    the plan's marks ("-marks"); `$` typed
//                                                    after `\s*\(\d+\)` in Text4 (empty
//                                                    Text5), as literal text
//                                                    ("window-keystroke-literal") and with .*
//                                                    on ("window-keystroke-pattern"); then the
//                                                    process's peak resident set in MiB
//                                                    ("window-peak-rss-mib")
// Every figure is printed as "<measure> <count> <milliseconds>", one line each.

#include "FileSets.h"
#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "gui/desktop/QtDesktop.h"
#include "gui/libexif/ExifPhotoDates.h"
#include "gui/window/AppIcon.h"
#include "gui/window/MainWindow.h"
#include "support/FakeDesktop.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace quorvane;
using Clock = std::chrono::steady_clock;

// Notes when a widget gets a paint event.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }

    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the event loop until the watched widget has been painted: the pass that delivered the
// paint returns only once the paint is over.
void waitForPaint(PaintWatch& watch)
{
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The time the calling thread has spent on a processor.
double threadMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The process's peak resident set so far, from the kernel's own count.
double peakResidentMiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1)
            break;
    }
    std::fclose(status);
    return kib / 1024;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int firstPaint(int argc, char** argv, Clock::time_point start, const std::string& kind)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    if (kind != "window") {
        // "labelled" draws one caption, so it pays the font system's start like any window
        // with text; "empty" draws none.
        QMainWindow window;
        if (kind == "labelled")
            window.setCentralWidget(new QLabel(QStringLiteral("执行")));
        PaintWatch watch(&window);
        window.show();
        waitForPaint(watch);
        std::printf("first-paint-%s 0 %.3f\n", kind.c_str(), millisecondsSince(start));
        return 0;
    }
    // As main.cpp builds it.
    QApplication::setWindowIcon(AppIcon());
    NativeFileSystem fileSystem;
    QtDesktop desktop;
    ExifPhotoDates photoDates;
    MainWindow window(desktop, fileSystem, photoDates);
    desktop.setOwner(&window);
    PaintWatch watch(&window);
    window.show();
    waitForPaint(watch);
    std::printf("first-paint-window 0 %.3f\n", millisecondsSince(start));
    return 0;
}

void sendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Chooses an entry of 列表2's right-click menu with the keyboard, as a user would.
void chooseFromListMenu(QAbstractItemView* view, const char* entry)
{
    auto* poll = new QTimer(view);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, entry] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(widget);
            if (menu == nullptr || !menu->isVisible())
                continue;
            poll->stop();
            poll->deleteLater();
            menu->setActiveAction(menu->findChild<QAction*>(QString::fromLatin1(entry)));
            sendKey(menu, Qt::Key_Return, QString());
            return;
        }
    });
    poll->start();
    emit view->customContextMenuRequested(view->viewport()->rect().center());
}

int lists(int argc, char** argv, std::size_t count, int repeats)
{
    QApplication application(argc, argv);
    const std::string folder =
        std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/var/tmp") +
        "/quorvane-window-bench-" + std::to_string(::getpid());
    bench::MakeFileSet(folder, count);

    NativeFileSystem fileSystem;
    FakeDesktop desktop;
    desktop.folders.push_back(TextFromNativeBytes(folder));
    ExifPhotoDates photoDates;
    MainWindow window(desktop, fileSystem, photoDates);
    window.show();
    auto* chosenView = window.findChild<QAbstractItemView*>(QStringLiteral("List1"));
    auto* newName = window.findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* chooseFolder = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* moveAll = window.findChild<QPushButton*>(QStringLiteral("Command4"));
    auto* moveAllBack = window.findChild<QPushButton*>(QStringLiteral("Command7"));
    auto* newSuffix = window.findChild<QLineEdit*>(QStringLiteral("Text3"));
    auto* find = window.findChild<QLineEdit*>(QStringLiteral("Text4"));
    auto* suffixOption = window.findChild<QRadioButton*>(QStringLiteral("Option2"));
    auto* replaceOption = window.findChild<QRadioButton*>(QStringLiteral("Option3"));
    if (chosenView == nullptr || newName == nullptr || chooseFolder == nullptr ||
        moveAll == nullptr || moveAllBack == nullptr || newSuffix == nullptr || find == nullptr ||
        suffixOption == nullptr || replaceOption == nullptr) {
        std::fputs("window bench: a control is missing\n", stderr);
        return 1;
    }
    PaintWatch watch(chosenView->viewport());
    waitForPaint(watch);
    chooseFolder->click();
    QCoreApplication::processEvents();
    if (window.state().CandidateList.size() != count) {
        std::fputs("window bench: the folder did not load\n", stderr);
        return 1;
    }

    std::vector<double> moves;
    std::vector<double> movesBack;
    std::vector<double> moveWorks;
    for (int i = 0; i < repeats; ++i) {
        watch.painted = false;
        const auto start = Clock::now();
        const double workStart = threadMilliseconds();
        moveAll->click();
        waitForPaint(watch);
        moveWorks.push_back(threadMilliseconds() - workStart);
        moves.push_back(millisecondsSince(start));
        watch.painted = false;
        const auto backStart = Clock::now();
        moveAllBack->click();
        waitForPaint(watch);
        movesBack.push_back(millisecondsSince(backStart));
    }
    moveAll->click();
    QCoreApplication::processEvents();

    // ↑ on an entry near the top, the list's view left where it is.
    auto* moveUp = window.findChild<QPushButton*>(QStringLiteral("Command9"));
    chosenView->setCurrentIndex(chosenView->model()->index(5, 0));
    std::vector<double> ups;
    for (int i = 0; i < repeats * 2; ++i) {
        if (chosenView->currentIndex().row() <= 0)
            chosenView->setCurrentIndex(chosenView->model()->index(5, 0));
        QCoreApplication::processEvents();
        watch.painted = false;
        const auto start = Clock::now();
        const Selection before = window.state().ChosenSelection;
        moveUp->click();
        waitForPaint(watch);
        ups.push_back(millisecondsSince(start));
        if (!before || window.state().ChosenSelection != *before - 1) {
            std::fputs("window bench: ↑ did not move the entry\n", stderr);
            return 1;
        }
    }

    // A key and a backspace in turn, each to the paint of the list it changes: the median time
    // on the wall, and the median time the window's thread spent working, which a busy machine
    // stretches far less; then on to the paint that shows the plan's marks.
    bool planShown = false;
    QObject::connect(&window, &MainWindow::planShown, &window, [&planShown] { planShown = true; });
    struct Keystroke {
        double wall;
        double work;
        double marks;
    };
    const auto typeInto = [&](QLineEdit* box, int key, const QString& text) {
        box->setFocus();
        std::vector<double> walls;
        std::vector<double> works;
        std::vector<double> marks;
        for (int i = 0; i < repeats * 4; ++i) {
            const bool typing = i % 2 == 0;
            watch.painted = false;
            planShown = false;
            const auto start = Clock::now();
            const double workStart = threadMilliseconds();
            if (typing)
                sendKey(box, key, text);
            else
                sendKey(box, Qt::Key_Backspace, QString());
            waitForPaint(watch);
            works.push_back(threadMilliseconds() - workStart);
            walls.push_back(millisecondsSince(start));
            // The plan comes from another thread: the loop sleeps until it arrives.
            while (!planShown)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            watch.painted = false;
            chosenView->viewport()->update();
            waitForPaint(watch);
            marks.push_back(millisecondsSince(start));
        }
        return Keystroke{median(walls), median(works), median(marks)};
    };
    const Keystroke prefixKey = typeInto(newName, Qt::Key_T, QStringLiteral("t"));
    if (window.state().ChosenList.size() != count || newName->text() != QString()) {
        std::fputs("window bench: the keystrokes did not reach the preview\n", stderr);
        return 1;
    }
    // Keys typed faster than the plans are made: each stops the plan in hand.
    std::vector<double> burst;
    for (int i = 0; i < repeats * 4; ++i) {
        watch.painted = false;
        const auto start = Clock::now();
        sendKey(newName, Qt::Key_T, QStringLiteral("t"));
        waitForPaint(watch);
        burst.push_back(millisecondsSince(start));
    }
    newName->clear();
    QCoreApplication::processEvents();
    // The same keystroke with the files of a shot sharing one number.
    chooseFromListMenu(chosenView, "ShareShotNumbers");
    QCoreApplication::processEvents();
    if (!window.state().ShareShotNumbers) {
        std::fputs("window bench: 同名文件共用编号 could not be checked\n", stderr);
        return 1;
    }
    const Keystroke sharedKey = typeInto(newName, Qt::Key_T, QStringLiteral("t"));
    chooseFromListMenu(chosenView, "ShareShotNumbers");
    QCoreApplication::processEvents();

    // And with 编号格式 → 按拍摄时间: the times are read once, at 确定, then each key only names.
    auto* answer = new QTimer(&window);
    answer->setInterval(0);
    QObject::connect(answer, &QTimer::timeout, answer, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog->objectName() != QStringLiteral("NumberFormat"))
            return;
        answer->stop();
        dialog->findChild<QRadioButton*>(QStringLiteral("NumberByTimeTaken"))->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("NumberFormatOk"))->click();
    });
    answer->start();
    chooseFromListMenu(chosenView, "NumberFormatAction");
    QCoreApplication::processEvents();
    if (window.state().Numbering.kind != NumberingKind::TimeTaken ||
        window.state().ShareShotNumbers ||
        window.state().StampList.size() != window.state().ChosenList.size()) {
        std::fputs("window bench: 按拍摄时间 could not be chosen\n", stderr);
        return 1;
    }
    const Keystroke timeKey = typeInto(newName, Qt::Key_T, QStringLiteral("t"));
    suffixOption->click();
    QCoreApplication::processEvents();
    const Keystroke suffixKey = typeInto(newSuffix, Qt::Key_B, QStringLiteral("b"));
    replaceOption->click();
    QCoreApplication::processEvents();
    const Keystroke replaceKey = typeInto(find, Qt::Key_Underscore, QStringLiteral("_"));
    // A regular expression beside the literal text of the same length: `\s*\(\d+\)$` → empty,
    // typed to its last character and back.
    find->setText(QStringLiteral("\\s*\\(\\d+\\)"));
    QCoreApplication::processEvents();
    const Keystroke literalKey = typeInto(find, Qt::Key_Dollar, QStringLiteral("$"));
    auto* patternSwitch = find->findChild<QAction*>(QStringLiteral("FindPatternSwitch"));
    if (patternSwitch == nullptr) {
        std::fputs("window bench: no .* switch in Text4\n", stderr);
        return 1;
    }
    patternSwitch->setChecked(true);
    QCoreApplication::processEvents();
    const Keystroke patternKey = typeInto(find, Qt::Key_Dollar, QStringLiteral("$"));
    if (window.state().FindPattern == nullptr || !window.state().FindIsPattern) {
        std::fputs("window bench: the pattern did not compile\n", stderr);
        return 1;
    }
    std::printf("window-move-all %zu %.3f\n", count, median(moves));
    std::printf("window-move-all-back %zu %.3f\n", count, median(movesBack));
    std::printf("window-move-up %zu %.3f\n", count, median(ups));
    std::printf("window-keystroke-burst %zu %.3f\n", count,
                *std::max_element(burst.begin(), burst.end()));
    const std::pair<const char*, Keystroke> keys[] = {
        {"window-keystroke", prefixKey},          {"window-keystroke-shared", sharedKey},
        {"window-keystroke-time-taken", timeKey}, {"window-keystroke-suffix", suffixKey},
        {"window-keystroke-replace", replaceKey}, {"window-keystroke-literal", literalKey},
        {"window-keystroke-pattern", patternKey},
    };
    for (const auto& [measure, keystroke] : keys)
        std::printf("%s %zu %.3f\n", measure, count, keystroke.wall);
    for (const auto& [measure, keystroke] : keys)
        std::printf("%s-marks %zu %.3f\n", measure, count, keystroke.marks);
    std::printf("window-move-all-thread %zu %.3f\n", count, median(moveWorks));
    for (const auto& [measure, keystroke] : keys)
        std::printf("%s-thread %zu %.3f\n", measure, count, keystroke.work);
    std::printf("window-peak-rss-mib %zu %.1f\n", count, peakResidentMiB());
    bench::RemoveFolder(folder);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "first-paint" &&
        (args[1] == "window" || args[1] == "empty" || args[1] == "labelled"))
        return firstPaint(argc, argv, start, args[1]);
    if (args.size() >= 2 && args[0] == "lists") {
        const int repeats = args.size() > 2 ? std::atoi(args[2].c_str()) : 5;
        return lists(argc, argv, std::strtoull(args[1].c_str(), nullptr, 10), repeats);
    }
    std::fputs("usage: quorvane_window_bench first-paint window|empty|labelled\n"
               "       quorvane_window_bench lists COUNT [REPEATS]\n",
               stderr);
    return 2;
}
