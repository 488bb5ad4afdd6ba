#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/ports/PhotoDates.h"
#include "core/ports/Progress.h"
#include "core/state/RenameState.h"

namespace quorvane {

// The orders the chosen files can be put in, by what the files are on disk.
enum class ChosenOrder {
    DateTaken, // when the photo or clip was taken; else when the file was last modified
    Modified,  // when the file was last modified
    Name,      // as the folder's names are listed
};

// Sorts the chosen entries, with their companions, by their files as they are on disk, whatever
// the list shows; stable, ties broken by name, files without a time last. Reading the times is
// long work: stopped, the list keeps the order it had, and the answer is false.
bool SortChosen(RenameState& state, ChosenOrder order, FileSystem& files, PhotoDates& dates,
                Progress* progress = nullptr);

} // namespace quorvane
