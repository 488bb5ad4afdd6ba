#include "core/text/NarrowTextList.h"

namespace quorvane {

bool NarrowTextList::pack(const TextList& list)
{
    std::string().swap(m_bytes);
    std::vector<std::uint32_t>().swap(m_ends);
    // One look first, so that a list with a wider unit costs no room.
    char16_t all = 0;
    for (const std::u16string_view text : list) {
        for (const char16_t unit : text)
            all |= unit;
    }
    if (all > 0xFF)
        return false;
    // Written through pointers: no size check a unit.
    m_bytes.resize(list.units());
    m_ends.resize(list.size());
    char* out = m_bytes.data();
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (const char16_t unit : list[i])
            *out++ = static_cast<char>(unit);
        m_ends[i] = static_cast<std::uint32_t>(out - m_bytes.data());
    }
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
