#pragma once

#include "core/ports/Times.h"

#include <optional>
#include <string>

namespace quorvane {

// What the program asks of photos and clips to put them in the order they were taken.
class PhotoDates {
public:
    virtual ~PhotoDates() = default;

    // When the photo or clip at `path` was taken; nothing for a file that tells no such time,
    // tells an impossible one, or cannot be read. A time the file gives without its zone is
    // placed on the computer's clock.
    virtual std::optional<TimeTaken> timeTaken(const std::u16string& path) = 0;

    // A moment as the computer's wall clock shows it, to show a file's modification time.
    virtual WallClockTime onLocalWallClock(FileTime moment) = 0;

    // The moment at which the computer's wall clock shows `wallClock`, as its zone's rules
    // (summer time included) place it: for times that name no zone.
    virtual Moment onComputerClock(WallClockTime wallClock) = 0;
};

} // namespace quorvane
