#include "gui/libexif/ExifPhotoDates.h"

#include "core/filesystem/NativeText.h"
#include "gui/libexif/ByteSource.h"
#include "gui/libexif/DateTaken.h"
#include "gui/libexif/ReadInOrder.h"

#include <ctime>
#include <set>
#include <utility>

#ifndef _WIN32
#include <dirent.h>
#include <sys/vfs.h>
#endif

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

// On a share the reads overlap their round trips; on a local disk a cold cache's reads overlap
// in the disk's queue and a warm one's work spreads over the cores. Measured against 1, 2 and 4
// on a local disk, 8 took 0.44 x the time of one at a time cold and 0.58-1.08 x warm (see
// docs/performance.md).
constexpr std::size_t defaultReadsInFlight = 8;

#ifndef _WIN32
// File systems whose calls go over a network or through a daemon in user space.
bool isShare(long type)
{
    switch (static_cast<unsigned long>(type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFE534D42UL: // SMB2
    case 0xFF534D42UL: // CIFS
    case 0x65735546UL: // FUSE: sshfs, GVfs, exFAT and NTFS through FUSE
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
    case 0x73757245UL: // Coda
        return true;
    default:
        return false;
    }
}

// Fewer files are looked up sooner than a large folder is listed.
constexpr std::size_t filesWorthAListing = 64;

// Lists each folder of `paths` that lies on a share, once. Linux looks a name up before it opens
// it, and on a share each lookup is a round trip, taken one after another within a folder (sshfs:
// 2.6 ms a file at 2 ms round trips, however many reads are in flight); the share's client keeps
// what a listing tells, which answers them all in a few round trips. (On Windows an open on a
// share finds the name in its own round trip.)
void listFoldersOnShares(const std::vector<std::u16string>& paths)
{
    if (paths.size() < filesWorthAListing)
        return;
    std::set<std::u16string_view> seen;
    for (const std::u16string& path : paths) {
        const std::size_t slash = path.rfind(u'/');
        if (slash == std::u16string::npos || slash == 0)
            continue;
        const std::u16string_view folder = std::u16string_view(path).substr(0, slash);
        std::string bytes;
        if (!seen.insert(folder).second || !NativeBytesFromText(folder, bytes))
            continue;
        struct statfs status {};
        if (::statfs(bytes.c_str(), &status) != 0 || !isShare(static_cast<long>(status.f_type)))
            continue;
        if (DIR* entries = ::opendir(bytes.c_str())) {
            while (::readdir(entries) != nullptr) {
            }
            ::closedir(entries);
        }
    }
}
#endif

std::optional<DateAndDevice> dateOf(const std::u16string& path)
{
    FileByteSource file(path);
    if (!file.isOpen())
        return std::nullopt;
    return ReadDateTaken(file);
}

std::optional<TimeTaken> placed(std::optional<DateAndDevice>&& taken)
{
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

} // namespace

std::optional<TimeTaken> ExifPhotoDates::timeTaken(const std::u16string& path)
{
    return placed(dateOf(path));
}

std::vector<std::optional<TimeTaken>>
ExifPhotoDates::timesTaken(const std::vector<std::u16string>& paths,
                           const std::function<bool(std::size_t done)>& keepGoing)
{
    // The threads read the files, each read with libexif data of its own (libexif keeps no other
    // state); the dates are placed in time here, on the caller's thread, since the C library
    // reads the computer's zone into state of its own.
    std::vector<std::optional<DateAndDevice>> dates(paths.size());
    std::vector<std::optional<TimeTaken>> times;
    times.reserve(paths.size());
    const auto placeUpTo = [&](std::size_t done) {
        while (times.size() < done)
            times.push_back(placed(std::move(dates[times.size()])));
    };
#ifndef _WIN32
    listFoldersOnShares(paths);
#endif
    const std::size_t done = ReadInOrder(
        paths.size(), m_readsInFlight.value_or(defaultReadsInFlight),
        [&](std::size_t i) { dates[i] = dateOf(paths[i]); },
        [&](std::size_t done) {
            placeUpTo(done);
            return !keepGoing || keepGoing(done);
        });
    placeUpTo(done);
    return times;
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
