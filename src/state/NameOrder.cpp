/*
 * Orders file names without regard to case, using a simple per-unit upper-case mapping, with raw
 * code units breaking ties. upcaseRanges is expanded once into a table with one entry for every
 * UTF-16 unit. NameOrderLess compares two names through that table. SortNames sorts a whole list
 * by the same rule: it packs each name's first eight upcased units into integers and copies the
 * rest into one buffer, so most comparisons touch no strings. Surrogate halves are mapped one at a
 * time, so characters outside the Basic Multilingual Plane keep their case.
 */
#include "state/NameOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quorvane {

namespace {

// A run of units from first to last, taken every stride units, each moved by delta. For example,
// {0x0101, 0x012F, 2, -1} maps 0x0101 to 0x0100 and 0x0103 to 0x0102, and leaves 0x0102 itself
// untouched.
struct UpcaseRange {
    char16_t first;
    char16_t last;
    std::uint8_t stride;
    int delta;
};

// Simple upper-case mappings of the Basic Multilingual Plane, as runs that share one offset.
constexpr UpcaseRange upcaseRanges[] = {
    {0x0061, 0x007A, 1, -32},   {0x00B5, 0x00B5, 1, 743},    {0x00E0, 0x00FE, 2, -32},
    {0x00E1, 0x00F6, 1, -32},   {0x00F9, 0x00FE, 1, -32},    {0x00FF, 0x00FF, 1, 121},
    {0x0101, 0x012F, 2, -1},    {0x0131, 0x0131, 1, -232},   {0x0133, 0x0137, 2, -1},
    {0x013A, 0x0148, 2, -1},    {0x014B, 0x0177, 2, -1},     {0x017A, 0x017E, 2, -1},
    {0x017F, 0x017F, 1, -300},  {0x0180, 0x0180, 1, 195},    {0x0183, 0x0185, 2, -1},
    {0x0188, 0x0188, 1, -1},    {0x018C, 0x018C, 1, -1},     {0x0192, 0x0192, 1, -1},
    {0x0195, 0x0195, 1, 97},    {0x0199, 0x0199, 1, -1},     {0x019A, 0x019A, 1, 163},
    {0x019E, 0x019E, 1, 130},   {0x01A1, 0x01A5, 2, -1},     {0x01A8, 0x01A8, 1, -1},
    {0x01AD, 0x01AD, 1, -1},    {0x01B0, 0x01B0, 1, -1},     {0x01B4, 0x01B6, 2, -1},
    {0x01B9, 0x01B9, 1, -1},    {0x01BD, 0x01BD, 1, -1},     {0x01BF, 0x01BF, 1, 56},
    {0x01C5, 0x01C5, 1, -1},    {0x01C6, 0x01C6, 1, -2},     {0x01C8, 0x01C8, 1, -1},
    {0x01C9, 0x01C9, 1, -2},    {0x01CB, 0x01CB, 1, -1},     {0x01CC, 0x01CC, 1, -2},
    {0x01CE, 0x01DC, 2, -1},    {0x01DD, 0x01DD, 1, -79},    {0x01DF, 0x01EF, 2, -1},
    {0x01F2, 0x01F2, 1, -1},    {0x01F3, 0x01F3, 1, -2},     {0x01F5, 0x01F5, 1, -1},
    {0x01F9, 0x021F, 2, -1},    {0x0223, 0x0233, 2, -1},     {0x023C, 0x023C, 1, -1},
    {0x023F, 0x0240, 1, 10815}, {0x0242, 0x0242, 1, -1},     {0x0247, 0x024F, 2, -1},
    {0x0250, 0x0250, 1, 10783}, {0x0251, 0x0251, 1, 10780},  {0x0252, 0x0252, 1, 10782},
    {0x0253, 0x0253, 1, -210},  {0x0254, 0x0254, 1, -206},   {0x0256, 0x0257, 1, -205},
    {0x0259, 0x0259, 1, -202},  {0x025B, 0x025B, 1, -203},   {0x025C, 0x025C, 1, 42319},
    {0x0260, 0x0260, 1, -205},  {0x0261, 0x0261, 1, 42315},  {0x0263, 0x0263, 1, -207},
    {0x0265, 0x0265, 1, 42280}, {0x0266, 0x0266, 1, 42308},  {0x0268, 0x0268, 1, -209},
    {0x0269, 0x0269, 1, -211},  {0x026A, 0x026A, 1, 42308},  {0x026B, 0x026B, 1, 10743},
    {0x026C, 0x026C, 1, 42305}, {0x026F, 0x026F, 1, -211},   {0x0271, 0x0271, 1, 10749},
    {0x0272, 0x0272, 1, -213},  {0x0275, 0x0275, 1, -214},   {0x027D, 0x027D, 1, 10727},
    {0x0280, 0x0280, 1, -218},  {0x0282, 0x0282, 1, 42307},  {0x0283, 0x0283, 1, -218},
    {0x0287, 0x0287, 1, 42282}, {0x0288, 0x0288, 1, -218},   {0x0289, 0x0289, 1, -69},
    {0x028A, 0x028B, 1, -217},  {0x028C, 0x028C, 1, -71},    {0x0292, 0x0292, 1, -219},
    {0x029D, 0x029D, 1, 42261}, {0x029E, 0x029E, 1, 42258},  {0x0345, 0x0345, 1, 84},
    {0x0371, 0x0373, 2, -1},    {0x0377, 0x0377, 1, -1},     {0x037B, 0x037D, 1, 130},
    {0x03AC, 0x03AC, 1, -38},   {0x03AD, 0x03AF, 1, -37},    {0x03B1, 0x03CB, 2, -32},
    {0x03B2, 0x03C1, 1, -32},   {0x03C2, 0x03C2, 1, -31},    {0x03C4, 0x03CB, 1, -32},
    {0x03CC, 0x03CC, 1, -64},   {0x03CD, 0x03CE, 1, -63},    {0x03D0, 0x03D0, 1, -62},
    {0x03D1, 0x03D1, 1, -57},   {0x03D5, 0x03D5, 1, -47},    {0x03D6, 0x03D6, 1, -54},
    {0x03D7, 0x03D7, 1, -8},    {0x03D9, 0x03EF, 2, -1},     {0x03F0, 0x03F0, 1, -86},
    {0x03F1, 0x03F1, 1, -80},   {0x03F2, 0x03F2, 1, 7},      {0x03F3, 0x03F3, 1, -116},
    {0x03F5, 0x03F5, 1, -96},   {0x03F8, 0x03F8, 1, -1},     {0x03FB, 0x03FB, 1, -1},
    {0x0430, 0x044F, 1, -32},   {0x0450, 0x045F, 1, -80},    {0x0461, 0x0481, 2, -1},
    {0x048B, 0x04BF, 2, -1},    {0x04C2, 0x04CE, 2, -1},     {0x04CF, 0x04CF, 1, -15},
    {0x04D1, 0x052F, 2, -1},    {0x0561, 0x0586, 1, -48},    {0x10D0, 0x10FA, 1, 3008},
    {0x10FD, 0x10FF, 1, 3008},  {0x13F8, 0x13FD, 1, -8},     {0x1C80, 0x1C80, 1, -6254},
    {0x1C81, 0x1C81, 1, -6253}, {0x1C82, 0x1C82, 1, -6244},  {0x1C83, 0x1C84, 1, -6242},
    {0x1C85, 0x1C85, 1, -6243}, {0x1C86, 0x1C86, 1, -6236},  {0x1C87, 0x1C87, 1, -6181},
    {0x1C88, 0x1C88, 1, 35266}, {0x1D79, 0x1D79, 1, 35332},  {0x1D7D, 0x1D7D, 1, 3814},
    {0x1D8E, 0x1D8E, 1, 35384}, {0x1E01, 0x1E95, 2, -1},     {0x1E9B, 0x1E9B, 1, -59},
    {0x1EA1, 0x1EFF, 2, -1},    {0x1F00, 0x1F07, 1, 8},      {0x1F10, 0x1F15, 1, 8},
    {0x1F20, 0x1F27, 1, 8},     {0x1F30, 0x1F37, 1, 8},      {0x1F40, 0x1F45, 1, 8},
    {0x1F51, 0x1F57, 2, 8},     {0x1F60, 0x1F67, 1, 8},      {0x1F70, 0x1F71, 1, 74},
    {0x1F72, 0x1F75, 1, 86},    {0x1F76, 0x1F77, 1, 100},    {0x1F78, 0x1F79, 1, 128},
    {0x1F7A, 0x1F7B, 1, 112},   {0x1F7C, 0x1F7D, 1, 126},    {0x1FB0, 0x1FB1, 1, 8},
    {0x1FBE, 0x1FBE, 1, -7205}, {0x1FD0, 0x1FD1, 1, 8},      {0x1FE0, 0x1FE1, 1, 8},
    {0x1FE5, 0x1FE5, 1, 7},     {0x214E, 0x214E, 1, -28},    {0x2170, 0x217F, 1, -16},
    {0x2184, 0x2184, 1, -1},    {0x24D0, 0x24E9, 1, -26},    {0x2C30, 0x2C5F, 1, -48},
    {0x2C61, 0x2C61, 1, -1},    {0x2C65, 0x2C65, 1, -10795}, {0x2C66, 0x2C66, 1, -10792},
    {0x2C68, 0x2C6C, 2, -1},    {0x2C73, 0x2C73, 1, -1},     {0x2C76, 0x2C76, 1, -1},
    {0x2C81, 0x2CE3, 2, -1},    {0x2CEC, 0x2CEE, 2, -1},     {0x2CF3, 0x2CF3, 1, -1},
    {0x2D00, 0x2D25, 1, -7264}, {0x2D27, 0x2D27, 1, -7264},  {0x2D2D, 0x2D2D, 1, -7264},
    {0xA641, 0xA66D, 2, -1},    {0xA681, 0xA69B, 2, -1},     {0xA723, 0xA72F, 2, -1},
    {0xA733, 0xA76F, 2, -1},    {0xA77A, 0xA77C, 2, -1},     {0xA77F, 0xA787, 2, -1},
    {0xA78C, 0xA78C, 1, -1},    {0xA791, 0xA793, 2, -1},     {0xA794, 0xA794, 1, 48},
    {0xA797, 0xA7A9, 2, -1},    {0xA7B5, 0xA7C3, 2, -1},     {0xA7C8, 0xA7CA, 2, -1},
    {0xA7D1, 0xA7D1, 1, -1},    {0xA7D7, 0xA7D9, 2, -1},     {0xA7F6, 0xA7F6, 1, -1},
    {0xAB53, 0xAB53, 1, -928},  {0xAB70, 0xABBF, 1, -38864}, {0xFF41, 0xFF5A, 1, -32},
};

using UpcaseTable = std::array<char16_t, 0x10000>;

const UpcaseTable& upcaseTable()
{
    // Built on the first call; C++ runs the initialization of a function-local static only once,
    // even across threads.
    static const UpcaseTable table = [] {
        UpcaseTable t;
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<char16_t>(i);
        // Ranges apply in table order, so where two ranges cover the same unit the later one wins;
        // units in no range map to themselves.
        for (const UpcaseRange& range : upcaseRanges) {
            for (unsigned unit = range.first; unit <= range.last; unit += range.stride)
                t[unit] = static_cast<char16_t>(static_cast<int>(unit) + range.delta);
        }
        return t;
    }();
    return table;
}

// Returns -1, 0 or 1. Units are compared after mapping, and if the shared prefix is equal the
// shorter name comes first, so "AB" precedes "ABC". Any char16_t is a valid index into the
// 0x10000-entry table.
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

// Maps exactly one unit to one unit.
char16_t SimpleUpcase(char16_t unit)
{
    return upcaseTable()[unit];
}

// Names that are equal after mapping fall back to a raw code-unit comparison. So two distinct
// names never compare equal, and the sorted result does not depend on input order.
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
    // Unit 0 fills the top 16 bits of head[0] and unit 7 the bottom 16 bits of head[1], so
    // comparing head[0] and then head[1] as integers compares the first eight units in order. For
    // example, upcased units 0x0041 and 0x0042 give head[0] 0x0041004200000000 and head[1] 0.
    std::uint64_t head[2];
    std::uint32_t rest;   // offset of unit 8 in the buffer
    std::uint32_t length; // units in the name
    std::uint32_t index;  // position in the unsorted list
};

// Eight because two 64-bit words hold four 16-bit units each.
constexpr std::size_t headUnits = 8;

// Reached only when both heads are equal. Compares the buffered units after the eighth; if one
// tail is a prefix of the other, or both names fit in the head, the shorter name comes first, as
// in compareUpcased.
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

// Builds one SortKey per name plus the shared tail buffer, sorts the keys, then moves the names
// into key order. Sorting small keys instead of strings reduces most comparisons to one or two
// integer compares.
void SortNames(std::vector<std::u16string>& names)
{
    const UpcaseTable& table = upcaseTable();
    const std::size_t count = names.size();
    std::size_t restUnits = 0;
    for (const std::u16string& name : names)
        restUnits += name.size() > headUnits ? name.size() - headUnits : 0;
    // index and rest are 32-bit, so a list whose count or total tail units exceed UINT32_MAX is
    // sorted as strings with NameOrderLess, which gives the same order.
    if (count > UINT32_MAX || restUnits > UINT32_MAX) {
        std::sort(names.begin(), names.end(), NameOrderLess);
        return;
    }

    std::u16string buffer;
    buffer.reserve(restUnits);
    // Value-initialized, so every head starts at zero and the units below can be OR-ed in.
    std::vector<SortKey> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string& name = names[i];
        SortKey& key = keys[i];
        // A name shorter than the head is padded with 0, below every unit, as a shorter name
        // sorts before a longer one; a real 0 unit ties with the padding and the rest decides.
        for (std::size_t unit = 0; unit < headUnits; ++unit) {
            const std::uint64_t value = unit < name.size() ? table[name[unit]] : 0;
            // unit / 4 picks the word and 48 - 16 * (unit % 4) the bit position, so unit 5 lands
            // in head[1] at bit 32.
            key.head[unit / 4] |= value << (48 - 16 * (unit % 4));
        }
        // A name of eight units or fewer adds nothing to the buffer; its offset still lies within
        // the buffer, and compareRest reads none of it.
        key.rest = static_cast<std::uint32_t>(buffer.size());
        key.length = static_cast<std::uint32_t>(name.size());
        key.index = static_cast<std::uint32_t>(i);
        for (std::size_t unit = headUnits; unit < name.size(); ++unit)
            buffer.push_back(table[name[unit]]);
    }

    // Taken only after the buffer is complete, because push_back can reallocate and move the data.
    const char16_t* rest = buffer.data();
    std::sort(keys.begin(), keys.end(), [rest, &names](const SortKey& a, const SortKey& b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        const int order = compareRest(rest, a, b);
        // The raw comparison of the original strings breaks ties the way NameOrderLess does, so
        // both sorting paths give one order.
        return order != 0 ? order < 0 : names[a.index] < names[b.index];
    });

    // Every index appears in exactly one key, so each source string is moved out exactly once.
    std::vector<std::u16string> sorted;
    sorted.reserve(count);
    for (const SortKey& key : keys)
        sorted.push_back(std::move(names[key.index]));
    names = std::move(sorted);
}

} // namespace quorvane
