/*
 * Keeps an ordered list of UTF-16 texts as one block of units plus a vector of end offsets. Entry
 * i runs from the end of entry i−1 (or from 0) to its own end, and every change keeps the two in
 * step.
 */
#include "core/state/TextList.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quorvane {

TextList::TextList(std::initializer_list<std::u16string_view> entries)
{
    std::size_t units = 0;
    for (const std::u16string_view entry : entries)
        units += entry.size();
    reserve(entries.size(), units);
    for (const std::u16string_view entry : entries)
        push_back(entry);
}

void TextList::reserve(std::size_t entries, std::size_t units)
{
    m_ends.reserve(entries);
    m_text.reserve(units);
}

void TextList::push_back(std::u16string_view entry)
{
    // 4 G units are 8 GB of names: no folder comes near, and the ends stay 4 bytes each.
    if (entry.size() > std::numeric_limits<std::uint32_t>::max() - m_text.size())
        throw std::length_error("a list's texts are too long");
    m_text.append(entry);
    m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
}

void TextList::pop_back()
{
    m_ends.pop_back();
    // Cutting the text back to the new last end drops exactly the popped entry's units, and an
    // emptied list keeps none.
    m_text.resize(m_ends.empty() ? 0 : m_ends.back());
}

void TextList::clear()
{
    m_text.clear();
    m_ends.clear();
}

void TextList::release()
{
    std::u16string().swap(m_text);
    std::vector<std::uint32_t>().swap(m_ends);
}

void TextList::swapWithNext(std::size_t first)
{
    const std::size_t start = first == 0 ? 0 : m_ends[first - 1];
    const std::size_t middle = m_ends[first];
    const std::size_t end = m_ends[first + 1];
    std::rotate(m_text.begin() + static_cast<std::ptrdiff_t>(start),
                m_text.begin() + static_cast<std::ptrdiff_t>(middle),
                m_text.begin() + static_cast<std::ptrdiff_t>(end));
    // After the rotation the second entry comes first, so only the boundary between the two moves:
    // "ab" and "cde" with ends 2 and 5 become "cde" and "ab" with ends 3 and 5.
    m_ends[first] = static_cast<std::uint32_t>(start + (end - middle));
}

void TextList::permute(std::span<const std::size_t> order)
{
    // The reordered entries are built in a fresh list from views into this one, so the old entries
    // stay readable until the move at the end.
    TextList reordered;
    reordered.reserve(order.size(), m_text.size());
    for (const std::size_t from : order)
        reordered.push_back((*this)[from]);
    *this = std::move(reordered);
}

} // namespace quorvane
