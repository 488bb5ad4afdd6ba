#pragma once

#include "core/text/TextList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

// A list of texts whose every unit fits in a byte, kept a byte a unit: half the room of a
// TextList, for texts that are held long or in large numbers and read seldom. Read back as
// UTF-16.
class NarrowTextList {
public:
    // Keeps `list` so where every unit of it fits in a byte, and says whether it did; otherwise
    // this list is left empty.
    bool pack(const TextList& list);

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::u16string operator[](std::size_t position) const;
    // Entry `position` appended to `text`.
    void appendTo(std::size_t position, std::u16string& text) const;
    // For reads out of order at scale, as TextList's.
    void prefetchEnd(std::size_t position) const { prefetch(m_ends.data() + position); }
    void prefetchUnits(std::size_t position) const
    {
        prefetch(m_bytes.data() + (position == 0 ? 0 : m_ends[position - 1]));
    }

private:
    static void prefetch([[maybe_unused]] const void* address)
    {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(address);
#endif
    }

    std::string m_bytes;
    std::vector<std::uint32_t> m_ends;
};

} // namespace quorvane
