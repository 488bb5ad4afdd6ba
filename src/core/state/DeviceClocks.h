#pragma once

#include "core/state/RenameState.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The furthest a device's clock is set right, either way.
inline constexpr std::chrono::hours LargestCorrection{48};

// A device among the chosen files, as the clock dialog lists it.
struct DeviceSummary {
    std::u16string key; // DeviceKey; empty for the files that name no device
    std::u16string device;
    std::u16string serial; // shown only where two devices share a name
    std::size_t files = 0;
    // Its files' earliest and latest time taken, on its own clock as read.
    std::optional<WallClockTime> earliest;
    std::optional<WallClockTime> latest;
    std::chrono::seconds correction{0};
    friend bool operator==(const DeviceSummary&, const DeviceSummary&) = default;
};

// The devices of the chosen files whose times are held, those that took the earliest first, the
// files that name none last.
std::vector<DeviceSummary> SummarizeDevices(const RenameState& state);

// The device of chosen position i where its time taken is held; nothing otherwise.
std::optional<std::u16string> DeviceAt(const RenameState& state, std::size_t position);

// Sets the clock of the device of chosen position `other` right, so that it was taken at the same
// moment as `reference`, adding to the correction it had. Nothing (and nothing changed) unless
// both times taken are held and the two devices differ, or where the correction would pass
// LargestCorrection.
struct Alignment {
    std::u16string key;
    std::chrono::seconds correction{0};
};
std::optional<Alignment> AlignDevices(RenameState& state, std::size_t reference, std::size_t other);

// A correction as people write it: "+1:02:03", "-0:03:20", "0:00:00"; hours up to 48.
std::optional<std::chrono::seconds> ParseCorrection(std::u16string_view text);
std::u16string CorrectionText(std::chrono::seconds correction);

} // namespace quorvane
