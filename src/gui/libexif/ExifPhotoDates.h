#pragma once

#include "core/ports/PhotoDates.h"

namespace quorvane {

// The times photos and clips were taken, read from the files themselves: EXIF through libexif
// (JPEG, HEIF, TIFF-based raws); Apple's creation date item, else the movie header, of MP4 and
// QuickTime clips.
class ExifPhotoDates final : public PhotoDates {
public:
    std::optional<TimeTaken> timeTaken(const std::u16string& path) override;
    WallClockTime onLocalWallClock(FileTime moment) override;
    Moment onComputerClock(WallClockTime wallClock) override;
};

} // namespace quorvane
