#pragma once

#include "core/ports/PhotoDates.h"

#include <chrono>
#include <map>

namespace quorvane {

// Dates taken as a test gives them, by path; the local zone is `zone` ahead of UTC.
class FakePhotoDates final : public PhotoDates {
public:
    std::map<std::u16string, WallClockTime> taken;
    std::chrono::minutes zone{0};
    std::size_t reads = 0;

    std::optional<WallClockTime> dateTaken(const std::u16string& path) override
    {
        ++reads;
        const auto found = taken.find(path);
        if (found == taken.end())
            return std::nullopt;
        return found->second;
    }
    WallClockTime onLocalWallClock(FileTime moment) override
    {
        return WallClockTime(std::chrono::duration_cast<std::chrono::microseconds>(
            moment.time_since_epoch() + zone));
    }
};

} // namespace quorvane
