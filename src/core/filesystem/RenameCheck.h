#pragma once

#include <string_view>
#include <system_error>

namespace quorvane {

// What the platform's file system refuses in a rename before any call is made: a new name it
// cannot hold, or a name or path that is too long. The native port refuses exactly these, so a
// plan made with this check foretells what the run will report.
std::error_code CheckRename(std::u16string_view fromPath, std::u16string_view toPath);
// The same for a rename inside `folder`, from a path to a name, without building the new path.
std::error_code CheckRenameIn(std::u16string_view folder, std::u16string_view fromPath,
                              std::u16string_view toName);

// The last component of a path.
std::u16string_view NameOfPath(std::u16string_view path);

} // namespace quorvane
