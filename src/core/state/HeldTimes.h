#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/ports/PhotoDates.h"
#include "core/ports/Progress.h"
#include "core/state/RenameState.h"
#include "core/state/TimeInName.h"

#include <chrono>
#include <string>
#include <string_view>

namespace quorvane {

// The time of the file at `path`: when it was taken (as its metadata, else its name, tells it),
// else when it was last modified on the computer's clock; not known when the file tells none.
FileStamp ReadFileStamp(const std::u16string& path, FileSystem& files, PhotoDates& dates,
                        TimeTakenReader& taken);

// Reads the time of each chosen file that has none held yet (without its stamp's text), then
// gives every chosen file's time its device: its own, else that of its shot's files. Reading is
// long work: stopped, the answer is false and the times read so far are kept.
bool ReadHeldTimes(RenameState& state, FileSystem& files, PhotoDates& dates,
                   Progress* progress = nullptr);

// A device as the corrections know it: its name with its serial number; empty for none.
std::u16string DeviceKey(std::u16string_view device, std::u16string_view serial);

// How far the clock of the device that took the file is set right: nothing for a file whose
// time is its modification.
std::chrono::seconds CorrectionOf(const RenameState& state, const FileStamp& time);
Moment CorrectedMoment(const RenameState& state, const FileStamp& time);

} // namespace quorvane
