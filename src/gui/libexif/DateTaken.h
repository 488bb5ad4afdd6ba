#pragma once

#include "core/ports/PhotoDates.h"
#include "gui/libexif/ByteSource.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorvane {

// A wall-clock time that a file tells, with the clock's offset from UTC where it tells that too.
struct WallClockReading {
    WallClockTime wallClock;
    std::optional<ZoneOffset> zone;
    friend bool operator==(const WallClockReading&, const WallClockReading&) = default;
};

// When a file says it was taken: a photo or an Apple clip tells a wall clock, a movie header a
// moment in UTC.
using TakenDate = std::variant<WallClockReading, std::chrono::sys_seconds>;

// The device that took a photo or clip, as its metadata names it ("NIKON Z 6_2", "Apple iPhone
// 15 Pro"), and its serial number; each empty where the metadata tells none.
struct Device {
    std::u16string name = {};
    std::u16string serial = {};
    friend bool operator==(const Device&, const Device&) = default;
};

// When a file says it was taken, and by which device.
struct DateAndDevice {
    TakenDate date;
    Device device;
    friend bool operator==(const DateAndDevice&, const DateAndDevice&) = default;
};

// The date taken that a file's own bytes tell: the EXIF DateTimeOriginal (with its
// SubSecTimeOriginal, placed by OffsetTimeOriginal, else OffsetTimeDigitized, else OffsetTime)
// of a JPEG, of a HEIF's Exif item or of a TIFF-based raw; for an MP4 or QuickTime clip, its
// com.apple.quicktime.creationdate item, else the creation time in its movie header. Nothing
// for any other file, for a date that is missing or impossible, and for bytes that cannot be
// read or do not hold together.
// The device comes from the same bytes: EXIF Make and Model (with BodySerialNumber), a clip's
// com.apple.quicktime.make and .model; each text is cut to 64 characters, and bytes that are
// no UTF-8 are read as Latin-1.
std::optional<DateAndDevice> ReadDateTaken(ByteSource& source);

// An EXIF date and time ("YYYY:MM:DD HH:MM:SS") with its fraction of a second (digits, "5" being
// half a second); nothing unless the date is one that a clock can show.
std::optional<WallClockTime> ExifDateTime(std::string_view date, std::string_view subSeconds);

// An EXIF offset ("+09:00", "-05:30"); nothing for a blank, malformed or impossible one.
std::optional<ZoneOffset> ExifOffset(std::string_view text);

// An ISO 8601 date and time as Apple's clips write it ("2024-05-01T17:30:00+0900"), with an
// optional fraction and an optional offset ("Z", "+09", "+0900", "+09:00").
std::optional<WallClockReading> IsoDateTime(std::string_view text);

} // namespace quorvane
