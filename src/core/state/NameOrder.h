#pragma once

#include "core/text/TextList.h"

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
void SortNames(std::vector<std::u16string>& names);
void SortNames(TextList& names);
// The positions of `names` in name order, equal names in the order they stand.
std::vector<std::uint32_t> NameOrderOf(const TextList& names);

} // namespace quorvane
