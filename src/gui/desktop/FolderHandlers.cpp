#include "gui/desktop/FolderHandlers.h"

#include <QFileInfo>

namespace quorvane {

bool IsThisProgram(const FolderHandler& handler)
{
    // The packaged entry, or any entry of a user's own that starts the program by its name.
    return handler.id.startsWith(QLatin1String("io.github.quorvane.Quorvane")) ||
           QFileInfo(handler.executable).fileName() == QLatin1String("quorvane");
}

#ifndef QUORVANE_HAVE_GIO
std::unique_ptr<FolderHandlers> SystemFolderHandlers()
{
    return nullptr;
}
#endif

} // namespace quorvane
