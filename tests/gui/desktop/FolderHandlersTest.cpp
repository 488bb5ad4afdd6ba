// The desktop's real list of programs for folders, through GIO, in a desktop of the test's own:
// the user made Quorvane the default for folders by hand, and a file manager is installed.
#include "gui/desktop/FolderHandlers.h"

#include "core/filesystem/NativeText.h"
#include "gui/desktop/QtDesktop.h"
#include "support/TempFolder.h"

#include <QtTest>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvane;

namespace {

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// What the pipe's writer sends, or nothing when no writer comes within a minute.
std::optional<std::string> readPipe(const std::filesystem::path& pipe)
{
    const int descriptor = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    std::string received;
    bool writerCame = false;
    for (;;) {
        pollfd wait{descriptor, POLLIN, 0};
        if (::poll(&wait, 1, 60000) <= 0)
            break;
        char buffer[4096];
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            writerCame = true;
            received.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 && writerCame) {
            break; // the writer closed its end
        }
    }
    ::close(descriptor);
    if (!writerCame)
        return std::nullopt;
    return received;
}

} // namespace

class FolderHandlersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const std::filesystem::path root = m_desktop.path();
        m_pipe = root / "opened";
        QVERIFY(::mkfifo(m_pipe.c_str(), 0600) == 0);
        const std::filesystem::path recorder = root / "bin" / "file-manager";
        writeFile(recorder, "#!/bin/sh\nprintf '%s' \"$1\" > '" + m_pipe.string() + "'\n");
        std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
        // This program's stand-in says so, should it be started.
        const std::filesystem::path itself = root / "bin" / "quorvane";
        writeFile(itself, "#!/bin/sh\nprintf 'quorvane %s' \"$1\" > '" + m_pipe.string() + "'\n");
        std::filesystem::permissions(itself, std::filesystem::perms::owner_all);

        // An entry of the user's own that still claims folders, made their default by hand.
        writeFile(root / "home/applications/io.github.quorvane.Quorvane.desktop",
                  "[Desktop Entry]\nType=Application\nName=Quorvane\nExec=" + itself.string() +
                      " %f\nMimeType=inode/directory;\n");
        // GIO finds the programs for a type through the caches that update-desktop-database
        // writes when a package is installed.
        writeFile(root / "home/applications/mimeinfo.cache",
                  "[MIME Cache]\ninode/directory=io.github.quorvane.Quorvane.desktop;\n");
        writeFile(root / "system/applications/mimeinfo.cache",
                  "[MIME Cache]\ninode/directory=file-manager.desktop;\n");
        writeFile(root / "config/mimeapps.list",
                  "[Default Applications]\ninode/directory=io.github.quorvane.Quorvane.desktop\n");
        writeFile(root / "system/applications/file-manager.desktop",
                  "[Desktop Entry]\nType=Application\nName=File Manager\nExec=" +
                      recorder.string() + " %f\nMimeType=inode/directory;\n");
        // The system's MIME database, which tells GIO what a folder's type is.
        std::filesystem::create_directory_symlink("/usr/share/mime", root / "system/mime");
        // Read by GIO when first asked, which is after this.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "home").string()));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((root / "system").string()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((root / "config").string()));
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString((root / "config").string()));
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void theDesktopListsThisProgramFirst()
    {
        const std::unique_ptr<FolderHandlers> handlers = SystemFolderHandlers();
        QVERIFY(handlers);
        QStringList ids;
        for (const FolderHandler& handler : handlers->handlers())
            ids << handler.id;
        QCOMPARE(ids, (QStringList{QStringLiteral("io.github.quorvane.Quorvane.desktop"),
                                   QStringLiteral("file-manager.desktop")}));
        QVERIFY(IsThisProgram(handlers->handlers().front()));
    }

    void theFolderOpensInTheFileManagerByteForByte()
    {
        // A blank, CJK and a byte that is no UTF-8: the file manager gets the folder's bytes.
        TempFolder work;
        const std::string name = "我的 照片 caf\xE9";
        std::filesystem::create_directory(work.path() / name);
        const std::u16string folder = work.text() + u"/" + TextFromNativeBytes(name);

        const std::unique_ptr<FolderHandlers> handlers = SystemFolderHandlers();
        QtDesktop desktop;
        desktop.setFolderHandlers(handlers.get());
        const std::error_code error = desktop.LaunchCommand(u"explorer " + folder);
        QVERIFY2(!error, error.message().c_str());
        const std::optional<std::string> opened = readPipe(m_pipe);
        QVERIFY(opened.has_value());
        QCOMPARE(QByteArray::fromStdString(*opened),
                 QByteArray::fromStdString((work.path() / name).string()));
    }

private:
    TempFolder m_desktop;
    std::filesystem::path m_pipe;
};

QTEST_MAIN(FolderHandlersTest)
#include "FolderHandlersTest.moc"
