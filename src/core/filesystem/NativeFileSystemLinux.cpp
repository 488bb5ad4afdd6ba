#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/filesystem/RenameCheck.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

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

bool exists(int folder, const char* name)
{
    struct stat status;
    return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// An error of the last step as the user should read it: a file system that refuses a name (FAT
// and exFAT through FUSE say ENOENT, others EINVAL) while the file is still there refused the
// new name.
std::error_code failure(int folder, const std::string& from, int error)
{
    if ((error == ENOENT || error == EINVAL) && exists(folder, from.c_str()))
        return std::make_error_code(std::errc::invalid_argument);
    return {error, std::generic_category()};
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Different names that differ only in the case of ASCII letters: every file system that folds
// case folds these.
bool differOnlyInAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size() || a == b)
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && !(isAsciiLetter(a[i]) && (a[i] ^ 0x20) == b[i]))
            return false;
    }
    return true;
}

// Names that a folder folding case may take for one: of the same length, differing only in
// ASCII letters of another case or where a unit is not ASCII. Wider than any folding, so that
// no change of case is missed; the rename through a temporary name tells the rest apart.
bool mayFoldToOne(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && x < 0x80 && y < 0x80 && !(isAsciiLetter(a[i]) && (x ^ 0x20) == y))
            return false;
    }
    return true;
}

bool sameFile(int folder, const char* a, const char* b)
{
    struct stat first;
    struct stat second;
    return ::fstatat(folder, a, &first, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(folder, b, &second, AT_SYMLINK_NOFOLLOW) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string randomTag()
{
    std::random_device random;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    return text;
}

// Renames within one folder, never replacing, with what the run has learnt of its file system.
// The steps return 0 or their errno.
class Renamer {
public:
    Renamer(int folder, NativeFileSystem::Habits& habits, std::string& tag)
        : m_folder(folder), m_habits(habits), m_tag(tag)
    {
    }

    std::error_code rename(const std::string& from, const std::string& to)
    {
        if (m_habits.foldsAsciiCase && differOnlyInAsciiCase(from, to))
            return changeCase(from, to);
        const int error = noReplace(from, to);
        if (error != EEXIST)
            return error == 0 ? std::error_code{} : failure(m_folder, from, error);
        // The new name may find the file itself: a change of case where the folder folds it.
        if (differOnlyInAsciiCase(from, to) && !m_habits.keepsCase && foldsCase(from, to))
            return changeCase(from, to);
        if (mayFoldToOne(from, to) && !m_habits.keepsCase && foundByFolding(from, to))
            return changeCase(from, to);
        if (mayFoldToOne(from, to) || sameFile(m_folder, from.c_str(), to.c_str()))
            return throughTemporary(from, to);
        return std::make_error_code(std::errc::file_exists);
    }

private:
    int noReplace(const std::string& from, const std::string& to)
    {
        if (!m_habits.noReplaceRefused) {
            if (renameNoReplace(m_folder, from.c_str(), to.c_str()) == 0)
                return 0;
            if (errno != EINVAL && errno != ENOSYS)
                return errno;
            // EINVAL may also be a name the file system refuses: the flag counts as refused
            // once another way has taken the same name.
            if (errno == ENOSYS)
                m_habits.noReplaceRefused = true;
            const int error = withoutFlag(from, to);
            if (error == 0)
                m_habits.noReplaceRefused = true;
            return error;
        }
        return withoutFlag(from, to);
    }

    // For file systems that refuse RENAME_NOREPLACE: a hard link fails on an existing target,
    // so nothing is replaced; the old name is dropped only once the new one is in place.
    int withoutFlag(const std::string& from, const std::string& to)
    {
        if (!m_habits.linksRefused) {
            if (::linkat(m_folder, from.c_str(), m_folder, to.c_str(), 0) == 0) {
                if (::unlinkat(m_folder, from.c_str(), 0) != 0) {
                    const int error = errno;
                    ::unlinkat(m_folder, to.c_str(), 0);
                    return error;
                }
                return 0;
            }
            if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
                m_habits.linksRefused = true;
            else if (errno != EMLINK)
                return errno;
        }
        return checkThenRename(from, to);
    }

    // No flag and no links (FAT, exFAT, SMB): look, then rename. A file made under the new
    // name between the two calls would be replaced. The look is no-follow, so that a link, even
    // a broken one, counts as taken; it resolves the name in the folder held open, as the
    // rename does, and finds a name of another case where the folder folds case. The gap is a
    // few microseconds against other programs only: the run renames one file at a time and
    // has just seen the name free. Nothing closer is to be had on such a file system.
    int checkThenRename(const std::string& from, const std::string& to)
    {
        struct stat target;
        if (::fstatat(m_folder, to.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0)
            return EEXIST;
        if (errno != ENOENT)
            return errno;
        return ::renameat(m_folder, from.c_str(), m_folder, to.c_str()) == 0 ? 0 : errno;
    }

    // Whether the folder folds case, from a look at its names: `to`, which differs from `from`
    // only in ASCII case, was found; if the folder lists `from` but not `to`, it was found by
    // folding, and every folder that folds case folds ASCII letters.
    bool foldsCase(const std::string& from, const std::string& to)
    {
        const auto [fromListed, toListed] = listed(from, to);
        if (fromListed && toListed)
            m_habits.keepsCase = true;
        m_habits.foldsAsciiCase = fromListed && !toListed;
        return m_habits.foldsAsciiCase;
    }

    // Whether `to`, found in the folder though not listed, can only be `from`: a change of case
    // beyond ASCII (É to é, Ｉ to ｉ, Greek, Cyrillic), whatever table the folder folds with.
    // The folder lists `from` and no other name that any folding could take for `to`. Where
    // another such name is listed, the folder's folding decides which file `to` finds, and the
    // rename goes the safe way through a temporary name that looks before each step.
    bool foundByFolding(const std::string& from, const std::string& to)
    {
        const std::string fromName = from.substr(nameStartOf(from));
        const std::string toName = to.substr(nameStartOf(to));
        bool fromListed = false;
        bool alone = true;
        const bool read = forEachName(to, [&](std::string_view name) {
            if (name == fromName)
                fromListed = true;
            else if (name == toName || mayFoldToOne(name, toName))
                alone = false;
        });
        return read && fromListed && alone;
    }

    // Whether the folder of `b` lists the names of `a` and `b`, exactly (no folding).
    std::pair<bool, bool> listed(const std::string& a, const std::string& b)
    {
        const std::size_t nameStart = nameStartOf(b);
        const std::string_view aName = std::string_view(a).substr(nameStart);
        const std::string_view bName = std::string_view(b).substr(nameStart);
        std::pair<bool, bool> found{false, false};
        forEachName(b, [&](std::string_view name) {
            found.first = found.first || aName == name;
            found.second = found.second || bName == name;
        });
        return found;
    }

    // Calls `see` with every name the folder of `path` lists; false when it cannot be read.
    template <typename See> bool forEachName(const std::string& path, See see)
    {
        const std::size_t nameStart = nameStartOf(path);
        const std::string folder = nameStart == 0 ? "." : path.substr(0, nameStart);
        const int handle = ::openat(m_folder, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0)
            return false;
        DIR* dir = ::fdopendir(handle);
        if (dir == nullptr) {
            ::close(handle);
            return false;
        }
        while (const dirent* entry = ::readdir(dir))
            see(std::string_view(entry->d_name));
        ::closedir(dir);
        return true;
    }

    static std::size_t nameStartOf(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? 0 : slash + 1;
    }

    // A change of ASCII case in a folder that folds it: the new name is the file itself. A
    // plain rename may do nothing (where the kernel sees one file under both names) and one
    // without replacing refuses, so the file goes to a temporary name first, then to the new
    // name. Where RENAME_NOREPLACE works, both steps use it. Where it does not, both are plain
    // renames: the temporary name carries this run's random tag, which no file can hold, and
    // the new name was the file itself until the first step (FUSE may still show it for a
    // while, so a look would be wrong). There, once a file of the program's own has shown that
    // a plain rename changes the case (as exfat-fuse does), it is one plain rename.
    std::error_code changeCase(const std::string& from, const std::string& to)
    {
        if (m_habits.noReplaceRefused && plainCaseChangeWorks(to)) {
            if (::renameat(m_folder, from.c_str(), m_folder, to.c_str()) == 0)
                return {};
            return failure(m_folder, from, errno);
        }
        return throughTemporary(from, to, true);
    }

    // Tried once a run in the folder of `to`, never with a file of the user's: a driver could
    // take the new name for another file and drop it, or do nothing and still succeed. An empty
    // file under a tagged name goes to the same name in capitals; only if the folder then lists
    // the new name and not the old does a plain rename count as a change of case. The file is
    // removed whatever happened.
    bool plainCaseChangeWorks(const std::string& to)
    {
        if (!m_habits.plainCaseChangeTried) {
            m_habits.plainCaseChangeTried = true;
            m_habits.plainCaseChangeWorks = tryPlainCaseChange(to.substr(0, nameStartOf(to)));
        }
        return m_habits.plainCaseChangeWorks;
    }

    bool tryPlainCaseChange(const std::string& folder)
    {
        const std::string name = "quorvane-case-check-" + tag();
        std::string capitals = name;
        for (char& c : capitals) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        const std::string before = folder + name;
        const std::string after = folder + capitals;
        const int file = ::openat(m_folder, before.c_str(),
                                  O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file < 0)
            return false;
        ::close(file);
        const bool renamed = ::renameat(m_folder, before.c_str(), m_folder, after.c_str()) == 0;
        const auto [beforeListed, afterListed] = listed(before, after);
        if (beforeListed)
            ::unlinkat(m_folder, before.c_str(), 0);
        else if (afterListed)
            ::unlinkat(m_folder, after.c_str(), 0);
        return renamed && afterListed && !beforeListed;
    }

    // Any other new name that may find the file itself (a change of case beyond ASCII, a folder
    // that folds more than case): through a temporary name, both steps without replacing; if
    // another file holds the new name after all, the second step fails and the file goes back.
    // `plainOnceRefused`: once the run knows RENAME_NOREPLACE refused, each step is a plain
    // rename, as a change of ASCII case in a folder that folds it allows.
    std::error_code throughTemporary(const std::string& from, const std::string& to,
                                     bool plainOnceRefused = false)
    {
        const auto step = [&](const std::string& a, const std::string& b) {
            if (plainOnceRefused && m_habits.noReplaceRefused)
                return ::renameat(m_folder, a.c_str(), m_folder, b.c_str()) == 0 ? 0 : errno;
            return noReplace(a, b);
        };
        const std::string temporary = temporaryName(to);
        if (temporary.empty())
            return std::make_error_code(std::errc::file_exists);
        if (const int error = step(from, temporary))
            return error == EEXIST ? std::make_error_code(std::errc::file_exists)
                                   : failure(m_folder, from, error);
        const int error = step(temporary, to);
        if (error == 0)
            return {};
        // Another file holds the new name after all: back under the old one.
        step(temporary, from);
        return error == EEXIST ? std::make_error_code(std::errc::file_exists)
                               : failure(m_folder, from, error);
    }

    // In the folder of `to` (which is a full path where the folder is AT_FDCWD).
    std::string temporaryName(const std::string& to)
    {
        const std::size_t nameStart = nameStartOf(to);
        std::string bytes;
        if (!NativeBytesFromText(
                TemporaryName(TextFromNativeBytes(std::string_view(to).substr(nameStart)),
                              TextFromNativeBytes(tag()), 255),
                bytes))
            return {};
        return to.substr(0, nameStart) + bytes;
    }

    // This run's tag, made when first needed.
    const std::string& tag()
    {
        if (m_tag.empty())
            m_tag = randomTag();
        return m_tag;
    }

    int m_folder;
    NativeFileSystem::Habits& m_habits;
    std::string& m_tag;
};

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

namespace {

// Reads a folder entry by entry, "." and ".." left out, handing each name (as the system gives
// its bytes), kind and hiddenness to `take` until it says stop.
template <typename Take>
std::error_code readFolder(const std::u16string& folder, ListingProgress* progress, Take&& take)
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
        EntryKind kind = EntryKind::File;
        switch (entry->d_type) {
        case DT_REG:
            kind = EntryKind::File;
            break;
        case DT_DIR:
            kind = EntryKind::Directory;
            break;
        case DT_LNK:
        case DT_UNKNOWN: {
            // A link counts as what it points to; a broken one cannot be read.
            struct stat status;
            if (::fstatat(dirFd, name, &status, 0) == 0)
                kind = kindOfMode(status.st_mode);
            else
                kind = EntryKind::Unreadable;
            break;
        }
        default:
            kind = EntryKind::Special;
            break;
        }
        take(name, kind, name[0] == '.');
        if (progress != nullptr && !progress->keepReading(++read))
            break;
    }
    ::closedir(dir);
    return result;
}

} // namespace

std::error_code NativeFileSystem::listFolder(const std::u16string& folder,
                                             std::vector<FolderEntry>& entries,
                                             ListingProgress* progress)
{
    return readFolder(folder, progress, [&entries](const char* name, EntryKind kind, bool hidden) {
        entries.push_back(FolderEntry{TextFromNativeBytes(name), kind, hidden});
    });
}

std::error_code NativeFileSystem::listFolderNames(const std::u16string& folder,
                                                  FolderListing& listing, ListingProgress* progress)
{
    std::u16string name; // one buffer for every name: nothing kept per entry but its text
    return readFolder(folder, progress, [&](const char* bytes, EntryKind kind, bool hidden) {
        TextFromNativeBytes(bytes, name);
        listing.add(name, kind, hidden);
    });
}

namespace {

// What stat says of a path, following links.
std::optional<struct stat> statusOf(const std::u16string& path)
{
    std::string bytes;
    struct stat status;
    if (!NativeBytesFromText(path, bytes) || ::stat(bytes.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

} // namespace

std::optional<PathAttributes> NativeFileSystem::attributes(const std::u16string& path)
{
    const std::optional<struct stat> status = statusOf(path);
    if (!status)
        return std::nullopt;
    PathAttributes attributes;
    attributes.directory = S_ISDIR(status->st_mode);
    attributes.hidden = startsWithDot(lastComponent(path));
    return attributes;
}

std::optional<FileTime> NativeFileSystem::modificationTime(const std::u16string& path)
{
    const std::optional<struct stat> status = statusOf(path);
    if (!status)
        return std::nullopt;
    return FileTime(std::chrono::seconds(status->st_mtim.tv_sec) +
                    std::chrono::nanoseconds(status->st_mtim.tv_nsec));
}

namespace {

bool isWindowsFamily(long type)
{
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFu) {
    case 0x4d44:     // vfat, msdos
    case 0x2011BAB0: // exfat
    case 0x7366746e: // ntfs3
    case 0x5346544e: // ntfs
    case 0xFF534D42: // cifs
    case 0xFE534D42: // smb3
    case 0x517B:     // smb
        return true;
    default:
        return false;
    }
}

constexpr unsigned long fuseType = 0x65735546;

} // namespace

FolderNaming NativeFileSystem::folderNaming(const std::u16string& folder,
                                            std::u16string_view listed,
                                            std::u16string_view otherCase)
{
    FolderNaming naming;
    std::string folderBytes;
    if (folder.empty() || !NativeBytesFromText(folder, folderBytes))
        return naming;
    const int handle = ::open(folderBytes.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return naming;
    struct statfs fileSystem;
    const bool typed = ::fstatfs(handle, &fileSystem) == 0;
    const bool fuse =
        typed && (static_cast<unsigned long>(fileSystem.f_type) & 0xFFFFFFFFu) == fuseType;
    naming.windowsNames = typed && isWindowsFamily(fileSystem.f_type);
    std::string listedBytes;
    std::string otherBytes;
    struct stat first;
    struct stat second;
    // The other case is not listed: if it finds a file, the folder folds case. The same device
    // and inode say that it is the listed file; FUSE gives each name looked up a node number of
    // its own, and there the file's own attributes must agree.
    if (!listed.empty() && NativeBytesFromText(listed, listedBytes) &&
        NativeBytesFromText(otherCase, otherBytes) &&
        ::fstatat(handle, otherBytes.c_str(), &second, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::fstatat(handle, listedBytes.c_str(), &first, AT_SYMLINK_NOFOLLOW) == 0 &&
        first.st_dev == second.st_dev) {
        naming.foldsCase =
            first.st_ino == second.st_ino ||
            (fuse && first.st_mode == second.st_mode && first.st_size == second.st_size &&
             first.st_mtim.tv_sec == second.st_mtim.tv_sec &&
             first.st_mtim.tv_nsec == second.st_mtim.tv_nsec);
    }
    // FUSE mounts of a disk say only "fuseblk". Of those, the ones that fold case are FAT and
    // exFAT (ntfs-3g keeps case): they refuse what Windows refuses.
    if (fuse && naming.foldsCase)
        naming.windowsNames = true;
    ::close(handle);
    return naming;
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
    m_habits = {};
    m_tag.clear();
}

namespace {

// A plain name of ASCII units short enough for any folder, as most names are, written out as
// its bytes in one pass: the checks and the conversion of the general way, at once. False for
// any other name, which then goes the general way.
bool asciiPlainName(std::u16string_view name, std::string& bytes)
{
    if (name.empty() || name.size() > LongestName || name == u"." || name == u"..")
        return false;
    bytes.resize(name.size());
    char* out = bytes.data();
    for (const char16_t unit : name) {
        if (unit >= 0x80 || unit == u'/' || unit == u'\0')
            return false;
        *out++ = static_cast<char>(unit);
    }
    return true;
}

} // namespace

std::error_code NativeFileSystem::renameInFolder(const std::u16string& folder,
                                                 std::u16string_view from, std::u16string_view to)
{
    const bool inOpenFolder = m_folderHandle >= 0 && folder == m_folder;
    if (inOpenFolder && asciiPlainName(from, m_fromBytes) && asciiPlainName(to, m_toBytes))
        return Renamer(m_folderHandle, m_habits, m_tag).rename(m_fromBytes, m_toBytes);
    // Anything but two plain names in the open folder goes by its full paths.
    if (!inOpenFolder || !isPlainName(from) || !isPlainName(to))
        return FileSystem::renameInFolder(folder, from, to);
    if (const std::error_code refused = CheckRenameIn(folder, folder.size() + 1 + from.size(), to))
        return refused;
    if (!NativeBytesFromText(from, m_fromBytes) || !NativeBytesFromText(to, m_toBytes))
        return unrepresentableName();
    return Renamer(m_folderHandle, m_habits, m_tag).rename(m_fromBytes, m_toBytes);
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
    // Full paths may lie anywhere: nothing learnt here holds for the next call.
    Habits habits;
    std::string tag;
    return Renamer(AT_FDCWD, habits, tag).rename(m_fromBytes, m_toBytes);
}

} // namespace quorvane
