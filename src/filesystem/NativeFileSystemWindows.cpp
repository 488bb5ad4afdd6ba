#include "filesystem/NativeFileSystem.h"
#include "filesystem/NativeText.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace quorvane {

namespace {

std::error_code errorFromWindows(DWORD code)
{
    switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::make_error_code(std::errc::file_exists);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILENAME_EXCED_RANGE:
        return std::make_error_code(std::errc::filename_too_long);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return std::make_error_code(std::errc::invalid_argument);
    case ERROR_NOT_SAME_DEVICE:
        return std::make_error_code(std::errc::cross_device_link);
    default:
        return {static_cast<int>(code), std::system_category()};
    }
}

constexpr DWORD hiddenBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Without the "\\?\" prefix Windows refuses longer names and paths, saying only that the
// path was not found.
constexpr std::size_t longestName = 255;
constexpr std::size_t longestPath = MAX_PATH - 1;

std::wstring_view lastComponent(std::wstring_view path)
{
    const auto separator = path.find_last_of(L"\\/");
    return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

// Win32 drops trailing dots and blanks from a name, so the file would end up under another
// name than the one asked for (and reported).
bool endsInDotOrBlank(std::wstring_view name)
{
    return !name.empty() && (name.back() == L'.' || name.back() == L' ');
}

// Half of a surrogate pair, as a find text cut through an emoji leaves behind: a broken
// character that POSIX refuses too and that not every Windows file system keeps.
bool holdsUnpairedSurrogate(std::wstring_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const wchar_t unit = name[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
            name[i + 1] <= 0xDFFF) {
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

bool sameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Some file systems (and Wine) take a rename that changes only the case of a name for a
// no-op, so such a rename passes through a temporary name; on a failure the file goes back.
std::error_code renameThroughTemporary(const std::wstring& from, const std::wstring& to)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        // Short, so that it fits wherever the new name fits.
        const std::wstring temporary =
            std::wstring(to.substr(0, to.size() - lastComponent(to).size())) + L"~quorvane" +
            std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
        if (!::MoveFileExW(from.c_str(), temporary.c_str(), 0)) {
            const std::error_code error = errorFromWindows(::GetLastError());
            if (error == std::errc::file_exists)
                continue;
            return error;
        }
        if (::MoveFileExW(temporary.c_str(), to.c_str(), 0))
            return {};
        const std::error_code error = errorFromWindows(::GetLastError());
        ::MoveFileExW(temporary.c_str(), from.c_str(), 0);
        return error;
    }
    return std::make_error_code(std::errc::file_exists);
}

} // namespace

NativeFileSystem::~NativeFileSystem() = default;

// Windows resolves paths cheaply enough; every rename takes its full paths.
void NativeFileSystem::beginRenames(const std::u16string&) {}
void NativeFileSystem::endRenames() {}

std::error_code NativeFileSystem::listFolder(const std::u16string& folder,
                                             std::vector<FolderEntry>& entries)
{
    const std::wstring pattern = wideFromText(folder) + L"\\*";
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        return code == ERROR_FILE_NOT_FOUND ? std::error_code{} : errorFromWindows(code);
    }
    std::error_code result;
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        FolderEntry item;
        item.name = textFromWide(name);
        item.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Directory
                                                                       : EntryKind::File;
        item.hidden = (data.dwFileAttributes & hiddenBits) != 0;
        entries.push_back(std::move(item));
    } while (::FindNextFileW(find, &data));
    const DWORD code = ::GetLastError();
    if (code != ERROR_NO_MORE_FILES)
        result = errorFromWindows(code);
    ::FindClose(find);
    return result;
}

std::optional<PathAttributes> NativeFileSystem::attributes(const std::u16string& path)
{
    const DWORD bits = ::GetFileAttributesW(wideFromText(path).c_str());
    if (bits == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    PathAttributes attributes;
    attributes.directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
    attributes.hidden = (bits & hiddenBits) != 0;
    return attributes;
}

std::error_code NativeFileSystem::rename(const std::u16string& from, const std::u16string& to)
{
    const std::wstring source = wideFromText(from);
    const std::wstring target = wideFromText(to);
    if (endsInDotOrBlank(lastComponent(target)))
        return std::make_error_code(std::errc::invalid_argument);
    if (holdsUnpairedSurrogate(lastComponent(target)))
        return std::make_error_code(std::errc::illegal_byte_sequence);
    if (lastComponent(target).size() > longestName || target.size() > longestPath ||
        source.size() > longestPath)
        return std::make_error_code(std::errc::filename_too_long);
    if (source != target && sameIgnoringCase(source, target))
        return renameThroughTemporary(source, target);
    // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
    if (::MoveFileExW(source.c_str(), target.c_str(), 0))
        return {};
    return errorFromWindows(::GetLastError());
}

} // namespace quorvane
