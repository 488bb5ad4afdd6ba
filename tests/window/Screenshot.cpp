// Draws the README's screenshot from the real window: a folder of sample files chosen, every
// file taken to the right list and "trip" typed as the new name, so that the preview shows.
//   QT_QPA_PLATFORM=offscreen quorvane_screenshot <out.png>
#include "filesystem/NativeFileSystem.h"
#include "support/FakeDesktop.h"
#include "support/TempFolder.h"
#include "window/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QtTest>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_screenshot <out.png>\n");
        return 2;
    }
    using namespace quorvane;
    TempFolder temp;
    const std::u16string folder = u"旅行照片";
    temp.makeFolder(folder);
    for (const char16_t* name : {u"IMG_0412.jpg", u"IMG_0413.jpg", u"IMG_0415.jpg", u"海边日落.jpg",
                                 u"notes.txt", u"route.gpx", u"video_01.mp4"})
        temp.write(folder + u"/" + name, "sample");

    NativeFileSystem fileSystem;
    FakeDesktop desktop;
    desktop.folders.push_back(temp.text() + u"/" + folder);
    MainWindow window(desktop, fileSystem);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    const auto click = [&window](const char* name) {
        QTest::mouseClick(window.findChild<QAbstractButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    };
    click("Command1");
    click("Command4");
    auto* newName = window.findChild<QLineEdit*>(QStringLiteral("Text2"));
    newName->setFocus();
    QTest::keyClicks(newName, QStringLiteral("trip"));
    QApplication::processEvents();

    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "quorvane_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
