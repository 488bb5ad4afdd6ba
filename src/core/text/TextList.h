#pragma once

#include "core/text/IndexIterator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// An ordered list of texts kept one after the other in one block, with where each ends: at
// 100,000 entries that is two blocks instead of 100,000, and no string header for each entry.
// A copy shares the blocks until one side changes, so that a list and the list derived from it
// unchanged (the chosen names and the old paths' names) are held once, and a copy of the state
// for work on another thread costs nothing. Only one thread may change a given list object;
// copies of it may be read on other threads meanwhile. The entries are read as views, valid
// until the list next changes.
class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<std::u16string_view> entries);

    TextList(const TextList& other) = default;
    TextList(TextList&& other) noexcept { swap(other); }
    TextList& operator=(const TextList& other) = default;
    TextList& operator=(TextList&& other) noexcept
    {
        TextList(std::move(other)).swap(*this);
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The code units of all the entries together.
    std::size_t units() const { return m_size == 0 ? 0 : m_ends[m_size - 1]; }
    std::u16string_view operator[](std::size_t position) const
    {
        const std::size_t start = position == 0 ? 0 : m_ends[position - 1];
        return std::u16string_view(m_text + start, m_ends[position] - start);
    }
    std::u16string_view front() const { return (*this)[0]; }
    std::u16string_view back() const { return (*this)[size() - 1]; }
    // Every entry's units one after the other, and where each entry ends in them.
    std::u16string_view allUnits() const { return std::u16string_view(m_text, units()); }
    std::span<const std::uint32_t> ends() const { return std::span(m_ends, m_size); }

    void reserve(std::size_t entries, std::size_t units);
    void push_back(std::u16string_view entry)
    {
        Blocks& blocks = own();
        if (entry.size() > maxUnits - blocks.text.size()) [[unlikely]]
            tooLong();
        blocks.text.append(entry);
        blocks.ends.push_back(static_cast<std::uint32_t>(blocks.text.size()));
        sync(blocks);
    }
    // Appends `count` entries, entry i written by `write(i, text)` straight onto the end of
    // the list's text, appending only: no copy of it is made on the way.
    template <typename Write> void appendEach(std::size_t count, Write&& write)
    {
        Blocks& blocks = own();
        blocks.ends.reserve(blocks.ends.size() + count);
        for (std::size_t i = 0; i < count; ++i) {
            write(i, blocks.text);
            if (blocks.text.size() > maxUnits) [[unlikely]]
                undoLongEntry(blocks);
            blocks.ends.push_back(static_cast<std::uint32_t>(blocks.text.size()));
        }
        sync(blocks);
    }
    void pop_back();
    // Takes out the entry at `position`, the later ones closing up.
    void erase(std::size_t position);
    // Appends every entry of `other`, first to last.
    void append(const TextList& other);
    // Keeps the blocks where no copy shares them, so that filling the list again asks the
    // allocator for nothing.
    void clear();
    // Gives the blocks back.
    void release();
    // The entries at `first` and `first + 1` change places.
    void swapWithNext(std::size_t first);
    // Entry i becomes the one that was at order[i]; order is a permutation of the positions.
    void permute(std::span<const std::size_t> order);
    void swap(TextList& other) noexcept
    {
        m_blocks.swap(other.m_blocks);
        std::swap(m_text, other.m_text);
        std::swap(m_ends, other.m_ends);
        std::swap(m_size, other.m_size);
    }
    // Whether another list reads this one's blocks.
    bool sharesBlocks() const { return m_blocks && m_blocks.use_count() > 1; }
    // Whether both lists read the same blocks, as a copy does until either changes.
    bool sharesBlocksWith(const TextList& other) const
    {
        return m_blocks == other.m_blocks && m_blocks != nullptr;
    }
    // The blocks, to be known again later without keeping them: no other list may be told
    // from this one while it lives. A list alone on its blocks changes them in place.
    std::weak_ptr<const void> blocksSeen() const { return m_blocks; }
    bool readsBlocks(const std::weak_ptr<const void>& seen) const
    {
        return m_blocks != nullptr && !seen.owner_before(m_blocks) && !m_blocks.owner_before(seen);
    }

    // For reads out of order at scale: asks the processor for entry `position`'s end, and a
    // few entries later for its units (which reads that end), so that both are at hand by the
    // time the entry is read.
    void prefetchEnd(std::size_t position) const { prefetch(m_ends + position); }
    void prefetchUnits(std::size_t position) const
    {
        prefetch(m_text + (position == 0 ? 0 : m_ends[position - 1]));
    }

    using Iterator = IndexIterator<TextList, std::u16string_view>;
    using const_iterator = Iterator;
    using value_type = std::u16string_view;

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

    friend bool operator==(const TextList& a, const TextList& b);

private:
    static void prefetch([[maybe_unused]] const void* address)
    {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(address);
#endif
    }

    struct Blocks {
        std::u16string text;
        std::vector<std::uint32_t> ends;
    };
    // The blocks, this list's own, for a change; sync() after it.
    Blocks& own()
    {
        // Only the thread that changes this list can add a sharer, so a count of one stays one;
        // the fence orders this change after the reads of a sharer on another thread that let
        // go of the blocks.
        if (m_blocks && m_blocks.use_count() == 1) [[likely]] {
            std::atomic_thread_fence(std::memory_order_acquire);
            return *m_blocks;
        }
        return ownCopy();
    }
    Blocks& ownCopy();
    // Where the entries are read from, after a change.
    void sync();
    void sync(const Blocks& blocks)
    {
        m_text = blocks.text.data();
        m_ends = blocks.ends.data();
        m_size = blocks.ends.size();
    }
    [[noreturn]] static void tooLong();
    // 4 G units are 8 GB of names: no folder comes near, and the ends stay 4 bytes each.
    static constexpr std::size_t maxUnits = 0xffffffffu;
    // Takes back an entry that would pass maxUnits, and says so.
    [[noreturn]] static void undoLongEntry(Blocks& blocks);

    std::shared_ptr<Blocks> m_blocks;
    // The blocks' contents as read, kept beside them: a read costs no more than a vector's.
    const char16_t* m_text = nullptr;
    const std::uint32_t* m_ends = nullptr;
    std::size_t m_size = 0;
};

// For a walk of `list` in `order`, at step i: asks for the entries a few steps on, their ends
// first and their units once the ends are at hand. Any list with prefetchEnd and prefetchUnits.
template <typename List, typename Order>
void PrefetchAhead(const List& list, const Order& order, std::size_t i)
{
    constexpr std::size_t ahead = 16;
    if (i + 2 * ahead < order.size())
        list.prefetchEnd(order[i + 2 * ahead]);
    if (i + ahead < order.size())
        list.prefetchUnits(order[i + ahead]);
}

} // namespace quorvane
