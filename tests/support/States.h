#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/renaming/NameRules.h"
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

// The mode picked and `text` typed into each of its boxes (the new name previewed), with
// `replacement` as the replacing text.
inline void PickMode(RenameState& state, RenameMode mode, const std::u16string& text,
                     const std::u16string& replacement)
{
    state.RenameMode = mode;
    if (mode == RenameMode::Prefix)
        SetNewNameText(state, text);
    state.NewSuffixText = text;
    state.FindText = text;
    state.ReplaceText = replacement;
}

} // namespace quorvane
