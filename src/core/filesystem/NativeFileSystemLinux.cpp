#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/filesystem/RenameCheck.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace quorvane {

namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

std::error_code unrepresentableName()
{
    return std::make_error_code(std::errc::illegal_byte_sequence);
}

EntryKind kindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    if (S_ISREG(mode))
        return EntryKind::File;
    return EntryKind::Special;
}

bool startsWithDot(std::u16string_view name)
{
    return !name.empty() && name.front() == u'.';
}

std::u16string_view lastComponent(std::u16string_view path)
{
    const auto slash = path.find_last_of(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// Both names are relative to `folder` (AT_FDCWD for full paths).
int renameNoReplace(int folder, const char* from, const char* to)
{
#ifdef SYS_renameat2
    return static_cast<int>(::syscall(SYS_renameat2, folder, from, folder, to, RENAME_NOREPLACE));
#else
    (void)folder;
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

// For file systems that refuse RENAME_NOREPLACE: a hard link fails on an existing target, so
// nothing is replaced; the old name is dropped only once the new one is in place.
std::error_code renameByLink(int folder, const char* from, const char* to)
{
    if (::linkat(folder, from, folder, to, 0) != 0) {
        const std::error_code linkError = lastError();
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
            return linkError;
        // No hard links here either (FAT and the like): check, then rename. The gap between
        // the two is the best such a file system allows.
        struct stat target;
        if (::fstatat(folder, to, &target, AT_SYMLINK_NOFOLLOW) == 0)
            return std::make_error_code(std::errc::file_exists);
        if (errno != ENOENT)
            return lastError();
        if (::renameat(folder, from, folder, to) != 0)
            return lastError();
        return {};
    }
    if (::unlinkat(folder, from, 0) != 0) {
        const std::error_code unlinkError = lastError();
        ::unlinkat(folder, to, 0);
        return unlinkError;
    }
    return {};
}

std::error_code renameIn(int folder, const std::string& from, const std::string& to)
{
    if (renameNoReplace(folder, from.c_str(), to.c_str()) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return lastError();
    return renameByLink(folder, from.c_str(), to.c_str());
}

// A name that stays in the folder it is resolved in.
bool isPlainName(std::u16string_view name)
{
    return !name.empty() && name.find(u'/') == std::u16string_view::npos && name != u"." &&
           name != u"..";
}

// The name of `path` when it lies directly in `folder`.
std::optional<std::u16string_view> nameIn(std::u16string_view folder, std::u16string_view path)
{
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != u'/')
        return std::nullopt;
    const std::u16string_view name = path.substr(folder.size() + 1);
    if (!isPlainName(name))
        return std::nullopt;
    return name;
}

} // namespace

std::error_code NativeFileSystem::listFolder(const std::u16string& folder,
                                             std::vector<FolderEntry>& entries,
                                             ListingProgress* progress)
{
    std::string folderBytes;
    if (!NativeBytesFromText(folder, folderBytes))
        return unrepresentableName();
    DIR* dir = ::opendir(folderBytes.c_str());
    if (dir == nullptr)
        return lastError();
    const int dirFd = ::dirfd(dir);
    std::error_code result;
    std::size_t read = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                result = lastError();
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        FolderEntry item;
        item.name = TextFromNativeBytes(name);
        item.hidden = name[0] == '.';
        switch (entry->d_type) {
        case DT_REG:
            item.kind = EntryKind::File;
            break;
        case DT_DIR:
            item.kind = EntryKind::Directory;
            break;
        case DT_LNK:
        case DT_UNKNOWN: {
            // A link counts as what it points to; a broken one cannot be read.
            struct stat status;
            if (::fstatat(dirFd, name, &status, 0) == 0)
                item.kind = kindOfMode(status.st_mode);
            else
                item.kind = EntryKind::Unreadable;
            break;
        }
        default:
            item.kind = EntryKind::Special;
            break;
        }
        entries.push_back(std::move(item));
        if (progress != nullptr && !progress->keepReading(++read))
            break;
    }
    ::closedir(dir);
    return result;
}

std::optional<PathAttributes> NativeFileSystem::attributes(const std::u16string& path)
{
    std::string bytes;
    if (!NativeBytesFromText(path, bytes))
        return std::nullopt;
    struct stat status;
    if (::stat(bytes.c_str(), &status) != 0)
        return std::nullopt;
    PathAttributes attributes;
    attributes.directory = S_ISDIR(status.st_mode);
    attributes.hidden = startsWithDot(lastComponent(path));
    return attributes;
}

NativeFileSystem::~NativeFileSystem()
{
    endRenames();
}

void NativeFileSystem::beginRenames(const std::u16string& folder)
{
    endRenames();
    std::string bytes;
    if (folder.empty() || !NativeBytesFromText(folder, bytes))
        return;
    // Without the handle every rename still works, by its full paths.
    m_folderHandle = ::open(bytes.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folderHandle >= 0)
        m_folder = folder;
}

void NativeFileSystem::endRenames()
{
    if (m_folderHandle >= 0)
        ::close(m_folderHandle);
    m_folderHandle = -1;
    m_folder.clear();
}

std::error_code NativeFileSystem::renameInFolder(const std::u16string& folder,
                                                 std::u16string_view from, std::u16string_view to)
{
    // Anything but two plain names in the open folder goes by its full paths.
    if (m_folderHandle < 0 || folder != m_folder || !isPlainName(from) || !isPlainName(to))
        return FileSystem::renameInFolder(folder, from, to);
    if (const std::error_code refused = CheckRenameIn(folder, from, to))
        return refused;
    if (!NativeBytesFromText(from, m_fromBytes) || !NativeBytesFromText(to, m_toBytes))
        return unrepresentableName();
    return renameIn(m_folderHandle, m_fromBytes, m_toBytes);
}

std::error_code NativeFileSystem::rename(const std::u16string& from, const std::u16string& to)
{
    if (m_folderHandle >= 0) {
        const auto fromName = nameIn(m_folder, from);
        const auto toName = nameIn(m_folder, to);
        if (fromName && toName)
            return renameInFolder(m_folder, *fromName, *toName);
    }
    if (const std::error_code refused = CheckRename(from, to))
        return refused;
    if (!NativeBytesFromText(from, m_fromBytes) || !NativeBytesFromText(to, m_toBytes))
        return unrepresentableName();
    return renameIn(AT_FDCWD, m_fromBytes, m_toBytes);
}

} // namespace quorvane
