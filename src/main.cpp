/*
 * Starts the program: it answers --help and --version on the command line without opening a
 * display, installs the translation, reads the program's own options, and otherwise builds the
 * file system, desktop and photo-date services, hands them to the main window and runs Qt's event
 * loop. A command-line mistake ends with a message on standard error and exit status 2.
 */
#include "core/filesystem/NativeFileSystem.h"
#include "gui/desktop/CommandLine.h"
#include "gui/desktop/FolderHandlers.h"
#include "gui/desktop/QtDesktop.h"
#include "gui/libexif/ExifPhotoDates.h"
#include "gui/window/AppIcon.h"
#include "gui/window/MainWindow.h"
#include "gui/window/Translation.h"

#include <QApplication>
#include <cstdio>

namespace {

// --help and --version answer without a display: only the translation needs an application.
int answer(quorvane::CommandLine::Request request)
{
    // QCoreApplication keeps references to its argc and argv, so these live on this frame for as
    // long as the application does.
    int count = 1;
    char name[] = "quorvane";
    char* arguments[] = {name, nullptr};
    QCoreApplication application(count, arguments);
    // Installed before the text is made, so help and version print in the system's language.
    quorvane::InstallTranslation(application, quorvane::SystemLanguage());
    quorvane::PrintToCommandLine(stdout, request == quorvane::CommandLine::Request::Help
                                             ? quorvane::HelpText()
                                             : quorvane::VersionText());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    using Request = quorvane::CommandLine::Request;
    const std::u16string currentFolder = quorvane::CurrentFolder();
    // A first read of the raw arguments, before any QApplication exists, only to see whether the
    // request needs no window.
    const Request early =
        quorvane::ReadCommandLine(quorvane::NativeArguments(argc, argv), currentFolder).request;
    if (early == Request::Help || early == Request::Version)
        return answer(early);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvane.Quorvane"));
    QApplication::setWindowIcon(quorvane::AppIcon());
    // Without it the texts stay in Chinese and Qt's in English; the program still works.
    quorvane::InstallTranslation(application, quorvane::SystemLanguage());

    // Qt has taken its own options out of argv by now; what is left is the program's.
    const quorvane::CommandLine commandLine =
        quorvane::ReadCommandLine(quorvane::NativeArguments(argc, argv), currentFolder);
    if (commandLine.request == Request::Mistake) {
        quorvane::PrintToCommandLine(
            stderr, commandLine.mistake +
                        QCoreApplication::translate("main", "\n请用 quorvane --help 查看用法。\n"));
        // Exit status 2 for a command-line mistake, as against 0 for an answered request.
        return 2;
    }

    quorvane::NativeFileSystem fileSystem;
    quorvane::QtDesktop desktop;
    const std::unique_ptr<quorvane::FolderHandlers> folderHandlers =
        quorvane::SystemFolderHandlers();
    // The desktop is given the handlers by pointer; main keeps the ownership.
    desktop.setFolderHandlers(folderHandlers.get());
    quorvane::ExifPhotoDates photoDates;
    // Declared after the services it is given, so it is destroyed before them.
    quorvane::MainWindow window(desktop, fileSystem, photoDates);
    // The window can be made the desktop's owner only once it exists.
    desktop.setOwner(&window);
    window.show();
    // Folders named on the command line open once the window is shown.
    window.openFolders(commandLine.paths);
    // Runs the event loop; its result becomes the program's exit status.
    return application.exec();
}
