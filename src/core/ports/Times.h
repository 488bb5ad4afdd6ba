#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace quorvane {

// A moment in time, as the file system stamps files.
using FileTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// A moment at the grain of cameras' fractions of a second, reaching any year a calendar shows
// (a FileTime's nanoseconds end in 2262).
using Moment = std::chrono::sys_time<std::chrono::microseconds>;

// A time as a wall clock shows it, with no zone: cameras write the time they were taken so.
using WallClockTime = std::chrono::local_time<std::chrono::microseconds>;

// How far a wall clock runs ahead of UTC (negative: behind it).
using ZoneOffset = std::chrono::minutes;

// Where a time taken was found: in the file's own metadata, or in its name (chat apps and
// screenshots keep it only there).
enum class TimeSource { Metadata, FileName };

// When a photo or clip was taken: the moment, which orders files shot in different zones; the
// wall clock where it was taken, which people read; and that clock's offset where the file tells
// it.
struct TimeTaken {
    Moment moment;
    WallClockTime wallClock;
    std::optional<ZoneOffset> zone;
    TimeSource source = TimeSource::Metadata;
    // The device that took it, as its metadata names it ("NIKON Z 6_2", "Apple iPhone 15 Pro"),
    // and that device's serial number, which tells two cameras of one model apart; empty where
    // the metadata names none.
    std::u16string device = {};
    std::u16string serial = {};
    friend bool operator==(const TimeTaken&, const TimeTaken&) = default;
};

} // namespace quorvane
