/*
 * Keeps a list of texts in blocks that copies of the list can share. Changes write through own()
 * and end with sync(), which refreshes the raw pointers and the size that the inline readers use.
 * Appending to an empty list shares the other list's blocks instead of copying units.
 */
#include "core/text/TextList.h"

#include <algorithm>
#include <atomic>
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

bool operator==(const TextList& a, const TextList& b)
{
    // Lists that share their blocks, or that both hold none, are equal without any units being
    // compared.
    if (a.m_blocks == b.m_blocks)
        return true;
    if (a.size() != b.size() || a.units() != b.units())
        return false;
    // An empty list may hold no blocks at all, so blocks are read only when both lists have
    // entries.
    return a.empty() ||
           (a.m_blocks->ends == b.m_blocks->ends && a.m_blocks->text == b.m_blocks->text);
}

void TextList::sync()
{
    // Without blocks, the pointers are null and the size is 0, which is how an empty list reads.
    m_text = m_blocks ? m_blocks->text.data() : nullptr;
    m_ends = m_blocks ? m_blocks->ends.data() : nullptr;
    m_size = m_blocks ? m_blocks->ends.size() : 0;
}

TextList::Blocks& TextList::ownCopy()
{
    // Copies shared blocks so that writes leave the other lists' entries as they were; with no
    // blocks, it starts empty ones.
    m_blocks = m_blocks ? std::make_shared<Blocks>(*m_blocks) : std::make_shared<Blocks>();
    return *m_blocks;
}

void TextList::tooLong()
{
    throw std::length_error("a list's texts are too long");
}

void TextList::reserve(std::size_t entries, std::size_t units)
{
    Blocks& blocks = own();
    blocks.ends.reserve(entries);
    blocks.text.reserve(units);
    sync();
}

void TextList::undoLongEntry(Blocks& blocks)
{
    // Cutting back to the last recorded end drops any units already appended for an entry that
    // does not fit, so the list is as it was before the throw.
    blocks.text.resize(blocks.ends.empty() ? 0 : blocks.ends.back());
    throw std::length_error("a list's texts are too long");
}

void TextList::pop_back()
{
    Blocks& blocks = own();
    blocks.ends.pop_back();
    blocks.text.resize(blocks.ends.empty() ? 0 : blocks.ends.back());
    sync();
}

void TextList::erase(std::size_t position)
{
    Blocks& blocks = own();
    const std::uint32_t start = position == 0 ? 0 : blocks.ends[position - 1];
    const std::uint32_t length = blocks.ends[position] - start;
    blocks.text.erase(start, length);
    blocks.ends.erase(blocks.ends.begin() + static_cast<std::ptrdiff_t>(position));
    // Later entries' ends shift down by the removed length: ends 2, 5 and 9, less entry 1 (3
    // units), become 2 and 6.
    for (auto end = blocks.ends.begin() + static_cast<std::ptrdiff_t>(position);
         end != blocks.ends.end(); ++end)
        *end -= length;
    sync();
}

void TextList::append(const TextList& other)
{
    if (other.empty())
        return;
    if (empty()) {
        // An empty list takes the other list's blocks as they are and shares them.
        m_blocks = other.m_blocks;
        sync();
        return;
    }
    if (other.units() > maxUnits - units())
        throw std::length_error("a list's texts are too long");
    const Blocks& from = *other.m_blocks; // kept alive by `other` even if it is this list
    Blocks& blocks = own();
    const auto offset = static_cast<std::uint32_t>(blocks.text.size());
    blocks.text.append(from.text);
    blocks.ends.reserve(blocks.ends.size() + from.ends.size());
    // Each end is moved past this list's text: ends of 3, plus other ends of 2 and 5, become 3, 5
    // and 8.
    for (std::size_t i = 0, count = from.ends.size(); i < count; ++i)
        blocks.ends.push_back(from.ends[i] + offset);
    sync();
}

void TextList::clear()
{
    if (m_blocks && m_blocks.use_count() == 1) {
        // The fence orders the other owners' last uses of these blocks, which ended when they let
        // go, before the clearing writes here.
        std::atomic_thread_fence(std::memory_order_acquire);
        m_blocks->text.clear();
        m_blocks->ends.clear();
    } else {
        // Shared blocks are let go rather than cleared, so the other lists' entries stay intact.
        m_blocks.reset();
    }
    sync();
}

void TextList::release()
{
    m_blocks.reset();
    sync();
}

void TextList::swapWithNext(std::size_t first)
{
    Blocks& blocks = own();
    const std::size_t start = first == 0 ? 0 : blocks.ends[first - 1];
    const std::size_t middle = blocks.ends[first];
    const std::size_t end = blocks.ends[first + 1];
    std::rotate(blocks.text.begin() + static_cast<std::ptrdiff_t>(start),
                blocks.text.begin() + static_cast<std::ptrdiff_t>(middle),
                blocks.text.begin() + static_cast<std::ptrdiff_t>(end));
    blocks.ends[first] = static_cast<std::uint32_t>(start + (end - middle));
    sync();
}

void TextList::permute(std::span<const std::size_t> order)
{
    TextList reordered;
    reordered.reserve(order.size(), units());
    for (const std::size_t from : order)
        reordered.push_back((*this)[from]);
    swap(reordered);
}

} // namespace quorvane
