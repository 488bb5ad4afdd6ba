#pragma once

#include <optional>
#include <string>

namespace quorvane {

// Windows' own folder browser, as Windows users know it: owned by `ownerWindow` (a window
// handle, or null), starting at the desktop, the prompt above the tree, an edit box for a typed
// or pasted path, file-system folders only. The chosen folder's path, or nothing when the
// browser was cancelled or the choice has no path on disk.
std::optional<std::u16string> BrowseWithShell(void* ownerWindow, const std::u16string& prompt);

} // namespace quorvane
