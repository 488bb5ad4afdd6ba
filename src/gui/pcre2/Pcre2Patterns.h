#pragma once

#include "core/ports/Patterns.h"

#include <cstdint>

namespace quorvane {

// The Patterns port over PCRE2's 16-bit library: UTF mode, so that a Chinese character or an
// emoji is one character, with names that are not valid UTF-16 matched all the same; the JIT
// where the platform has one; and limits on the work of each name, so that a pattern that
// backtracks without end ends in a verdict rather than a hang. No Qt: the fuzz targets build it.
class Pcre2Patterns final : public Patterns {
public:
    // A name is at most a few hundred characters: a fair pattern needs a small part of these.
    static constexpr std::uint32_t matchLimit = 200000;
    static constexpr std::uint32_t depthLimit = 2000;
    static constexpr std::uint32_t heapLimitKib = 4096;

    CompiledOrError compile(std::u16string_view pattern, std::u16string_view replacement,
                            bool matchCase) const override;
};

} // namespace quorvane
