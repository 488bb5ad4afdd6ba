#pragma once

#include "core/filesystem/NativeFileSystem.h"
#include "core/ports/Desktop.h"

#include <QPointer>
#include <QWidget>

namespace quorvane {

class FolderHandlers;

// The desktop port on Qt: message boxes, the program's own folder browser, and for what
// "explorer " + argument names the file manager (explorer on Windows) or QDesktopServices.
// Nothing goes through a shell.
class QtDesktop final : public Desktop {
public:
    explicit QtDesktop(QWidget* owner = nullptr) : m_owner(owner) {}

    // The window the boxes and the browser are centred on.
    void setOwner(QWidget* owner) { m_owner = owner; }

    // Where folders open: the first of the desktop's programs for folders that is not this
    // one. Without them, or when none is left, QDesktopServices opens the folder.
    void setFolderHandlers(FolderHandlers* handlers) { m_folderHandlers = handlers; }

    void ShowNotice(const Notice& notice) override;
    DialogAnswer AskOkCancel(const Question& question) override;
    std::optional<std::u16string> BrowseForFolder(const std::u16string& prompt) override;
    std::error_code LaunchCommand(const std::u16string& commandText) override;

private:
    QPointer<QWidget> m_owner;
    FolderHandlers* m_folderHandlers = nullptr;
    // The browser lists folders the way the scan reads them, so names keep their bytes.
    NativeFileSystem m_folders;
};

} // namespace quorvane
