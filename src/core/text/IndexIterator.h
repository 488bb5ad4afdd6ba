#pragma once

#include <cstddef>
#include <iterator>

namespace quorvane {

// A forward iterator over a list that hands out its entries by value (views or small records
// made on each read), by position.
template <typename List, typename Value> class IndexIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    IndexIterator() = default;
    IndexIterator(const List* list, std::size_t position) : m_list(list), m_position(position) {}
    Value operator*() const { return (*m_list)[m_position]; }
    IndexIterator& operator++()
    {
        ++m_position;
        return *this;
    }
    IndexIterator operator++(int)
    {
        IndexIterator before = *this;
        ++m_position;
        return before;
    }
    // How many entries lie from b to a, as with a list's positions.
    friend difference_type operator-(const IndexIterator& a, const IndexIterator& b)
    {
        return static_cast<difference_type>(a.m_position) -
               static_cast<difference_type>(b.m_position);
    }
    friend bool operator==(const IndexIterator& a, const IndexIterator& b)
    {
        return a.m_position == b.m_position;
    }

private:
    const List* m_list = nullptr;
    std::size_t m_position = 0;
};

} // namespace quorvane
