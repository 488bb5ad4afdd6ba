// The same cases run against the real file system and the in-memory fake, so that tests
// which use the fake rely on behaviour the real port has.
#include "core/filesystem/NativeFileSystem.h"
#include "core/state/RenameState.h"
#include "support/FakeFileSystem.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorvane {
namespace {

// The interface every contract case talks to: names are relative to folder(), and path() joins
// them onto it with FullPath, so one test body can drive either the disk or the in-memory fake.
class PortHarness {
public:
    virtual ~PortHarness() = default;
    virtual FileSystem& fileSystem() = 0;
    virtual std::u16string folder() const = 0;
    virtual void addFile(const std::u16string& name, const std::string& content) = 0;
    virtual void addFolder(const std::u16string& name) = 0;
    // Makes the entries the system counts as hidden; returns their names.
    virtual std::vector<std::u16string> addHiddenFiles() = 0;
    // Returns nullopt when the name does not exist, so tests use it both to read a file and to
    // check that a name is gone.
    virtual std::optional<std::string> content(const std::u16string& name) = 0;

    std::u16string path(const std::u16string& name) const { return FullPath(folder(), name); }
};

// Sets up files on a real temporary folder through TempFolder, while the port under test is a
// separate NativeFileSystem that reads that same folder by path.
class NativeHarness final : public PortHarness {
public:
    FileSystem& fileSystem() override { return m_fileSystem; }
    std::u16string folder() const override { return m_folder.text(); }
    void addFile(const std::u16string& name, const std::string& content) override
    {
        m_folder.write(name, content);
    }
    void addFolder(const std::u16string& name) override { m_folder.makeFolder(name); }
    // On Windows both a hidden-attribute file and a system-attribute file are returned, and the
    // listing test expects each of them flagged hidden, so the system attribute alone must count
    // as hidden; on POSIX a leading dot is what makes the name hidden.
    std::vector<std::u16string> addHiddenFiles() override
    {
#ifdef _WIN32
        m_folder.write(u"hidden.txt");
        m_folder.write(u"system.txt");
        ::SetFileAttributesW(m_folder.pathOf(u"hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        ::SetFileAttributesW(m_folder.pathOf(u"system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
        return {u"hidden.txt", u"system.txt"};
#else
        m_folder.write(u".hidden");
        return {u".hidden"};
#endif
    }
    // The exists check turns a missing file into nullopt, matching what the fake's content() gives
    // for an absent path.
    std::optional<std::string> content(const std::u16string& name) override
    {
        if (!m_folder.exists(name))
            return std::nullopt;
        return m_folder.read(name);
    }

private:
    // Declared before m_fileSystem, so the folder is made first and destroyed last.
    TempFolder m_folder;
    NativeFileSystem m_fileSystem;
};

// Backs the port with an in-memory tree rooted at a folder named "fake"; the constructor registers
// that folder so listing it works before any file is added.
class FakeHarness final : public PortHarness {
public:
    FakeHarness() { m_fileSystem.addFolder(folder()); }
    FileSystem& fileSystem() override { return m_fileSystem; }
    std::u16string folder() const override { return FullPath(u"", u"fake"); }
    void addFile(const std::u16string& name, const std::string& content) override
    {
        // The fake takes a parent folder and a leaf name separately, so the full path is split;
        // this lets a nested name such as FullPath(u"sub", u"inner.txt") land inside sub.
        const auto [where, file] = SplitPath(path(name));
        m_fileSystem.addFile(where, file, content);
    }
    void addFolder(const std::u16string& name) override
    {
        m_fileSystem.addFolder(FullPath(folder(), name));
    }
    std::vector<std::u16string> addHiddenFiles() override
    {
        // The entry is flagged hidden directly rather than by its name, so one name serves on
        // every platform.
        m_fileSystem.addEntry(folder(), {u"hidden.txt", EntryKind::File, true, {}});
        return {u"hidden.txt"};
    }
    std::optional<std::string> content(const std::u16string& name) override
    {
        return m_fileSystem.content(path(name));
    }

private:
    FakeFileSystem m_fileSystem;
};

using HarnessFactory = std::function<std::unique_ptr<PortHarness>()>;

// Parameterised over harness factories; SetUp builds a fresh harness for each case, so every case
// starts from an empty folder.
class FileSystemContract : public testing::TestWithParam<HarnessFactory> {
protected:
    void SetUp() override { harness = GetParam()(); }
    FileSystem& fs() { return harness->fileSystem(); }
    std::unique_ptr<PortHarness> harness;
};

// Linear search by exact name; the returned pointer points into entries and is nullptr when the
// name is absent.
const FolderEntry* findEntry(const std::vector<FolderEntry>& entries, std::u16string_view name)
{
    auto found = std::find_if(entries.begin(), entries.end(),
                              [name](const FolderEntry& entry) { return entry.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

TEST_P(FileSystemContract, ListsFilesAndFoldersWithTheirKinds)
{
    harness->addFile(u"a.txt", "a");
    harness->addFile(u"照片.jpg", "b");
    harness->addFolder(u"sub");
    const auto hidden = harness->addHiddenFiles();

    std::vector<FolderEntry> entries;
    // listFolder reports through an error_code, which is false on success, so ASSERT_FALSE means
    // the listing worked.
    ASSERT_FALSE(fs().listFolder(harness->folder(), entries));

    // Exactly the added entries and nothing else: on Windows 3 + 2 hidden = 5 entries, on POSIX 3
    // + 1 = 4.
    EXPECT_EQ(entries.size(), 3 + hidden.size());
    EXPECT_EQ(findEntry(entries, u"."), nullptr);
    EXPECT_EQ(findEntry(entries, u".."), nullptr);
    for (const char16_t* name : {u"a.txt", u"照片.jpg"}) {
        const FolderEntry* entry = findEntry(entries, name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, EntryKind::File);
        EXPECT_FALSE(entry->hidden);
    }
    ASSERT_NE(findEntry(entries, u"sub"), nullptr);
    EXPECT_EQ(findEntry(entries, u"sub")->kind, EntryKind::Directory);
    for (const auto& name : hidden) {
        ASSERT_NE(findEntry(entries, name), nullptr);
        EXPECT_TRUE(findEntry(entries, name)->hidden);
    }
}

// Both failing calls share one vector, and it must still be empty after them, so a failed listing
// adds nothing.
TEST_P(FileSystemContract, AMissingFolderOrAFileIsAnErrorWithNothingListed)
{
    harness->addFile(u"a.txt", "a");
    std::vector<FolderEntry> entries;
    EXPECT_EQ(fs().listFolder(harness->path(u"missing"), entries),
              std::errc::no_such_file_or_directory);
    // A path that names a file gives not_a_directory, not no_such_file_or_directory.
    EXPECT_EQ(fs().listFolder(harness->path(u"a.txt"), entries), std::errc::not_a_directory);
    EXPECT_TRUE(entries.empty());
}

TEST_P(FileSystemContract, ReadsAttributesOrSaysItCannot)
{
    harness->addFile(u"a.txt", "a");
    harness->addFolder(u"sub");
    ASSERT_TRUE(fs().attributes(harness->path(u"a.txt")));
    EXPECT_FALSE(fs().attributes(harness->path(u"a.txt"))->directory);
    ASSERT_TRUE(fs().attributes(harness->path(u"sub")));
    EXPECT_TRUE(fs().attributes(harness->path(u"sub"))->directory);
    // A missing path yields an empty result rather than an error code.
    EXPECT_FALSE(fs().attributes(harness->path(u"missing.txt")));
}

TEST_P(FileSystemContract, RenamesAFileWithItsContent)
{
    harness->addFile(u"a.txt", "content of a");
    ASSERT_FALSE(fs().rename(harness->path(u"a.txt"), harness->path(u"旅行1.txt")));
    EXPECT_FALSE(harness->content(u"a.txt"));
    EXPECT_EQ(harness->content(u"旅行1.txt"), "content of a");
}

// Rename must refuse an existing target with file_exists and leave both files as they were.
TEST_P(FileSystemContract, NeverReplacesAnExistingFile)
{
    harness->addFile(u"1.txt", "one");
    harness->addFile(u"2.txt", "two");
    const std::error_code error = fs().rename(harness->path(u"1.txt"), harness->path(u"2.txt"));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(harness->content(u"1.txt"), "one");
    EXPECT_EQ(harness->content(u"2.txt"), "two");
}

TEST_P(FileSystemContract, ReportsAMissingSource)
{
    harness->addFile(u"b.txt", "b");
    EXPECT_EQ(fs().rename(harness->path(u"gone.txt"), harness->path(u"new.txt")),
              std::errc::no_such_file_or_directory);
    EXPECT_FALSE(harness->content(u"new.txt"));
}

// Where names ignore case, source and target are the same file; the contract needs this to succeed
// rather than report file_exists, and the listing must then hold only the new spelling.
TEST_P(FileSystemContract, ChangesOnlyTheCaseOfAName)
{
    harness->addFile(u"photo.jpg", "p");
    ASSERT_FALSE(fs().rename(harness->path(u"photo.jpg"), harness->path(u"PHOTO.jpg")));
    std::vector<FolderEntry> entries;
    ASSERT_FALSE(fs().listFolder(harness->folder(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, u"PHOTO.jpg");
    EXPECT_EQ(harness->content(u"PHOTO.jpg"), "p");
}

// Renames between beginRenames and endRenames must give the same errors and results as plain
// renames, including renames of paths inside a subfolder.
TEST_P(FileSystemContract, RenamesInAnAnnouncedFolderBehaveAlike)
{
    harness->addFile(u"1.txt", "one");
    harness->addFile(u"2.txt", "two");
    harness->addFile(u"a.txt", "a");
    harness->addFolder(u"sub");
    harness->addFile(FullPath(u"sub", u"inner.txt"), "inner");

    fs().beginRenames(harness->folder());
    EXPECT_EQ(fs().rename(harness->path(u"1.txt"), harness->path(u"2.txt")),
              std::errc::file_exists);
    EXPECT_EQ(fs().rename(harness->path(u"gone.txt"), harness->path(u"b.txt")),
              std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs().rename(harness->path(u"a.txt"), harness->path(u"照片.txt")));
    // A path outside the folder itself still renames by its full path.
    EXPECT_FALSE(fs().rename(harness->path(FullPath(u"sub", u"inner.txt")),
                             harness->path(FullPath(u"sub", u"moved.txt"))));
    fs().endRenames();

    EXPECT_EQ(harness->content(u"1.txt"), "one");
    EXPECT_EQ(harness->content(u"2.txt"), "two");
    EXPECT_EQ(harness->content(u"照片.txt"), "a");
    EXPECT_EQ(harness->content(FullPath(u"sub", u"moved.txt")), "inner");
    // After endRenames a plain rename works again, renaming the file back to its first name.
    EXPECT_FALSE(fs().rename(harness->path(u"照片.txt"), harness->path(u"a.txt")));
    EXPECT_EQ(harness->content(u"a.txt"), "a");
}

// Each case runs once per factory; the label follows the order in Values, so index 0 is the native
// port.
INSTANTIATE_TEST_SUITE_P(
    Ports, FileSystemContract,
    testing::Values(HarnessFactory([] { return std::make_unique<NativeHarness>(); }),
                    HarnessFactory([] { return std::make_unique<FakeHarness>(); })),
    [](const testing::TestParamInfo<HarnessFactory>& info) {
        return info.index == 0 ? std::string("Native") : std::string("Fake");
    });

} // namespace
} // namespace quorvane
