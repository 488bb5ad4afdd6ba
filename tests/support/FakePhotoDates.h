#pragma once

#include "core/ports/PhotoDates.h"

#include <chrono>
#include <map>

namespace quorvane {

// Dates taken as a test gives them, by path; the computer's clock runs `zone` ahead of UTC.
class FakePhotoDates final : public PhotoDates {
public:
    // Taken at `wallClock`, on a clock `offset` ahead of UTC; without one, on the computer's.
    struct Taken {
        Taken(WallClockTime wallClock, std::optional<ZoneOffset> offset = std::nullopt)
            : wallClock(wallClock), offset(offset)
        {
        }
        WallClockTime wallClock;
        std::optional<ZoneOffset> offset;
    };

    std::map<std::u16string, Taken> taken;
    // The device that took a file, by path, where a test names one.
    std::map<std::u16string, std::u16string> devices;
    std::chrono::minutes zone{0};
    std::size_t reads = 0;

    void setTaken(const std::u16string& path, WallClockTime wallClock,
                  std::optional<ZoneOffset> offset = std::nullopt)
    {
        taken.insert_or_assign(path, Taken(wallClock, offset));
    }

    std::optional<TimeTaken> timeTaken(const std::u16string& path) override
    {
        ++reads;
        const auto found = taken.find(path);
        if (found == taken.end())
            return std::nullopt;
        const auto& [wallClock, offset] = found->second;
        TimeTaken time{Moment(wallClock.time_since_epoch() - offset.value_or(zone)), wallClock,
                       offset};
        if (const auto device = devices.find(path); device != devices.end())
            time.device = device->second;
        return time;
    }
    WallClockTime onLocalWallClock(FileTime moment) override
    {
        return WallClockTime(std::chrono::duration_cast<std::chrono::microseconds>(
            moment.time_since_epoch() + zone));
    }
    Moment onComputerClock(WallClockTime wallClock) override
    {
        return Moment(wallClock.time_since_epoch() - zone);
    }
};

} // namespace quorvane
