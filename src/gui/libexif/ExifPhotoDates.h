#pragma once

#include "core/ports/PhotoDates.h"

#include <cstddef>
#include <optional>

namespace quorvane {

// The times photos and clips were taken, read from the files themselves: EXIF through libexif
// (JPEG, HEIF, TIFF-based raws); Apple's creation date item, else the movie header, of MP4 and
// QuickTime clips.
class ExifPhotoDates final : public PhotoDates {
public:
    // How many files a list's reads keep open at once (by default 8).
    explicit ExifPhotoDates(std::optional<std::size_t> readsInFlight = std::nullopt)
        : m_readsInFlight(readsInFlight)
    {
    }

    std::optional<TimeTaken> timeTaken(const std::u16string& path) override;
    std::vector<std::optional<TimeTaken>>
    timesTaken(const std::vector<std::u16string>& paths,
               const std::function<bool(std::size_t done)>& keepGoing) override;
    WallClockTime onLocalWallClock(FileTime moment) override;
    Moment onComputerClock(WallClockTime wallClock) override;

private:
    std::optional<std::size_t> m_readsInFlight;
};

} // namespace quorvane
