#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "core/state/RenameState.h"

namespace quorvane {

// A state on `folder` as the user leaves it after choosing it and taking every file across.
inline RenameState LoadedAndChosen(FileSystem& fileSystem, const std::u16string& folder)
{
    RenameState state;
    state.FolderPath = folder;
    LoadFolder(state, fileSystem);
    MoveAllToChosen(state);
    return state;
}

} // namespace quorvane
