#pragma once

namespace quorvane {

// The character that joins a folder path and a name.
#ifdef _WIN32
inline constexpr char16_t PathSeparator = u'\\';
#else
inline constexpr char16_t PathSeparator = u'/';
#endif

} // namespace quorvane
