#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// A Windows path in the form that lifts the 260-character limit: "\\?\C:\…" for a drive path,
// "\\?\UNC\server\share\…" for a share. The system takes such a path literally, so the path is
// tidied first, as the system would tidy a plain one: "/" becomes "\", repeated separators go,
// "." and ".." segments are resolved (never above the drive or the share), and no separator
// ends it but the root's ("\\?\C:\"). A path already in
// that form, a device path ("\\.\…") and a path that is not absolute come back unchanged.
std::u16string ExtendedLengthPath(std::u16string_view path);

} // namespace quorvane
