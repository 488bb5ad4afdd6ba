// What each port has to get right on its own platform: on POSIX links, bytes that are not
// UTF-8, long names; on Windows, paths beyond the old limit.
#include "core/filesystem/NativeFileSystem.h"

#include "core/filesystem/NativeText.h"
#include "core/state/RenameState.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane {
namespace {

// Returns the kind of the named entry; when the name is missing it records a failure and returns
// Special, so the caller's comparison fails as well.
EntryKind kindOf(const std::vector<FolderEntry>& entries, std::u16string_view name)
{
    for (const FolderEntry& entry : entries) {
        if (entry.name == name)
            return entry.kind;
    }
    ADD_FAILURE() << "not listed";
    return EntryKind::Special;
}

// Symbolic links are listed by their target: a link to a file is File, a link to a folder is
// Directory, and a dangling link is Unreadable; attributes() follows the link and gives nothing
// for a dangling one.
TEST(NativeFileSystem, LinksCountAsWhatTheyPointTo)
{
    TempFolder folder;
    folder.write(u"target.txt", "t");
    folder.makeFolder(u"sub");
    // Relative targets resolve against the link's own folder.
    std::filesystem::create_symlink("target.txt", folder.pathOf(u"file-link"));
    std::filesystem::create_directory_symlink("sub", folder.pathOf(u"folder-link"));
    std::filesystem::create_symlink("nowhere", folder.pathOf(u"broken-link"));

    NativeFileSystem fs;
    std::vector<FolderEntry> entries;
    ASSERT_FALSE(fs.listFolder(folder.text(), entries));
    EXPECT_EQ(kindOf(entries, u"file-link"), EntryKind::File);
    EXPECT_EQ(kindOf(entries, u"folder-link"), EntryKind::Directory);
    EXPECT_EQ(kindOf(entries, u"broken-link"), EntryKind::Unreadable);
    EXPECT_TRUE(fs.attributes(FullPath(folder.text(), u"folder-link"))->directory);
    EXPECT_FALSE(fs.attributes(FullPath(folder.text(), u"broken-link")));
}

TEST(NativeFileSystem, ANameThatIsNotUtf8IsListedAndRenamedUnderItsOwnBytes)
{
    TempFolder folder;
    const std::string oddBytes = "photo\xff.jpg";
    {
        // Built from a std::string path, so the raw bytes reach the disk unchanged.
        std::ofstream file(folder.path() / oddBytes, std::ios::binary);
        file << "odd";
    }
    NativeFileSystem fs;
    std::vector<FolderEntry> entries;
    ASSERT_FALSE(fs.listFolder(folder.text(), entries));
    ASSERT_EQ(entries.size(), 1u);
    // The lone byte 0xFF is not valid UTF-8 and is listed as U+DCFF, that is 0xDC00 + 0xFF.
    EXPECT_EQ(entries[0].name, u"photo\xdcff.jpg");

    const std::u16string oldPath = FullPath(folder.text(), entries[0].name);
    ASSERT_TRUE(fs.attributes(oldPath));
    // Renaming to U+DCFE must write the single byte 0xFE on disk, and renaming back must restore
    // the exact original bytes.
    ASSERT_FALSE(fs.rename(oldPath, FullPath(folder.text(), u"x\xdcfe.jpg")));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "x\xfe.jpg"));
    ASSERT_FALSE(fs.rename(FullPath(folder.text(), u"x\xdcfe.jpg"), oldPath));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / oddBytes));
}

TEST(NativeFileSystem, ModificationTimeToTheNanosecondUnderAnyName)
{
    TempFolder folder;
    // A lone 0xE9 is not valid UTF-8, so this name also carries an escaped byte.
    const std::u16string name = TextFromNativeBytes("caf\xE9.jpg");
    folder.write(name, "x");
    // The first timespec is the access time, left unchanged by UTIME_OMIT; the second sets the
    // modification time down to the nanosecond.
    const timespec stamps[2] = {{0, UTIME_OMIT}, {1714557600, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.pathOf(name).c_str(), stamps, 0), 0);

    NativeFileSystem fs;
    const std::optional<FileTime> modified = fs.modificationTime(FullPath(folder.text(), name));
    ASSERT_TRUE(modified);
    EXPECT_EQ(modified->time_since_epoch(),
              std::chrono::seconds(1714557600) + std::chrono::nanoseconds(123456789));
    EXPECT_FALSE(fs.modificationTime(FullPath(folder.text(), u"gone.jpg")));
}

TEST(NativeFileSystem, NamesNoDiskCanHoldAreRefusedWithoutACall)
{
    TempFolder folder;
    folder.write(u"a.txt", "a");
    NativeFileSystem fs;
    // A lone high surrogate has no byte form, so rename gives illegal_byte_sequence and the folder
    // keeps only a.txt.
    EXPECT_EQ(fs.rename(FullPath(folder.text(), u"a.txt"), FullPath(folder.text(), u"b\xd800")),
              std::errc::illegal_byte_sequence);
    EXPECT_EQ(folder.fileNames(), std::vector<std::u16string>{u"a.txt"});
}

TEST(NativeFileSystem, ANameOverTheLimitIsTooLong)
{
    TempFolder folder;
    // 255 one-byte characters must still fit as a name, and one more must be refused with
    // filename_too_long while the file keeps its content.
    const std::u16string longest(255, u'n');
    folder.write(longest, "n");
    NativeFileSystem fs;
    EXPECT_EQ(fs.rename(FullPath(folder.text(), longest), FullPath(folder.text(), longest + u"x")),
              std::errc::filename_too_long);
    EXPECT_EQ(folder.read(longest), "n");
}

// Root reads every folder, so as root the listing runs in a child that has dropped to an
// ordinary user.
TEST(NativeFileSystem, AnUnreadableFolderIsAnError)
{
    TempFolder folder;
    folder.makeFolder(u"locked");
    // The parent gets every permission so the dropped child can still reach it; only locked is
    // closed.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::permissions(folder.pathOf(u"locked"), std::filesystem::perms::none);
    const auto listLocked = [&folder] {
        NativeFileSystem fs;
        std::vector<FolderEntry> entries;
        return fs.listFolder(FullPath(folder.text(), u"locked"), entries);
    };
    // A special exit code, apart from 0 and 1, so the parent can tell "could not drop privileges"
    // from a wrong result.
    constexpr int cannotDrop = 77;
    if (::geteuid() != 0) {
        EXPECT_EQ(listLocked(), std::errc::permission_denied);
    } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, which skips the atexit handlers and stdio flushing the
        // parent still owns.
        if (child == 0) {
            constexpr uid_t nobody = 65534;
            // Groups are cleared and the group id set before the user id, because once setuid
            // drops root the process can no longer change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(cannotDrop);
            ::_exit(listLocked() == std::errc::permission_denied ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == cannotDrop)
            GTEST_SKIP() << "cannot drop to an ordinary user here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the folder was read, or failed otherwise";
    }
    // Gives the owner access back, so locked is not left unreadable after the test.
    std::filesystem::permissions(folder.pathOf(u"locked"), std::filesystem::perms::owner_all);
}

} // namespace
} // namespace quorvane
#endif

#ifdef _WIN32
#include "core/filesystem/ExtendedPath.h"

#include <windows.h>

namespace quorvane {
namespace {

// A folder deeper than 260 characters, made through the long form; the port is handed its
// plain path, as the window holds it.
TEST(NativeFileSystemWindows, AFolderDeeperThanTheOldLimitIsListedAndRenamedBothWays)
{
    // Each pass adds a component of 47 characters until the path is over 300; every folder is made
    // through the extended form, because the plain path soon passes the old limit.
    TempFolder root;
    std::u16string folder = root.text();
    while (folder.size() <= 300) {
        folder += u"\\照片 " + std::u16string(40, u'd');
        ASSERT_TRUE(::CreateDirectoryW(WideFromText(ExtendedLengthPath(folder)).c_str(), nullptr));
    }
    const std::u16string before = folder + u"\\IMG_0001.JPG";
    // CREATE_NEW fails if the file already exists; the handle is closed at once, leaving an empty
    // file.
    const HANDLE file = ::CreateFileW(WideFromText(ExtendedLengthPath(before)).c_str(),
                                      GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);

    NativeFileSystem fs;
    std::vector<FolderEntry> entries;
    // The port gets the plain path and must reach it on its own.
    ASSERT_FALSE(fs.listFolder(folder, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, u"IMG_0001.JPG");
    ASSERT_TRUE(fs.attributes(folder) && fs.attributes(folder)->directory);
    EXPECT_TRUE(fs.modificationTime(before));

    const std::u16string after = folder + u"\\trip001.JPG";
    ASSERT_FALSE(fs.rename(before, after));
    EXPECT_FALSE(fs.attributes(before));
    EXPECT_TRUE(fs.attributes(after));
    ASSERT_FALSE(fs.rename(after, before)); // undone
    EXPECT_TRUE(fs.attributes(before));

    // Taken away through the long form too, deepest first.
    ::DeleteFileW(WideFromText(ExtendedLengthPath(before)).c_str());
    // Each component starts with a backslash, so cutting at the last one removes the deepest
    // folder; the loop stops back at the root's length.
    while (folder.size() > root.text().size()) {
        ::RemoveDirectoryW(WideFromText(ExtendedLengthPath(folder)).c_str());
        folder.resize(folder.find_last_of(u'\\'));
    }
}

} // namespace
} // namespace quorvane
#endif
