#pragma once

#include "core/ports/PhotoDates.h"

namespace quorvane {

// The dates photos and clips were taken, read from the files themselves: EXIF through libexif
// (JPEG, HEIF, TIFF-based raws), the movie header of MP4 and QuickTime clips.
class ExifPhotoDates final : public PhotoDates {
public:
    std::optional<WallClockTime> dateTaken(const std::u16string& path) override;
    WallClockTime onLocalWallClock(FileTime moment) override;
};

} // namespace quorvane
