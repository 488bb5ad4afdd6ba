#include "core/filesystem/ExtendedPath.h"
#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/filesystem/RenameCheck.h"

#include <algorithm>
#include <cstdint>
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
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
        return std::make_error_code(std::errc::io_error);
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
        return std::make_error_code(std::errc::device_or_resource_busy);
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

// Every path goes to the system in its long form, so that a folder deeper than 260 characters
// is listed and renamed on a Windows without the long-path policy.
std::wstring systemPath(std::u16string_view path)
{
    return WideFromText(ExtendedLengthPath(path));
}

constexpr DWORD hiddenBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::wstring_view lastComponent(std::wstring_view path)
{
    const auto separator = path.find_last_of(L"\\/");
    return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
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
    const std::wstring folder(to.substr(0, to.size() - lastComponent(to).size()));
    const std::u16string newName = TextFromWide(lastComponent(to));
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string digits =
            std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(attempt);
        const std::u16string tag(digits.begin(), digits.end());
        // No longer than a long new name, so that it fits wherever the new name fits: the new
        // name gives up its start (at least its last 16 units stay).
        const std::size_t tagged = TemporaryName(u"", tag, std::size_t(-1)).size();
        const std::wstring temporary =
            folder +
            WideFromText(TemporaryName(
                newName, tag,
                std::max(newName.size(), tagged + std::min<std::size_t>(newName.size(), 16))));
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
                                             std::vector<FolderEntry>& entries,
                                             ListingProgress* progress)
{
    std::u16string everything = folder;
    if (everything.empty() || (everything.back() != u'\\' && everything.back() != u'/'))
        everything += u'\\';
    everything += u'*';
    const std::wstring pattern = systemPath(everything);
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return {};
        // A file read as a folder answers ERROR_DIRECTORY or ERROR_PATH_NOT_FOUND, by system;
        // either way the reason to tell is that it is no folder.
        const DWORD attributes = ::GetFileAttributesW(systemPath(folder).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return std::make_error_code(std::errc::not_a_directory);
        return errorFromWindows(code);
    }
    std::error_code result;
    std::size_t read = 0;
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        FolderEntry item;
        item.name = TextFromWide(name);
        item.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Directory
                                                                       : EntryKind::File;
        item.hidden = (data.dwFileAttributes & hiddenBits) != 0;
        entries.push_back(std::move(item));
        if (progress != nullptr && !progress->keepReading(++read)) {
            ::FindClose(find);
            return {};
        }
    } while (::FindNextFileW(find, &data));
    const DWORD code = ::GetLastError();
    if (code != ERROR_NO_MORE_FILES)
        result = errorFromWindows(code);
    ::FindClose(find);
    return result;
}

// Windows folds case and keeps its own rules for names everywhere.
FolderNaming NativeFileSystem::folderNaming(const std::u16string&, std::u16string_view,
                                            std::u16string_view)
{
    return {true, true};
}

std::optional<PathAttributes> NativeFileSystem::attributes(const std::u16string& path)
{
    const DWORD bits = ::GetFileAttributesW(systemPath(path).c_str());
    if (bits == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    PathAttributes attributes;
    attributes.directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
    attributes.hidden = (bits & hiddenBits) != 0;
    return attributes;
}

std::optional<FileTime> NativeFileSystem::modificationTime(const std::u16string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(systemPath(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    // FILETIME counts 100 ns from 1601; the system clock counts from 1970.
    constexpr std::int64_t from1601To1970 = 116444736000000000;
    const std::int64_t ticks =
        static_cast<std::int64_t>((std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                  data.ftLastWriteTime.dwLowDateTime);
    return FileTime(std::chrono::nanoseconds((ticks - from1601To1970) * 100));
}

std::error_code NativeFileSystem::rename(const std::u16string& from, const std::u16string& to)
{
    if (const std::error_code refused = CheckRename(from, to))
        return refused;
    const std::wstring source = systemPath(from);
    const std::wstring target = systemPath(to);
    if (source != target && sameIgnoringCase(source, target))
        return renameThroughTemporary(source, target);
    // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
    if (::MoveFileExW(source.c_str(), target.c_str(), 0))
        return {};
    return errorFromWindows(::GetLastError());
}

} // namespace quorvane
