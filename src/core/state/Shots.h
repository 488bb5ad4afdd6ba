#pragma once

#include "core/text/TextList.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane {

// The files of one shot: a RAW and its JPEG, a Live Photo's still and clip, and the sidecars
// that editors write beside them, which photo software matches by name. Names with the same
// base are one shot, and so is a name whose base is another name's whole name (IMG_1.JPG.xmp
// beside IMG_1.JPG); names are compared as the folder compares them.
struct Shots {
    static constexpr std::uint32_t none = UINT32_MAX;

    // For each name, its shot: 0, 1, … in the order each shot first appears.
    std::vector<std::uint32_t> shotOf;
    // For each name, the name it is a sidecar of (its base being that name), or none.
    std::vector<std::uint32_t> sidecarOf;
    std::uint32_t count = 0;
};

Shots FindShots(const TextList& names, bool comparesFolded);

} // namespace quorvane
