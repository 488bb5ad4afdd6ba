#include "core/state/NameOrder.h"

#include "core/state/PageVector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <thread>

namespace quorvane {

namespace {

struct UpcaseRange {
    char16_t first;
    char16_t last;
    std::uint8_t stride;
    int delta;
};

// Simple upper-casing of the Basic Multilingual Plane, one unit to one unit, as runs that share
// one offset. Made from a named Unicode version by
//     python3 tools/upcase_table.py --unicode 14.0.0
constexpr UpcaseRange upcaseRanges[] = {
#include "core/state/UpcaseTable.inc"
};

using UpcaseTable = std::array<char16_t, 0x10000>;

const UpcaseTable& upcaseTable()
{
    static const UpcaseTable table = [] {
        UpcaseTable t;
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<char16_t>(i);
        for (const UpcaseRange& range : upcaseRanges) {
            for (unsigned unit = range.first; unit <= range.last; unit += range.stride)
                t[unit] = static_cast<char16_t>(static_cast<int>(unit) + range.delta);
        }
        return t;
    }();
    return table;
}

int compareUpcased(const UpcaseTable& table, std::u16string_view a, std::u16string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t x = table[a[i]];
        const char16_t y = table[b[i]];
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

} // namespace

char16_t SimpleUpcase(char16_t unit)
{
    return upcaseTable()[unit];
}

std::u16string UpcasedName(std::u16string_view name)
{
    std::u16string upcased(name);
    for (char16_t& unit : upcased)
        unit = SimpleUpcase(unit);
    return upcased;
}

bool NameOrderLess(std::u16string_view a, std::u16string_view b)
{
    const int order = compareUpcased(upcaseTable(), a, b);
    return order != 0 ? order < 0 : a < b;
}

namespace {

// A name as the sort sees it: its upper-cased units written so that bytes compare as the units
// do (a unit below 0xFF as that byte, any other as 0xFF and its two bytes), and the first 16
// of those bytes packed into four integers, padded with 0 as a shorter name sorts first. Most
// comparisons end there, without touching the names; names that tie over 16 bytes, rare, are
// compared in full.
struct SortKey {
    std::uint32_t head[4];
    std::uint32_t index; // position in the unsorted list
};

constexpr std::size_t headBytes = 16;
// From here a second thread makes and sorts half of the keys: below it, starting one costs
// more than it saves.
constexpr std::size_t sortsInHalves = 1 << 16;

template <typename Names>
void makeKeys(const Names& names, const UpcaseTable& table, std::vector<SortKey>& keys,
              std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last; ++i) {
        const std::u16string_view name = names[i];
        std::uint8_t bytes[headBytes + 2] = {};
        std::size_t filled = 0;
        for (std::size_t unit = 0; unit < name.size() && filled < headBytes; ++unit) {
            const char16_t upcased = table[name[unit]];
            if (upcased < 0xFF) {
                bytes[filled++] = static_cast<std::uint8_t>(upcased);
            } else {
                bytes[filled++] = 0xFF;
                bytes[filled++] = static_cast<std::uint8_t>(upcased >> 8);
                bytes[filled++] = static_cast<std::uint8_t>(upcased & 0xFF);
            }
        }
        SortKey& key = keys[i];
        for (std::size_t word = 0; word < 4; ++word) {
            const std::uint8_t* b = bytes + 4 * word;
            key.head[word] = std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                             std::uint32_t{b[2]} << 8 | std::uint32_t{b[3]};
        }
        key.index = static_cast<std::uint32_t>(i);
    }
}

std::uint8_t byteOf(const SortKey& key, std::size_t depth)
{
    return static_cast<std::uint8_t>(key.head[depth / 4] >> (24 - 8 * (depth % 4)));
}

// Sorts the keys in `from` by their head bytes from `depth` on, a byte at a time, into `to`
// (`into` says which of the two the result must land in; the other is the spare). Each pass
// spreads the keys by one byte into the other buffer, and the buckets are sorted from there; a
// byte every key shares costs a count and no pass. Few keys, or keys whose heads tie throughout,
// are left to `less`.
template <typename Less>
void radixSort(SortKey* keys, SortKey* spare, bool intoSpare, std::size_t count, std::size_t depth,
               const Less& less)
{
    constexpr std::size_t fewKeys = 256;
    std::size_t starts[257];
    while (true) {
        if (count < fewKeys || depth == headBytes) {
            std::sort(keys, keys + count, less);
            if (intoSpare)
                std::copy(keys, keys + count, spare);
            return;
        }
        std::fill(starts, starts + 257, 0);
        for (std::size_t i = 0; i < count; ++i)
            ++starts[byteOf(keys[i], depth) + 1];
        if (std::find(starts + 1, starts + 257, count) == starts + 257)
            break;
        ++depth;
    }
    for (std::size_t b = 1; b < 257; ++b)
        starts[b] += starts[b - 1];
    std::size_t next[256];
    std::copy(starts, starts + 256, next);
    for (std::size_t i = 0; i < count; ++i)
        spare[next[byteOf(keys[i], depth)]++] = keys[i];
    // The keys are in the spare now: each bucket sorts from there, back where it must end.
    for (std::size_t b = 0; b < 256; ++b) {
        const std::size_t size = starts[b + 1] - starts[b];
        if (size == 1 && !intoSpare)
            keys[starts[b]] = spare[starts[b]];
        else if (size > 1)
            radixSort(spare + starts[b], keys + starts[b], !intoSpare, size, depth + 1, less);
    }
}

// The positions of `names` in name order, equal names in their own order. A large folder is
// keyed and sorted in two halves at once, then merged: every key is unique, so the order is
// the same as from one sort.
template <typename Names> std::vector<std::uint32_t> nameOrderOf(const Names& names)
{
    const UpcaseTable& table = upcaseTable();
    const std::size_t count = names.size();
    std::vector<std::uint32_t> order;
    order.reserve(count);
    if (count > UINT32_MAX) {
        // Beyond what a key can point at, the names are compared where they lie.
        for (std::size_t i = 0; i < count; ++i)
            order.push_back(static_cast<std::uint32_t>(i));
        std::stable_sort(order.begin(), order.end(), [&names](std::uint32_t a, std::uint32_t b) {
            return NameOrderLess(names[a], names[b]);
        });
        return order;
    }
    const auto less = [&names, &table](const SortKey& a, const SortKey& b) {
        for (std::size_t word = 0; word < 4; ++word) {
            if (a.head[word] != b.head[word])
                return a.head[word] < b.head[word];
        }
        const std::u16string_view x = names[a.index];
        const std::u16string_view y = names[b.index];
        const int order = compareUpcased(table, x, y);
        if (order != 0)
            return order < 0;
        return x != y ? x < y : a.index < b.index;
    };
    std::vector<SortKey> keys(count);
    // Straight from the system and back: the next lists are not made beside it.
    PageVector<SortKey> spare(count);
    if (count < sortsInHalves) {
        makeKeys(names, table, keys, 0, count);
        radixSort(keys.data(), spare.data(), false, count, 0, less);
        for (const SortKey& key : keys)
            order.push_back(key.index);
        return order;
    }
    const std::size_t half = count / 2;
    const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(half);
    {
        std::jthread other([&] {
            makeKeys(names, table, keys, half, count);
            radixSort(keys.data() + half, spare.data() + half, false, count - half, 0, less);
        });
        makeKeys(names, table, keys, 0, half);
        radixSort(keys.data(), spare.data(), false, half, 0, less);
    }
    auto a = keys.begin();
    auto b = middle;
    while (a != middle && b != keys.end())
        order.push_back(less(*b, *a) ? (b++)->index : (a++)->index);
    for (; a != middle; ++a)
        order.push_back(a->index);
    for (; b != keys.end(); ++b)
        order.push_back(b->index);
    return order;
}

} // namespace

// Read in the sorted order, written one after the other: the reads do not wait on each other,
// as they would walking the order's cycles in place.
void SortNames(std::vector<std::u16string>& names)
{
    const std::vector<std::uint32_t> order = nameOrderOf(names);
    std::vector<std::u16string> sorted;
    sorted.reserve(names.size());
    for (const std::uint32_t from : order)
        sorted.push_back(std::move(names[from]));
    names = std::move(sorted);
}

std::vector<std::uint32_t> NameOrderOf(const TextList& names)
{
    return nameOrderOf(names);
}

void SortNames(TextList& names)
{
    const std::vector<std::uint32_t> order = nameOrderOf(names);
    TextList sorted;
    sorted.reserve(names.size(), names.units());
    for (const std::uint32_t from : order)
        sorted.push_back(names[from]);
    names.swap(sorted);
}

} // namespace quorvane
