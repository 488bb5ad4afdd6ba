#include "core/filesystem/RenameCheck.h"

#include "core/filesystem/NativeText.h"
#include "core/filesystem/PathSeparator.h"

namespace quorvane {

namespace {

#ifdef _WIN32
// The port hands the system every path in its "\\?\" form, which holds 32,767 units, the
// prefix ("\\?\UNC\" at most) included.
constexpr std::size_t longestPath = 32767 - 8;
#endif

// Win32 drops trailing dots and blanks from a name, so the file would end up under another
// name than the one asked for (and reported).
bool endsInDotOrBlank(std::u16string_view name)
{
    return !name.empty() && (name.back() == u'.' || name.back() == u' ');
}

bool isRefusedUnit(char16_t unit)
{
    return unit < 0x20 ||
           std::u16string_view(u"<>:\"/\\|?*").find(unit) != std::u16string_view::npos;
}

// Half of a surrogate pair, as a find text cut through an emoji leaves behind: a broken
// character that POSIX refuses too and that not every Windows file system keeps.
bool holdsUnpairedSurrogate(std::u16string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
            name[i + 1] <= 0xDFFF) {
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

std::size_t unitsOnDisk(std::u16string_view name)
{
#ifdef _WIN32
    return name.size();
#else
    return NativeByteCount(name).value_or(std::size_t(-1));
#endif
}

} // namespace

std::u16string_view NameOfPath(std::u16string_view path)
{
#ifdef _WIN32
    const auto separator = path.find_last_of(u"\\/");
#else
    const auto separator = path.find_last_of(PathSeparator);
#endif
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

std::error_code CheckWindowsName(std::u16string_view name)
{
    for (const char16_t unit : name) {
        if (isRefusedUnit(unit))
            return std::make_error_code(std::errc::invalid_argument);
    }
    if (endsInDotOrBlank(name))
        return std::make_error_code(std::errc::invalid_argument);
    if (holdsUnpairedSurrogate(name))
        return std::make_error_code(std::errc::illegal_byte_sequence);
    return {};
}

std::u16string TemporaryName(std::u16string_view newName, std::u16string_view tag,
                             std::size_t limit)
{
    const std::u16string start = u"quorvane-renaming-" + std::u16string(tag) + u"-";
    std::size_t from = 0;
    while (from < newName.size() &&
           unitsOnDisk(start + std::u16string(newName.substr(from))) > limit) {
        const char16_t unit = newName[from];
        from += unit >= 0xD800 && unit <= 0xDBFF && from + 1 < newName.size() ? 2 : 1;
    }
    return start + std::u16string(newName.substr(from));
}

std::error_code CheckRenameIn(std::u16string_view folder, std::size_t fromPathLength,
                              std::u16string_view name)
{
#ifdef _WIN32
    if (const std::error_code refused = CheckWindowsName(name))
        return refused;
    if (name.size() > LongestName || folder.size() + 1 + name.size() > longestPath ||
        fromPathLength > longestPath)
        return std::make_error_code(std::errc::filename_too_long);
#else
    (void)folder;
    (void)fromPathLength;
    const std::optional<std::size_t> bytes = NativeByteCount(name);
    if (!bytes)
        return std::make_error_code(std::errc::illegal_byte_sequence);
    if (*bytes > LongestName)
        return std::make_error_code(std::errc::filename_too_long);
#endif
    return {};
}

std::error_code CheckRename(std::u16string_view fromPath, std::u16string_view toPath)
{
    const std::u16string_view name = NameOfPath(toPath);
    return CheckRenameIn(
        toPath.substr(0, toPath.size() - name.size() - (name.size() < toPath.size() ? 1 : 0)),
        fromPath.size(), name);
}

} // namespace quorvane
