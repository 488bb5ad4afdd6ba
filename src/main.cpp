#include "core/filesystem/NativeFileSystem.h"
#include "gui/desktop/QtDesktop.h"
#include "gui/window/AppIcon.h"
#include "gui/window/MainWindow.h"
#include "gui/window/Translation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvane.Quorvane"));
    QApplication::setWindowIcon(quorvane::AppIcon());
    // Without it the context menus stay in English; the program still works.
    quorvane::InstallChineseTranslation(application);

    quorvane::NativeFileSystem fileSystem;
    quorvane::QtDesktop desktop;
    quorvane::MainWindow window(desktop, fileSystem);
    desktop.setOwner(&window);
    window.show();
    return application.exec();
}
