/*
 * Finds a photo's time in its file name by scanning for known name shapes, and reads a file's time
 * taken from its metadata or, failing that, from its name. TimeInName tries the shapes at each
 * position in turn, and the first shape that stands there decides the result, even when its fields
 * are impossible. TimeTakenReader fixes the latest plausible year once, then places each name's
 * time on a clock. An instant is used directly, UTC is taken as given, and a zone-less wall clock
 * goes through the computer's offset, which is cached by the minute.
 */
#include "core/state/TimeInName.h"

#include "core/filesystem/PathSeparator.h"
#include "core/state/RenameState.h"

#include <array>
#include <cstdint>

namespace quorvane {

namespace {

using namespace std::chrono;

bool isDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// Exactly `count` digits at `at`, as a number; nothing where any of them is not a digit.
std::optional<std::int64_t> digitsAt(std::u16string_view name, std::size_t at, std::size_t count)
{
    // Checking the room before adding keeps at + count from running past the end; 13 digits, the
    // most asked for, fit an int64 with room to spare.
    if (at > name.size() || name.size() - at < count)
        return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!isDigit(name[i]))
            return std::nullopt;
        value = value * 10 + (name[i] - u'0');
    }
    return value;
}

bool unitAt(std::u16string_view name, std::size_t at, char16_t unit)
{
    return at < name.size() && name[at] == unit;
}

// ASCII letters in either case: renamed copies are often in lower case.
bool startsCaseless(std::u16string_view name, std::size_t at, std::string_view prefix)
{
    if (at > name.size() || name.size() - at < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t unit = name[at + i];
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        // The prefixes are written in lower case, so an upper-case letter folded to lower matches
        // them, and a unit above 0xFF never equals a byte.
        if (unit != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

// The fields as a name writes them, before they are checked.
struct Fields {
    std::int64_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, millis = 0;
};

// A match of a shape: what it tells, or (where the fields are impossible) that it tells nothing.
using Match = std::optional<std::optional<NameTime>>;

// Wraps a result as a shape that stood, so the scan stops here even when the time inside is empty.
Match told(std::optional<NameTime> time)
{
    return Match{std::in_place, time};
}

std::optional<NameTime> wallClockOf(const Fields& fields, NameTime::Clock clock, int latestYear)
{
    // Only the ranges the date type cannot check are tested here, so 24:00 and a 60th second fail.
    // Month and day are left to ok(), which knows month lengths and leap years: 20230229 fails and
    // 20240229 passes.
    if (fields.year < 1990 || fields.year > latestYear || fields.hour > 23 || fields.minute > 59 ||
        fields.second > 59)
        return std::nullopt;
    const year_month_day date{year{static_cast<int>(fields.year)},
                              month{static_cast<unsigned>(fields.month)},
                              day{static_cast<unsigned>(fields.day)}};
    if (!date.ok())
        return std::nullopt;
    NameTime time;
    // The fields become a wall clock counted in local_days and tied to no zone yet; the
    // milliseconds come from at most three digits.
    time.wallClock = local_days{date} + hours{fields.hour} + minutes{fields.minute} +
                     seconds{fields.second} + milliseconds{fields.millis};
    time.clock = clock;
    return time;
}

// yyyyMMdd at `at`.
bool readDay(std::u16string_view name, std::size_t at, Fields& fields)
{
    const auto yearDigits = digitsAt(name, at, 4);
    const auto monthDigits = digitsAt(name, at + 4, 2);
    const auto dayDigits = digitsAt(name, at + 6, 2);
    if (!yearDigits || !monthDigits || !dayDigits)
        return false;
    fields.year = *yearDigits;
    fields.month = *monthDigits;
    fields.day = *dayDigits;
    return true;
}

// HHmmss at `at`.
bool readTime(std::u16string_view name, std::size_t at, Fields& fields)
{
    const auto hourDigits = digitsAt(name, at, 2);
    const auto minuteDigits = digitsAt(name, at + 2, 2);
    const auto secondDigits = digitsAt(name, at + 4, 2);
    if (!hourDigits || !minuteDigits || !secondDigits)
        return false;
    fields.hour = *hourDigits;
    fields.minute = *minuteDigits;
    fields.second = *secondDigits;
    return true;
}

Match chatInstant(std::u16string_view name, std::size_t at, int latestYear)
{
    static constexpr std::array<std::string_view, 3> prefixes{"mmexport", "wx_camera_",
                                                              "micromsg."};
    for (const std::string_view prefix : prefixes) {
        if (!startsCaseless(name, at, prefix))
            continue;
        const std::size_t from = at + prefix.size();
        const auto millis = digitsAt(name, from, 13);
        // A fourteenth digit means a longer number, so the shape does not stand and the scan goes
        // on.
        if (!millis || (from + 13 < name.size() && isDigit(name[from + 13])))
            return std::nullopt;
        const sys_time<milliseconds> instant{milliseconds{*millis}};
        const year_month_day date{floor<days>(instant)};
        if (int(date.year()) < 1990 || int(date.year()) > latestYear)
            return told(std::nullopt);
        return told(NameTime{WallClockTime{instant.time_since_epoch()}, NameTime::Clock::Instant});
    }
    return std::nullopt;
}

Match pixel(std::u16string_view name, std::size_t at, int latestYear)
{
    Fields fields;
    // Positions counted from at: PXL_ at 0–3, the day at 4–11, _ at 12, the time at 13–18, and the
    // milliseconds at 19–21 when three digits stand there.
    if (!startsCaseless(name, at, "pxl_") || !readDay(name, at + 4, fields) ||
        !unitAt(name, at + 12, u'_') || !readTime(name, at + 13, fields))
        return std::nullopt;
    // Without three digits there, the time still stands with milliseconds of 0.
    fields.millis = digitsAt(name, at + 19, 3).value_or(0);
    return told(wallClockOf(fields, NameTime::Clock::Utc, latestYear));
}

Match whatsApp(std::u16string_view name, std::size_t at, int latestYear)
{
    Fields fields;
    // IMG-20230415-WA0007 has the prefix at 0–3, the day at 4–11, -WA at 12–14 and the counter
    // 0007 at 15–18.
    if (!(startsCaseless(name, at, "img-") || startsCaseless(name, at, "vid-")) ||
        !readDay(name, at + 4, fields) || !startsCaseless(name, at + 12, "-wa"))
        return std::nullopt;
    const auto counter = digitsAt(name, at + 15, 4);
    if (!counter)
        return std::nullopt;
    std::optional<NameTime> time = wallClockOf(fields, NameTime::Clock::Computer, latestYear);
    // The counter is kept only where the day is valid; an impossible day still stops the scan,
    // with nothing found.
    if (time)
        time->order = static_cast<unsigned>(*counter);
    return told(time);
}

// yyyyMMdd, then _ or - or nothing, then HHmmss.
Match compact(std::u16string_view name, std::size_t at, int latestYear)
{
    Fields fields;
    if (!readDay(name, at, fields))
        return std::nullopt;
    std::size_t time = at + 8;
    // Either separator or none: 20230415_142530 and 20230415142530 both read as 2023-04-15
    // 14:25:30.
    if (unitAt(name, time, u'_') || unitAt(name, time, u'-'))
        ++time;
    if (!readTime(name, time, fields))
        return std::nullopt;
    return told(wallClockOf(fields, NameTime::Clock::Computer, latestYear));
}

// yyyy-MM-dd-HH-mm-ss or yyyy-MM-dd HH.mm.ss, then perhaps -SSS.
Match spelledOut(std::u16string_view name, std::size_t at, int latestYear)
{
    const auto yearDigits = digitsAt(name, at, 4);
    if (!yearDigits || !unitAt(name, at + 4, u'-') || !unitAt(name, at + 7, u'-'))
        return std::nullopt;
    const auto monthDigits = digitsAt(name, at + 5, 2);
    const auto dayDigits = digitsAt(name, at + 8, 2);
    if (!monthDigits || !dayDigits)
        return std::nullopt;
    // The time's own separators follow from the one after the day.
    char16_t within = 0;
    // A - after the day gives 2023-04-15-14-25-30; a space gives 2023-04-15 14.25.30.
    if (unitAt(name, at + 10, u'-'))
        within = u'-';
    else if (unitAt(name, at + 10, u' '))
        within = u'.';
    else
        return std::nullopt;
    const auto hourDigits = digitsAt(name, at + 11, 2);
    const auto minuteDigits = digitsAt(name, at + 14, 2);
    const auto secondDigits = digitsAt(name, at + 17, 2);
    if (!hourDigits || !minuteDigits || !secondDigits || !unitAt(name, at + 13, within) ||
        !unitAt(name, at + 16, within))
        return std::nullopt;
    Fields fields{*yearDigits, *monthDigits, *dayDigits, *hourDigits, *minuteDigits, *secondDigits};
    if (unitAt(name, at + 19, u'-')) {
        const auto millis = digitsAt(name, at + 20, 3);
        // Milliseconds count only when exactly three digits follow the -; otherwise they stay 0
        // and the time still stands.
        if (millis && !(at + 23 < name.size() && isDigit(name[at + 23])))
            fields.millis = *millis;
    }
    return told(wallClockOf(fields, NameTime::Clock::Computer, latestYear));
}

std::u16string_view fileNameOf(std::u16string_view path)
{
    // The file name follows the last separator; on Windows a later / counts as one too.
    std::size_t start = path.rfind(PathSeparator);
#ifdef _WIN32
    const std::size_t slash = path.rfind(u'/');
    if (slash != std::u16string_view::npos && (start == std::u16string_view::npos || slash > start))
        start = slash;
#endif
    return start == std::u16string_view::npos ? path : path.substr(start + 1);
}

} // namespace

std::optional<NameTime> TimeInName(std::u16string_view name, int latestYear)
{
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char16_t unit = name[at];
        Match match;
        if (isDigit(unit)) {
            // A date starts a run of digits: never read one out of the middle of a number.
            if (at > 0 && isDigit(name[at - 1]))
                continue;
            match = compact(name, at, latestYear);
            if (!match)
                match = spelledOut(name, at, latestYear);
        } else if (unit < 0x80) {
            match = chatInstant(name, at, latestYear);
            if (!match)
                match = pixel(name, at, latestYear);
            if (!match)
                match = whatsApp(name, at, latestYear);
        }
        // An outer value means a shape stood here, so its inner time, even if empty, is the
        // answer, and later positions are not tried.
        if (match)
            return *match;
    }
    return std::nullopt;
}

TimeTakenReader::TimeTakenReader(PhotoDates& dates) : m_dates(dates)
{
    const auto now = time_point_cast<nanoseconds>(system_clock::now());
    const year_month_day today{floor<days>(dates.onLocalWallClock(FileTime{now}))};
    // Today's year is read on the local wall clock, and a name may date at most one year past it.
    m_latestYear = int(today.year()) + 1;
}

Moment TimeTakenReader::onComputerClock(WallClockTime wallClock)
{
    const auto minute = floor<minutes>(wallClock);
    // The key is the minute since the epoch, so the offset between wall clock and moment is asked
    // of PhotoDates once per minute and reused.
    const auto [held, added] = m_wallOffsets.try_emplace(minute.time_since_epoch().count());
    if (added)
        held->second =
            minute.time_since_epoch() - m_dates.onComputerClock(minute).time_since_epoch();
    // The offset found for a minute applies to every time within it: 14:25:30 on a +02:00 clock
    // gives an offset of 2 h and a moment of 12:25:30 UTC.
    return Moment{wallClock.time_since_epoch() - held->second};
}

WallClockTime TimeTakenReader::onLocalWallClock(Moment moment)
{
    const auto minute = floor<minutes>(moment);
    // The same caching in the other direction: wall clock minus moment, keyed by the moment's
    // minute.
    const auto [held, added] = m_momentOffsets.try_emplace(minute.time_since_epoch().count());
    if (added)
        held->second = m_dates.onLocalWallClock(FileTime{minute}).time_since_epoch() -
                       minute.time_since_epoch();
    return WallClockTime{moment.time_since_epoch() + held->second};
}

std::optional<TimeTaken> TimeTakenReader::read(const std::u16string& path)
{
    // Metadata wins whenever it tells a time; the name is read only as a fallback.
    if (std::optional<TimeTaken> taken = m_dates.timeTaken(path))
        return taken;
    return fromName(path);
}

std::optional<TimeTaken> TimeTakenReader::fromName(std::u16string_view path)
{
    // Only the base of the file name is searched, never the folders above it.
    const std::optional<NameTime> named = TimeInName(BaseOf(fileNameOf(path)), m_latestYear);
    if (!named)
        return std::nullopt;
    TimeTaken taken;
    taken.source = TimeSource::FileName;
    switch (named->clock) {
    case NameTime::Clock::Instant:
        taken.moment = Moment{named->wallClock.time_since_epoch()};
        // The instant is already a moment; its wall clock is what the computer's local clock shows
        // for it.
        taken.wallClock = onLocalWallClock(taken.moment);
        break;
    case NameTime::Clock::Utc:
        taken.moment = Moment{named->wallClock.time_since_epoch()};
        taken.wallClock = named->wallClock;
        taken.zone = ZoneOffset{0};
        break;
    case NameTime::Clock::Computer:
        // The day's counter orders the files that name only their day.
        taken.moment = onComputerClock(named->wallClock) + microseconds{named->order};
        taken.wallClock = named->wallClock;
        break;
    }
    return taken;
}

} // namespace quorvane
