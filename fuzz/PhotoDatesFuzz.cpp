// Any bytes give a date taken or none: no crash, no hang, no read outside them, never a date
// that no calendar shows, nor a zone that no place keeps.
#include "gui/libexif/DateTaken.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace std::chrono;
    quorvane::MemoryByteSource source(std::span(data, size));
    const auto date = quorvane::ReadDateTaken(source);
    if (!date)
        return 0;
    year_month_day day;
    if (const auto* reading = std::get_if<quorvane::WallClockReading>(&*date)) {
        day = year_month_day{floor<days>(reading->wallClock)};
        if (reading->zone && (*reading->zone < -12h || *reading->zone > 14h))
            std::abort();
    } else {
        day = year_month_day{floor<days>(std::get<sys_seconds>(*date))};
    }
    if (!day.ok() || day.year() < year{1} || day.year() > year{9999})
        std::abort();
    return 0;
}
