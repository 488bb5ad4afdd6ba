#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <string>

namespace quorvane {

// A program the desktop offers for opening folders.
struct FolderHandler {
    QString id;         // its desktop entry, e.g. "thunar.desktop"
    QString executable; // the program that entry starts
};

// The desktop's programs for folders, in the desktop's order of preference (its default first),
// and the start of one of them on a folder.
class FolderHandlers {
public:
    virtual ~FolderHandlers() = default;
    virtual QList<FolderHandler> handlers() = 0;
    virtual bool open(const FolderHandler& handler, const std::u16string& folder) = 0;
};

// The desktop's own list, asked through GIO as the file managers ask it; nothing where the
// platform has no such list (Windows opens folders with explorer).
std::unique_ptr<FolderHandlers> SystemFolderHandlers();

// Whether a handler is this program: opening a folder "in the file manager" must never start
// a second Quorvane, even where a user made it the default for folders.
bool IsThisProgram(const FolderHandler& handler);

} // namespace quorvane
