#pragma once

#include "core/state/IndexIterator.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// An ordered list of texts kept one after the other in one block, with where each ends: at
// 100,000 entries that is two blocks instead of 100,000, and no string header for each entry.
// The entries are read as views, valid until the list next changes.
class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<std::u16string_view> entries);

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    // The code units of all the entries together.
    std::size_t units() const { return m_text.size(); }
    std::u16string_view operator[](std::size_t position) const
    {
        const std::size_t start = position == 0 ? 0 : m_ends[position - 1];
        return std::u16string_view(m_text).substr(start, m_ends[position] - start);
    }
    std::u16string_view front() const { return (*this)[0]; }
    std::u16string_view back() const { return (*this)[size() - 1]; }

    void reserve(std::size_t entries, std::size_t units);
    void push_back(std::u16string_view entry);
    void pop_back();
    // Keeps the blocks, so that filling the list again asks the allocator for nothing.
    void clear();
    // Gives the blocks back.
    void release();
    // The entries at `first` and `first + 1` change places.
    void swapWithNext(std::size_t first);
    // Entry i becomes the one that was at order[i]; order is a permutation of the positions.
    void permute(std::span<const std::size_t> order);

    using Iterator = IndexIterator<TextList, std::u16string_view>;
    using const_iterator = Iterator;
    using value_type = std::u16string_view;

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

    friend bool operator==(const TextList& a, const TextList& b)
    {
        return a.m_ends == b.m_ends && a.m_text == b.m_text;
    }

private:
    std::u16string m_text;
    std::vector<std::uint32_t> m_ends;
};

} // namespace quorvane
