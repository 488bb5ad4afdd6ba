#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvane {

// The longest name, in the units the platform counts (bytes on POSIX, UTF-16 units on Windows).
constexpr std::size_t LongestName = 255;

// What the platform's file system refuses in a rename before any call is made: a new name it
// cannot hold, or a name or path that is too long. The native port refuses exactly these, so a
// plan made with this check foretells what the run will report.
std::error_code CheckRename(std::u16string_view fromPath, std::u16string_view toPath);
// The same for a rename inside `folder` to a name, from a path of that length, without building
// either path.
std::error_code CheckRenameIn(std::u16string_view folder, std::size_t fromPathLength,
                              std::u16string_view toName);

// What the Windows file systems refuse in a name, wherever they are mounted: the reserved
// characters, control characters, a trailing dot or blank (Win32 would drop it), half of a
// surrogate pair (a name whose bytes are not UTF-8).
std::error_code CheckWindowsName(std::u16string_view name);

// The name a file takes between the two steps of a rename that changes only its case:
// "quorvane-renaming-<tag>-" and the new name, so that a person who finds it (the program was
// stopped between the steps) sees what it is and what it was to become. Where the whole would
// take more than `limit` units of the platform (bytes on POSIX), the new name loses its start,
// so that its extension stays.
std::u16string TemporaryName(std::u16string_view newName, std::u16string_view tag,
                             std::size_t limit);

// The last component of a path.
std::u16string_view NameOfPath(std::u16string_view path);

} // namespace quorvane
