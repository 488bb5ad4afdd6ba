#include "core/state/NameOrder.h"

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

// A name as the sort sees it: its first eight upper-cased units packed into two integers that
// compare as the units do, and where the rest of its upper-cased units lie in one shared buffer.
// Most comparisons end at the packed head, without touching the names themselves.
struct SortKey {
    std::uint64_t head[2];
    std::uint32_t rest;   // offset of unit 8 in the buffer
    std::uint32_t length; // units in the name
    std::uint32_t index;  // position in the unsorted list
};

constexpr std::size_t headUnits = 8;
// From here a second thread sorts half of the names: below it, starting one costs more than
// it saves.
constexpr std::size_t sortsInHalves = 1 << 16;

int compareRest(const char16_t* buffer, const SortKey& a, const SortKey& b)
{
    const std::size_t aRest = a.length > headUnits ? a.length - headUnits : 0;
    const std::size_t bRest = b.length > headUnits ? b.length - headUnits : 0;
    const std::size_t common = std::min(aRest, bRest);
    const char16_t* x = buffer + a.rest;
    const char16_t* y = buffer + b.rest;
    for (std::size_t i = 0; i < common; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    if (a.length != b.length)
        return a.length < b.length ? -1 : 1;
    return 0;
}

} // namespace

namespace {

// Where the first 16 units of every name upper-case to below 0x100, as in most folders, each
// head holds those 16 a byte each, and the key is 20 bytes with no buffer beside it: names that
// tie over 16 units, rare, are compared in full.
struct NarrowKey {
    std::uint32_t head[4];
    std::uint32_t index;
};

constexpr std::size_t narrowUnits = 16;

template <typename Names>
bool makeNarrowKeys(const Names& names, const UpcaseTable& table, std::vector<NarrowKey>& keys)
{
    const std::size_t count = names.size();
    keys.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string_view name = names[i];
        const std::size_t inHead = std::min(name.size(), narrowUnits);
        // Padded with 0 as the wide heads are.
        std::uint32_t head[4] = {0, 0, 0, 0};
        for (std::size_t unit = 0; unit < inHead; ++unit) {
            const char16_t upcased = table[name[unit]];
            if (upcased > 0xFF)
                return false;
            head[unit / 4] |= std::uint32_t{upcased} << (24 - 8 * (unit % 4));
        }
        keys[i] = {{head[0], head[1], head[2], head[3]}, static_cast<std::uint32_t>(i)};
    }
    return true;
}

// The keys' indices in the order `less` gives. A large folder is sorted in two halves at once,
// then merged: every key is unique, so the order is the same as from one sort.
template <typename Key, typename Less>
void sortInto(std::vector<Key>& keys, const Less& less, std::vector<std::uint32_t>& order)
{
    if (keys.size() < sortsInHalves) {
        std::sort(keys.begin(), keys.end(), less);
        for (const Key& key : keys)
            order.push_back(key.index);
        return;
    }
    const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2);
    {
        std::jthread other([&] { std::sort(middle, keys.end(), less); });
        std::sort(keys.begin(), middle, less);
    }
    auto a = keys.begin();
    auto b = middle;
    while (a != middle && b != keys.end())
        order.push_back(less(*b, *a) ? (b++)->index : (a++)->index);
    for (; a != middle; ++a)
        order.push_back(a->index);
    for (; b != keys.end(); ++b)
        order.push_back(b->index);
}

// The positions of `names` in name order: keys packed once, then sorted.
template <typename Names> std::vector<std::uint32_t> nameOrderOf(const Names& names)
{
    const UpcaseTable& table = upcaseTable();
    const std::size_t count = names.size();
    std::vector<std::uint32_t> order;
    order.reserve(count);
    // Beyond what a key can point at, the names are compared where they lie.
    const auto byComparison = [&] {
        for (std::size_t i = 0; i < count; ++i)
            order.push_back(static_cast<std::uint32_t>(i));
        std::stable_sort(order.begin(), order.end(), [&names](std::uint32_t a, std::uint32_t b) {
            return NameOrderLess(names[a], names[b]);
        });
        return std::move(order);
    };
    if (count > UINT32_MAX)
        return byComparison();
    // Equal names keep their order.
    const auto tie = [&names, &table](std::uint32_t a, std::uint32_t b) {
        const std::u16string_view x = names[a];
        const std::u16string_view y = names[b];
        const int order = compareUpcased(table, x, y);
        if (order != 0)
            return order < 0;
        return x != y ? x < y : a < b;
    };

    {
        std::vector<NarrowKey> keys;
        if (makeNarrowKeys(names, table, keys)) {
            sortInto(
                keys,
                [&tie](const NarrowKey& a, const NarrowKey& b) {
                    for (std::size_t word = 0; word < 4; ++word) {
                        if (a.head[word] != b.head[word])
                            return a.head[word] < b.head[word];
                    }
                    return tie(a.index, b.index);
                },
                order);
            return order;
        }
    }

    std::size_t restUnits = 0;
    for (const std::u16string_view name : names)
        restUnits += name.size() > headUnits ? name.size() - headUnits : 0;
    if (restUnits > UINT32_MAX)
        return byComparison();

    // Written through pointers: no size check a unit.
    std::u16string buffer(restUnits, u'\0');
    char16_t* restEnd = buffer.data();
    std::vector<SortKey> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string_view name = names[i];
        const std::size_t size = name.size();
        const char16_t* units = name.data();
        SortKey& key = keys[i];
        // A name shorter than the head is padded with 0, below every unit, as a shorter name
        // sorts before a longer one; a real 0 unit ties with the padding and the rest decides.
        std::uint64_t head[2] = {0, 0};
        const std::size_t inHead = std::min(size, headUnits);
        for (std::size_t unit = 0; unit < inHead; ++unit)
            head[unit / 4] |= std::uint64_t{table[units[unit]]} << (48 - 16 * (unit % 4));
        key.head[0] = head[0];
        key.head[1] = head[1];
        key.rest = static_cast<std::uint32_t>(restEnd - buffer.data());
        key.length = static_cast<std::uint32_t>(size);
        key.index = static_cast<std::uint32_t>(i);
        for (std::size_t unit = headUnits; unit < size; ++unit)
            *restEnd++ = table[units[unit]];
    }

    const char16_t* rest = buffer.data();
    sortInto(
        keys,
        [rest, &names](const SortKey& a, const SortKey& b) {
            if (a.head[0] != b.head[0])
                return a.head[0] < b.head[0];
            if (a.head[1] != b.head[1])
                return a.head[1] < b.head[1];
            const int order = compareRest(rest, a, b);
            if (order != 0)
                return order < 0;
            const std::u16string_view x = names[a.index];
            const std::u16string_view y = names[b.index];
            return x != y ? x < y : a.index < b.index; // equal names keep their order
        },
        order);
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
