#pragma once

#include "core/ports/PhotoDates.h"
#include "gui/libexif/ByteSource.h"

#include <chrono>
#include <optional>
#include <string_view>
#include <variant>

namespace quorvane {

// When a file says it was taken: a photo tells the camera's wall clock, a clip a moment in UTC.
using TakenDate = std::variant<WallClockTime, std::chrono::sys_seconds>;

// The date taken that a file's own bytes tell: the EXIF DateTimeOriginal (with its
// SubSecTimeOriginal) of a JPEG, of a HEIF's Exif item or of a TIFF-based raw; the creation time
// in the movie header of an MP4 or QuickTime clip. Nothing for any other file, for a date that is
// missing or impossible, and for bytes that cannot be read or do not hold together.
std::optional<TakenDate> ReadDateTaken(ByteSource& source);

// An EXIF date and time ("YYYY:MM:DD HH:MM:SS") with its fraction of a second (digits, "5" being
// half a second); nothing unless the date is one that a clock can show.
std::optional<WallClockTime> ExifDateTime(std::string_view date, std::string_view subSeconds);

} // namespace quorvane
