// Draws the README's screenshots from the real window, on an in-memory folder at a home-like
// path, every file taken to the right list and "trip" typed as the new name:
//   QT_QPA_PLATFORM=offscreen quorvane_screenshot preview <out.png>
//     the preview of the new names;
//   QT_QPA_PLATFORM=offscreen quorvane_screenshot plan <out.png>
//     a name already taken in the folder: the warning mark and its tooltip.
#include "gui/window/MainWindow.h"
#include "gui/window/Translation.h"
#include "support/FakeDesktop.h"
#include "support/FakeFileSystem.h"
#include "support/FakePhotoDates.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QtTest>
#include <cstdio>
#include <cstring>

namespace {

const std::u16string folder = u"/home/lin/图片/旅行照片";

// The window with the tooltip that shows over its chosen list's row, drawn as one picture.
QImage withTooltipOver(QWidget& window, int row)
{
    auto* list = window.findChild<QListView*>(QStringLiteral("List1"));
    QWidget* viewport = list->viewport();
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QApplication::processEvents();
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    }
    QImage image = window.grab().toImage();
    if (tip == nullptr)
        return image;
    const QPoint place = window.mapFromGlobal(tip->mapToGlobal(QPoint(0, 0)));
    const QRect bounds = QRect(QPoint(0, 0), image.size()).united(QRect(place, tip->size()));
    QImage whole(bounds.size(), QImage::Format_ARGB32);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    painter.drawImage(-bounds.topLeft(), image);
    painter.drawPixmap(place - bounds.topLeft(), tip->grab());
    return whole;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool plan = argc == 3 && std::strcmp(argv[1], "plan") == 0;
    if (argc != 3 || (!plan && std::strcmp(argv[1], "preview") != 0)) {
        std::fprintf(stderr, "usage: quorvane_screenshot preview|plan <out.png>\n");
        return 2;
    }
    using namespace quorvane;
    // In the system's language, as the program chooses it.
    InstallTranslation(application, SystemLanguage());
    FakeFileSystem fileSystem;
    for (const char16_t* name : {u"IMG_0412.jpg", u"IMG_0413.jpg", u"IMG_0415.jpg", u"海边日落.jpg",
                                 u"notes.txt", u"route.gpx", u"video_01.mp4"})
        fileSystem.addFile(folder, name, "sample");
    if (plan)
        fileSystem.addFile(folder, u"trip3.jpg", "sample"); // a name the run would need

    FakeDesktop desktop;
    desktop.folders.push_back(folder);
    FakePhotoDates photoDates;
    MainWindow window(desktop, fileSystem, photoDates);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    const auto click = [&window](const char* name) {
        QTest::mouseClick(window.findChild<QAbstractButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    };
    click("Command1");
    click("Command4");
    if (plan) {
        // trip3.jpg goes back to the left: it is what the third file would become.
        auto* chosen = window.findChild<QListView*>(QStringLiteral("List1"));
        const QRect taken = chosen->visualRect(chosen->model()->index(5, 0));
        QTest::mouseClick(chosen->viewport(), Qt::LeftButton, {}, taken.center());
        click("Command6");
    }
    auto* newName = window.findChild<QLineEdit*>(QStringLiteral("Text2"));
    newName->setFocus();
    QTest::keyClicks(newName, QStringLiteral("trip"));
    QApplication::processEvents();

    const QImage image = plan ? withTooltipOver(window, 2) : window.grab().toImage();
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "quorvane_screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
