#include "gui/libexif/ExifPhotoDates.h"

#include "gui/libexif/ByteSource.h"
#include "gui/libexif/DateTaken.h"

#include <ctime>

namespace quorvane {

namespace {

using namespace std::chrono;

// Microseconds reach far enough for any clip's date, where a FileTime's nanoseconds end in 2262.
WallClockTime localWallClock(sys_time<microseconds> moment)
{
    const auto whole = floor<seconds>(moment);
    const std::time_t time = whole.time_since_epoch().count();
    std::tm local{};
#ifdef _WIN32
    const bool known = localtime_s(&local, &time) == 0;
#else
    const bool known = localtime_r(&time, &local) != nullptr;
#endif
    // A moment the C library cannot place stays as UTC shows it.
    if (!known)
        return WallClockTime{moment.time_since_epoch()};
    const year_month_day calendarDay{year{local.tm_year + 1900},
                                     month{static_cast<unsigned>(local.tm_mon + 1)},
                                     day{static_cast<unsigned>(local.tm_mday)}};
    return local_days{calendarDay} + hours{local.tm_hour} + minutes{local.tm_min} +
           seconds{local.tm_sec} + (moment - whole);
}

} // namespace

std::optional<WallClockTime> ExifPhotoDates::dateTaken(const std::u16string& path)
{
    FileByteSource file(path);
    if (!file.isOpen())
        return std::nullopt;
    const auto date = ReadDateTaken(file);
    if (!date)
        return std::nullopt;
    if (const auto* wallClock = std::get_if<WallClockTime>(&*date))
        return *wallClock;
    return localWallClock(std::get<sys_seconds>(*date));
}

WallClockTime ExifPhotoDates::onLocalWallClock(FileTime moment)
{
    return localWallClock(floor<microseconds>(moment));
}

} // namespace quorvane
