#pragma once

#include "core/ports/Times.h"

#include <optional>
#include <string>

namespace quorvane {

// What the program asks of photos and clips to put them in the order they were taken.
class PhotoDates {
public:
    virtual ~PhotoDates() = default;

    // When the photo or clip at `path` was taken, on the local wall clock; nothing for a file
    // that tells no such date, tells an impossible one, or cannot be read.
    virtual std::optional<WallClockTime> dateTaken(const std::u16string& path) = 0;

    // A moment as the local wall clock showed it, so that a file's modification time can stand
    // in for a date taken that it lacks.
    virtual WallClockTime onLocalWallClock(FileTime moment) = 0;
};

} // namespace quorvane
