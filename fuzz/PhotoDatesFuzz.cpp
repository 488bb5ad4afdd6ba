// Any bytes give a date taken or none: no crash, no hang, no read outside them, and never a date
// that no calendar shows.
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
    if (const auto* wallClock = std::get_if<quorvane::WallClockTime>(&*date))
        day = year_month_day{floor<days>(*wallClock)};
    else
        day = year_month_day{floor<days>(std::get<sys_seconds>(*date))};
    if (!day.ok() || day.year() < year{1} || day.year() > year{9999})
        std::abort();
    return 0;
}
