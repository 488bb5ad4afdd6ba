#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/ports/PhotoDates.h"
#include "core/ports/Progress.h"
#include "core/renaming/RenameReport.h"
#include "core/state/RenameState.h"
#include "core/state/TimeInName.h"

#include <functional>
#include <string>
#include <string_view>

namespace quorvane {

// Writes a time in the chosen time format: the window's date format letters.
using StampWriter = std::function<std::u16string(const FileStamp& time)>;

// The time of the file at `path` for a name: when it was taken (as its metadata, else its name,
// tells it), else when it was last modified on the computer's clock; not known when the file
// tells none.
FileStamp ReadFileStamp(const std::u16string& path, FileSystem& files, PhotoDates& dates,
                        TimeTakenReader& taken);

// Reads the time of each chosen file that has none held yet and writes its stamp; the stamps
// held are written anew first when `format` is not the one they are in. Reading is long work:
// stopped, the answer is false and the times read so far are kept.
bool ReadStamps(RenameState& state, FileSystem& files, PhotoDates& dates,
                std::u16string_view format, const StampWriter& write, Progress* progress = nullptr);

// The stamp companion, while numbering by the time taken and once every chosen file's time is
// held: each position's stamp, its shot's earliest time taken, then -2, -3, … where a shot
// earlier in the list has the same stamp. Otherwise empty.
void DeriveStamps(RenameState& state);

// After a run or an undo: the times held follow their files to their new names.
void FollowRenames(RenameState& state, const RenameReport& report);

} // namespace quorvane
