#include "core/text/NarrowTextList.h"

#include <algorithm>

namespace quorvane {

bool NarrowTextList::pack(const TextList& list)
{
    std::string().swap(m_bytes);
    std::vector<std::uint32_t>().swap(m_ends);
    // The units and the ends as the list keeps them, each in one run: the ends in bytes are
    // the ends in units. One look first, so that a list with a wider unit costs no room.
    const std::u16string_view units = list.allUnits();
    char16_t all = 0;
    for (const char16_t unit : units)
        all |= unit;
    if (all > 0xFF)
        return false;
    m_bytes.resize(units.size());
    std::transform(units.begin(), units.end(), m_bytes.begin(),
                   [](char16_t unit) { return static_cast<char>(unit); });
    m_ends.assign(list.ends().begin(), list.ends().end());
    return true;
}

std::u16string NarrowTextList::operator[](std::size_t position) const
{
    std::u16string text;
    appendTo(position, text);
    return text;
}

void NarrowTextList::appendTo(std::size_t position, std::u16string& text) const
{
    const std::size_t start = position == 0 ? 0 : m_ends.at(position - 1);
    const std::size_t end = m_ends.at(position);
    const std::size_t at = text.size();
    text.resize(at + (end - start));
    char16_t* out = text.data() + at;
    for (std::size_t i = start; i < end; ++i)
        *out++ = static_cast<unsigned char>(m_bytes[i]);
}

} // namespace quorvane
