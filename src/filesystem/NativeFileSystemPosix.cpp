/*
 * Serves the FileSystem calls on POSIX. UTF-16 paths become native bytes through
 * nativeBytesFromText, and a path with no byte form fails with illegal_byte_sequence. System
 * failures come back as errno in the generic category. listFolder sorts entries by d_type, asking
 * fstatat for links and unknown types, and attributes follows links. rename asks renameat2 not to
 * replace, and falls back to renameByLink where the kernel or file system refuses that flag.
 */
#include "filesystem/NativeFileSystem.h"
#include "filesystem/NativeText.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace quorvane {

namespace {

// Must run right after the failing call, before anything else can change errno.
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

// "/a/.b" gives ".b"; a trailing slash gives an empty component, so "/a/.b/" is not hidden.
std::u16string_view lastComponent(std::u16string_view path)
{
    const auto slash = path.find_last_of(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// Goes through syscall, as libc may have no wrapper. Without the call number it fails with ENOSYS,
// which rename takes as the cue to fall back.
int renameNoReplace(const char* from, const char* to)
{
#ifdef SYS_renameat2
    return static_cast<int>(
        ::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// For file systems that refuse RENAME_NOREPLACE: a hard link fails on an existing target, so
// nothing is replaced; the old name is dropped only once the new one is in place.
std::error_code renameByLink(const char* from, const char* to)
{
    if (::link(from, to) != 0) {
        const std::error_code linkError = lastError();
        // EEXIST and every error that does not mean "no hard links" return as they are.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
            return linkError;
        // No hard links here either (FAT and the like): check, then rename. The gap between
        // the two is the best such a file system allows.
        struct stat target;
        // lstat, so a dangling link at the target counts as taken.
        if (::lstat(to, &target) == 0)
            return std::make_error_code(std::errc::file_exists);
        if (errno != ENOENT)
            return lastError();
        if (::rename(from, to) != 0)
            return lastError();
        return {};
    }
    // Both names exist now. If the old one cannot go, the new one is dropped so the file keeps one
    // name, and the first error is reported.
    if (::unlink(from) != 0) {
        const std::error_code unlinkError = lastError();
        ::unlink(to);
        return unlinkError;
    }
    return {};
}

} // namespace

std::error_code NativeFileSystem::listFolder(const std::u16string& folder,
                                             std::vector<FolderEntry>& entries)
{
    std::string folderBytes;
    if (!nativeBytesFromText(folder, folderBytes))
        return unrepresentableName();
    DIR* dir = ::opendir(folderBytes.c_str());
    if (dir == nullptr)
        return lastError();
    // fstatat below takes names relative to the open folder, with no path joining.
    const int dirFd = ::dirfd(dir);
    std::error_code result;
    for (;;) {
        // readdir returns null both at the end and on failure; only a changed errno tells them
        // apart.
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
        item.name = textFromNativeBytes(name);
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
        // Appended, not replaced. On a failure the entries read so far stay, and the error is
        // returned.
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    return result;
}

std::optional<PathAttributes> NativeFileSystem::attributes(const std::u16string& path)
{
    std::string bytes;
    if (!nativeBytesFromText(path, bytes))
        return std::nullopt;
    struct stat status;
    if (::stat(bytes.c_str(), &status) != 0)
        return std::nullopt;
    PathAttributes attributes;
    attributes.directory = S_ISDIR(status.st_mode);
    // Hidden comes from the path's text, a leading dot, and not from the file.
    attributes.hidden = startsWithDot(lastComponent(path));
    return attributes;
}

std::error_code NativeFileSystem::rename(const std::u16string& from, const std::u16string& to)
{
    std::string fromBytes;
    std::string toBytes;
    if (!nativeBytesFromText(from, fromBytes) || !nativeBytesFromText(to, toBytes))
        return unrepresentableName();
    if (renameNoReplace(fromBytes.c_str(), toBytes.c_str()) == 0)
        return {};
    // EINVAL means the file system refuses the flag, and ENOSYS means there is no such call. An
    // existing target fails here with EEXIST.
    if (errno != EINVAL && errno != ENOSYS)
        return lastError();
    return renameByLink(fromBytes.c_str(), toBytes.c_str());
}

} // namespace quorvane
