#include "gui/libexif/ExifPhotoDates.h"

#include "gui/libexif/ByteSource.h"
#include "gui/libexif/DateTaken.h"

#include <ctime>
#include <utility>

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

// The moment at which the computer's clock shows `wallClock`, as its zone's rules (summer time
// included) place it.
Moment placedOnComputerClock(WallClockTime wallClock)
{
    const auto day = floor<days>(wallClock);
    const year_month_day calendarDay{day};
    const hh_mm_ss time{floor<seconds>(wallClock - day)};
    std::tm local{};
    local.tm_year = int(calendarDay.year()) - 1900;
    local.tm_mon = static_cast<int>(unsigned(calendarDay.month())) - 1;
    local.tm_mday = static_cast<int>(unsigned(calendarDay.day()));
    local.tm_hour = static_cast<int>(time.hours().count());
    local.tm_min = static_cast<int>(time.minutes().count());
    local.tm_sec = static_cast<int>(time.seconds().count());
    local.tm_isdst = -1; // whether summer time applies is the rules' to say
    const auto whole = floor<seconds>(wallClock);
    const std::time_t placed = std::mktime(&local);
    // -1 is also the last second of 1969; a wall clock the C library cannot place (Windows' stops
    // at 1970) is taken as UTC shows it, as localWallClock does.
    const sys_seconds moment{seconds{placed}};
    if (placed == -1 && localWallClock(moment) != whole)
        return Moment{wallClock.time_since_epoch()};
    return moment + (wallClock - whole);
}

} // namespace

std::optional<TimeTaken> ExifPhotoDates::timeTaken(const std::u16string& path)
{
    FileByteSource file(path);
    if (!file.isOpen())
        return std::nullopt;
    auto taken = ReadDateTaken(file);
    if (!taken)
        return std::nullopt;
    Device& device = taken->device;
    if (const auto* reading = std::get_if<WallClockReading>(&taken->date)) {
        const Moment moment = reading->zone
                                  ? Moment{reading->wallClock.time_since_epoch() - *reading->zone}
                                  : placedOnComputerClock(reading->wallClock);
        return TimeTaken{moment,
                         reading->wallClock,
                         reading->zone,
                         TimeSource::Metadata,
                         std::move(device.name),
                         std::move(device.serial)};
    }
    const Moment moment = std::get<sys_seconds>(taken->date);
    return TimeTaken{moment,
                     localWallClock(moment),
                     std::nullopt,
                     TimeSource::Metadata,
                     std::move(device.name),
                     std::move(device.serial)};
}

WallClockTime ExifPhotoDates::onLocalWallClock(FileTime moment)
{
    return localWallClock(floor<microseconds>(moment));
}

Moment ExifPhotoDates::onComputerClock(WallClockTime wallClock)
{
    return placedOnComputerClock(wallClock);
}

} // namespace quorvane
