#pragma once

#include "core/ports/Times.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// What the program asks of photos and clips to put them in the order they were taken.
class PhotoDates {
public:
    virtual ~PhotoDates() = default;

    // When the photo or clip at `path` was taken; nothing for a file that tells no such time,
    // tells an impossible one, or cannot be read. A time the file gives without its zone is
    // placed on the computer's clock.
    virtual std::optional<TimeTaken> timeTaken(const std::u16string& path) = 0;

    // The times of many files at once, in the list's order, each as `timeTaken` gives it: on a
    // share, reading several files at a time saves most of the waiting for its round trips.
    // `keepGoing(done)` is asked on the caller's thread now and then, `done` being how many of
    // the list's first files are read; false stops the reads, and the answer then holds those
    // `done` times only. No read is under way once the call returns. An empty `keepGoing` reads
    // the whole list.
    virtual std::vector<std::optional<TimeTaken>>
    timesTaken(const std::vector<std::u16string>& paths,
               const std::function<bool(std::size_t done)>& keepGoing)
    {
        std::vector<std::optional<TimeTaken>> times;
        times.reserve(paths.size());
        for (const std::u16string& path : paths) {
            times.push_back(timeTaken(path));
            if (keepGoing && !keepGoing(times.size()))
                break;
        }
        return times;
    }

    // A moment as the computer's wall clock shows it, to show a file's modification time.
    virtual WallClockTime onLocalWallClock(FileTime moment) = 0;

    // The moment at which the computer's wall clock shows `wallClock`, as its zone's rules
    // (summer time included) place it: for times that name no zone.
    virtual Moment onComputerClock(WallClockTime wallClock) = 0;
};

} // namespace quorvane
