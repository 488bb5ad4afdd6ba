#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/ports/PhotoDates.h"
#include "core/ports/Progress.h"
#include "core/renaming/RenameReport.h"
#include "core/state/HeldTimes.h"
#include "core/state/RenameState.h"

#include <functional>
#include <string>
#include <string_view>

namespace quorvane {

// Writes a time in the chosen time format: the window's date format letters.
using StampWriter = std::function<std::u16string(const FileStamp& time)>;

// The time a stamp writes for a file: its time taken with its device's correction, on the clock
// where it was taken, or its moment (corrected) in one zone: `format.zone`, else the computer's.
FileStamp StampTimeOf(const RenameState& state, PhotoDates& dates, const FileStamp& time,
                      const NumberFormat& format);

// Writes the held times' stamps in `format`: those not written yet, or all of them when the
// format, its clock or a correction changed since they were written.
void WriteStamps(RenameState& state, PhotoDates& dates, const NumberFormat& format,
                 const StampWriter& write);

// Reads the time of each chosen file that has none held yet (ReadHeldTimes), then writes the
// stamps. Reading is long work: stopped, the answer is false and the times read so far are kept.
bool ReadStamps(RenameState& state, FileSystem& files, PhotoDates& dates,
                const NumberFormat& format, const StampWriter& write, Progress* progress = nullptr);
// The same in the state's number format, written in `timeFormat`.
bool ReadStamps(RenameState& state, FileSystem& files, PhotoDates& dates,
                std::u16string_view timeFormat, const StampWriter& write,
                Progress* progress = nullptr);

// The stamp companion, while numbering by the time taken and once every chosen file's time is
// held: each position's stamp, its shot's earliest time taken, then -2, -3, … where a shot
// earlier in the list has the same stamp. Otherwise empty.
void DeriveStamps(RenameState& state);

// Whether the stamps on the clocks where the files were taken follow the timeline: how many
// chosen files' names would come before an earlier shot's, and the zone most of the files that
// tell one were taken in (the one to write the names in), if any.
struct StampOrder {
    std::size_t outOfOrder = 0;
    std::optional<ZoneOffset> likelyZone;
};
StampOrder StampsAgainstTimeline(const RenameState& state);

// After a run or an undo: the times held follow their files to their new names.
void FollowRenames(RenameState& state, const RenameReport& report);

} // namespace quorvane
