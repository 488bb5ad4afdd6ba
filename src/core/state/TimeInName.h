#pragma once

#include "core/ports/PhotoDates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvane {

// A time that a file's name tells, as phones, cameras and chat apps write it.
struct NameTime {
    enum class Clock {
        Instant,  // milliseconds since 1970 (WeChat): a moment, not a wall clock
        Utc,      // a wall clock in UTC (a Pixel's PXL_ names)
        Computer, // a wall clock without a zone: read on the computer's clock
    };
    // For an instant, the moment as UTC's wall clock shows it.
    WallClockTime wallClock;
    Clock clock = Clock::Computer;
    // Orders the files of one day that names date to the day only (WhatsApp's WA0001, WA0002).
    unsigned order = 0;
    friend bool operator==(const NameTime&, const NameTime&) = default;
};

// The time in `name`, from the first place in it where one of the known shapes stands:
//   mmexport, wx_camera_ or microMsg. + 13 digits    milliseconds since 1970
//   PXL_yyyyMMdd_HHmmssSSS                            UTC
//   IMG-yyyyMMdd-WAnnnn, VID-yyyyMMdd-WAnnnn          the day, ordered by nnnn
//   yyyyMMdd, then _ or - or nothing, then HHmmss     (further digits ignored)
//   yyyy-MM-dd-HH-mm-ss or yyyy-MM-dd HH.mm.ss        (an optional -SSS after)
// Nothing where no shape stands, or where the first one that does tells a time that cannot be
// a photo's: a year before 1990 or after `latestYear`, a day the month lacks, 24 o'clock.
std::optional<NameTime> TimeInName(std::u16string_view name, int latestYear);

// Reads the times files were taken, one pass over many files: what a file's own metadata tells,
// else what its name tells, placed on a clock as the name's shape says. A name's time may fall
// in the year after the computer's present one at the latest.
class TimeTakenReader {
public:
    explicit TimeTakenReader(PhotoDates& dates);

    // Nothing when neither the metadata nor the name tells a time.
    std::optional<TimeTaken> read(const std::u16string& path);
    // The time a name tells, where the metadata told none.
    std::optional<TimeTaken> fromName(std::u16string_view path);

private:
    Moment onComputerClock(WallClockTime wallClock);
    WallClockTime onLocalWallClock(Moment moment);

    PhotoDates& m_dates;
    int m_latestYear;
    // The computer's offset by the minute: its zone's rules change it on whole minutes only, and
    // asking the C library for every file of a large folder costs more than reading its name.
    std::unordered_map<std::int64_t, std::chrono::microseconds> m_wallOffsets;
    std::unordered_map<std::int64_t, std::chrono::microseconds> m_momentOffsets;
};

} // namespace quorvane
