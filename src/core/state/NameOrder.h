#pragma once

#include "core/text/TextList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// Names are listed in the order NTFS keeps them on every platform, so that the running numbers
// are the same wherever the program runs: code units compared after simple upper-casing, then
// exactly, to break ties between names that differ only in case.
char16_t SimpleUpcase(char16_t unit);
// The name with every unit simply upper-cased: one key for the names a folding folder takes
// for one.
std::u16string UpcasedName(std::u16string_view name);
bool NameOrderLess(std::u16string_view a, std::u16string_view b);

// Names as a folder takes them, folding case or not, without building the folded names.
struct FoldedNameHash {
    bool folded = false;
    std::size_t operator()(std::u16string_view name) const
    {
        std::size_t hash = 14695981039346656037ull;
        for (const char16_t unit : name) {
            hash ^= folded ? SimpleUpcase(unit) : unit;
            hash *= 1099511628211ull;
        }
        return hash;
    }
};

struct FoldedNameEqual {
    bool folded = false;
    bool operator()(std::u16string_view a, std::u16string_view b) const
    {
        if (a.size() != b.size())
            return false;
        if (!folded)
            return a == b;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i] && SimpleUpcase(a[i]) != SimpleUpcase(b[i]))
                return false;
        }
        return true;
    }
};
void SortNames(std::vector<std::u16string>& names);
void SortNames(TextList& names);
// The positions of `names` in name order, equal names in the order they stand.
std::vector<std::uint32_t> NameOrderOf(const TextList& names);

} // namespace quorvane
