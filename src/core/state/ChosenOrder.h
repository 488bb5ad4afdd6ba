#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/ports/PhotoDates.h"
#include "core/ports/Progress.h"
#include "core/state/RenameState.h"

#include <vector>

namespace quorvane {

// The orders the chosen files can be put in, by what the files are on disk.
enum class ChosenOrder {
    DateTaken, // when the photo or clip was taken (its metadata, else its name); else when the
               // file was last modified
    Modified,  // when the file was last modified
    Name,      // as the folder's names are listed
};

// The time that gave a chosen entry its place: when its shot was taken, or last modified, on the
// wall clock where that happened, with the zone where the file tells it and where a time taken
// was found.
struct PlacedBy {
    enum class Kind { Taken, Modified };
    Kind kind = Kind::Modified;
    WallClockTime wallClock;
    std::optional<ZoneOffset> zone;
    TimeSource source = TimeSource::Metadata;
    // The correction of its device's clock, already in `wallClock`.
    std::chrono::seconds correction{0};
    friend bool operator==(const PlacedBy&, const PlacedBy&) = default;
};

// Sorts the chosen entries, with their companions, by their files as they are on disk, whatever
// the list shows; stable. The two orders by time keep the files of a shot together, at the
// shot's earliest time (taken, or for a shot with no time taken, modified), its files in name
// order; ties go by name, files without a time last. By the time taken, the times are read once
// and held (RenameState::Stamps), and each device's correction moves its files. `placedBy`, when
// given, receives for each new position the time that placed it (none for a file without one).
// Reading the times is long work: stopped, the list keeps the order it had, and the answer is
// false.
bool SortChosen(RenameState& state, ChosenOrder order, FileSystem& files, PhotoDates& dates,
                Progress* progress = nullptr,
                std::vector<std::optional<PlacedBy>>* placedBy = nullptr);

} // namespace quorvane
