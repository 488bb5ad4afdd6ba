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

} // namespace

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
    // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
    if (::MoveFileExW(wideFromText(from).c_str(), wideFromText(to).c_str(), 0))
        return {};
    return errorFromWindows(::GetLastError());
}

} // namespace quorvane
