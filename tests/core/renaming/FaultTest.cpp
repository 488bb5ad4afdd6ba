// Faults a run must survive: refused renames, enumerations that break off, entries that cannot
// be read, a failing launch, and a folder changed by another program behind the user's back.
#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/renaming/NameRules.h"
#include "core/renaming/RenameRun.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "core/state/NameOrder.h"
#include "support/CompanionChecks.h"
#include "support/Expected.h"
#include "support/FakeDesktop.h"
#include "support/FakeFileSystem.h"
#include "support/States.h"
#include "support/TempFolder.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace quorvane {
namespace {

using Service = FakeDesktop::Service;

// One injected rename error: a label for the case name, the error the fake returns, and the kind
// it must be classed as.
struct Refusal {
    const char* what;
    std::errc error;
    FailureKind kind;
};

class RefusedRename : public testing::TestWithParam<Refusal> {};

// Three files are chosen and only b.txt's rename is refused; the run must rename the others, list
// the failure in its closing question, and refresh the lists even though the launch fails.
TEST_P(RefusedRename, SkipsThatFileReportsWhyAndGoesOn)
{
    const Refusal& c = GetParam();
    const std::error_code error = std::make_error_code(c.error);
    FakeFileSystem fs;
    for (const char16_t* name : {u"a.txt", u"b.txt", u"c.txt"})
        fs.addFile(u"f", name, "content of " + std::string(1, char(name[0])));
    // Added as Unreadable, it does not appear in the three-entry report or in the refreshed chosen
    // list.
    fs.addEntry(u"f", {u"vanished.txt", EntryKind::Unreadable, false, {}});
    fs.failRename(FullPath(u"f", u"b.txt"), error);
    FakeDesktop desktop;
    desktop.answers = {DialogAnswer::Ok};
    desktop.launchResult = std::make_error_code(std::errc::no_such_file_or_directory);
    RenameState state = LoadedAndChosen(fs, u"f");
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";

    const RenameReport report = RunRename(state, fs, desktop);

    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0].outcome, RenameOutcome::Renamed);
    EXPECT_EQ(report[1].outcome, RenameOutcome::Failed);
    EXPECT_EQ(report[1].error, error);
    EXPECT_EQ(report[2].outcome, RenameOutcome::Renamed);
    EXPECT_EQ(fs.content(FullPath(u"f", u"b.txt")), "content of b");
    EXPECT_EQ(fs.content(FullPath(u"f", u"a.md")), "content of a");
    EXPECT_EQ(fs.content(FullPath(u"f", u"c.md")), "content of c");
    // Summary counts 2 renamed and 1 failed, with the one failure naming b.txt, the target b.md
    // and the error.
    EXPECT_EQ(desktop.questions(), std::vector<Question>{OpenFolderAfter(
                                       Summary(2, 0, 1, {{u"b.txt", u"b.md", error}}))});
    EXPECT_EQ(KindOfFailure(error), c.kind);
    // The launch failed too; the refresh still ran.
    EXPECT_EQ(report.launchError, std::errc::no_such_file_or_directory);
    // The refreshed list holds the names now on disk, sorted, with the unreadable entry left out.
    EXPECT_EQ(state.ChosenList, (EntryList{u"a.md", u"b.txt", u"c.md"}));
    EXPECT_TRUE(state.CandidateList.empty());
    ExpectFreshCompanions(state);
}

INSTANTIATE_TEST_SUITE_P(
    EachError, RefusedRename,
    testing::Values(Refusal{"Exists", std::errc::file_exists, FailureKind::TargetExists},
                    Refusal{"NotFound", std::errc::no_such_file_or_directory, FailureKind::Gone},
                    Refusal{"AccessDenied", std::errc::permission_denied,
                            FailureKind::AccessDenied},
                    Refusal{"NameTooLong", std::errc::filename_too_long, FailureKind::NameTooLong},
                    Refusal{"CrossDevice", std::errc::cross_device_link, FailureKind::CrossDevice},
                    Refusal{"IoError", std::errc::io_error, FailureKind::ReadWriteError},
                    Refusal{"NoSpace", std::errc::no_space_on_device, FailureKind::DiskFull},
                    Refusal{"Other", std::errc::broken_pipe, FailureKind::Other}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

// The target name is held by an entry that cannot be read; the rename must fail with file_exists,
// and both names must still be there.
TEST(Faults, ANewNameOnAnEntryThatCannotBeReadIsRefusedNotReplaced)
{
    FakeFileSystem fs;
    fs.addFile(u"f", u"a.txt", "a");
    fs.addEntry(u"f", {u"a.md", EntryKind::Unreadable, false, "unreadable"});
    FakeDesktop desktop;
    RenameState state = LoadedAndChosen(fs, u"f");
    ASSERT_EQ(state.ChosenList, EntryList{u"a.txt"});
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";

    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_EQ(report[0].error, std::errc::file_exists);
    EXPECT_EQ(fs.content(FullPath(u"f", u"a.txt")), "a");
    EXPECT_EQ(fs.names(u"f"), (std::vector<std::u16string>{u"a.txt", u"a.md"}));
}

// The enumeration breaks off after k entries, at the load and again at the refresh.
TEST(Faults, AnEnumerationBreakingOffAnywhereLeavesConsistentLists)
{
    // Unsorted, and with one name that has no extension, so the first k listed names differ from
    // the first k after sorting.
    const std::vector<std::u16string> names = {u"d.txt", u"b.txt", u"c", u"a.txt"};
    for (std::size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE("broken after " + std::to_string(k));
        FakeFileSystem fs;
        for (const auto& name : names)
            fs.addFile(u"f", name, std::string(name.begin(), name.end()));
        fs.breakEnumerationAfter(u"f", k, std::make_error_code(std::errc::io_error));
        FakeDesktop desktop;
        RenameState state;
        state.FolderPath = u"f";

        // LoadFolder returns the error but keeps the entries read before the break: for k = 2 it
        // keeps d.txt and b.txt, sorted to b.txt then d.txt.
        EXPECT_EQ(LoadFolder(state, fs), std::errc::io_error);
        MoveAllToChosen(state);
        std::vector<std::u16string> expected(names.begin(),
                                             names.begin() + static_cast<std::ptrdiff_t>(k));
        SortNames(expected);
        EXPECT_EQ(state.ChosenList, expected);
        ExpectFreshCompanions(state);

        state.RenameMode = RenameMode::Suffix;
        state.NewSuffixText = u"md";
        // With k = 0 nothing is chosen, so nothing is run.
        const RenameReport report =
            state.ChosenList.empty() ? RenameReport{} : RunRename(state, fs, desktop);
        EXPECT_EQ(report.count(RenameOutcome::Failed), 0u);

        // The refresh breaks after k entries too, so the expected list is the first k names from
        // fs.names, sorted.
        EntryList refreshed;
        for (const auto& name : fs.names(u"f")) {
            if (refreshed.size() < k)
                refreshed.push_back(name);
        }
        SortNames(refreshed);
        EXPECT_EQ(state.ChosenList, refreshed);
        EXPECT_TRUE(state.CandidateList.empty());
        ExpectFreshCompanions(state);
        // Renames only change names, so all four files are still there.
        EXPECT_EQ(fs.names(u"f").size(), names.size()); // nothing lost
    }
}

// On the real disk, something changes the folder between the load and the run.
struct Meddling {
    const char* what;
    // Runs after the load and before the run, to change the folder on disk.
    std::function<void(const TempFolder&)> meddle;
    std::vector<std::errc> errors; // per chosen entry a.txt, b.txt, c.txt; {} for renamed
    // The expected files in work after the run, keyed by name with their content.
    std::map<std::u16string, std::string> after;
};

// A value-initialised errc, used in errors to mark an entry that must be renamed.
const std::errc renamedEntry{};

class ChangedBehindTheUsersBack : public testing::TestWithParam<Meddling> {};

TEST_P(ChangedBehindTheUsersBack, FailsOnlyWhereItMustAndLosesNothing)
{
    const Meddling& c = GetParam();
    TempFolder root;
    root.makeFolder(u"work");
    for (const char16_t* name : {u"a.txt", u"b.txt", u"c.txt"})
        root.write(FullPath(u"work", name), "content of " + std::string(1, char(name[0])));
    NativeFileSystem fs;
    FakeDesktop desktop;
    RenameState state;
    state.FolderPath = FullPath(root.text(), u"work");
    LoadFolder(state, fs);
    MoveAllToChosen(state);
    // New names follow an entry's chosen position: a.txt, b.txt and c.txt become n1.txt, n2.txt
    // and n3.txt.
    SetNewNameText(state, u"n");

    c.meddle(root);
    const RenameReport report = RunRename(state, fs, desktop);

    ASSERT_EQ(report.size(), c.errors.size());
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
        if (c.errors[i] == std::errc{})
            EXPECT_EQ(report[i].outcome, RenameOutcome::Renamed) << i;
        else
            EXPECT_EQ(report[i].error, c.errors[i]) << i;
    }
    std::map<std::u16string, std::string> after;
    // The meddling may have removed work entirely; then the expected map is empty.
    if (std::filesystem::exists(root.pathOf(u"work"))) {
        for (const auto& entry : std::filesystem::directory_iterator(root.pathOf(u"work")))
            after[TextOfPath(entry.path().filename())] =
                root.read(FullPath(u"work", TextOfPath(entry.path().filename())));
    }
    EXPECT_EQ(after, c.after);
    // No file may appear directly in root, next to the work folder.
    EXPECT_EQ(root.fileNames(), std::vector<std::u16string>{}); // nothing landed beside it
    // The failures listed in the question, as the entries failed.
    std::vector<FailedRename> failures;
    // Rebuilds each failure from its index: for i = 1 that is b.txt renamed to n2.txt.
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
        if (c.errors[i] != renamedEntry)
            failures.push_back({std::u16string(1, u'a' + char16_t(i)) + u".txt",
                                u"n" + std::u16string(1, u'1' + char16_t(i)) + u".txt",
                                std::make_error_code(c.errors[i])});
    }
    EXPECT_EQ(desktop.questions(), std::vector<Question>{OpenFolderAfter(
                                       Summary(report.count(RenameOutcome::Renamed), 0,
                                               report.count(RenameOutcome::Failed), failures))});
    EntryList listed;
    for (const auto& [name, content] : after)
        listed.push_back(name);
    SortNames(listed);
    // After the refresh the chosen list must equal what is really in the folder, sorted.
    EXPECT_EQ(state.ChosenList, listed);
    ExpectFreshCompanions(state);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedBehindTheUsersBack,
    testing::Values(
        Meddling{"FolderDeleted",
                 [](const TempFolder& root) { std::filesystem::remove_all(root.pathOf(u"work")); },
                 {std::errc::no_such_file_or_directory, std::errc::no_such_file_or_directory,
                  std::errc::no_such_file_or_directory},
                 {}},
        Meddling{"FileDeleted",
                 [](const TempFolder& root) {
                     // a.txt becomes n1.txt, b.txt fails as not found, and c.txt still becomes
                     // n3.txt, because numbering follows chosen position.
                     std::filesystem::remove(root.pathOf(FullPath(u"work", u"b.txt")));
                 },
                 {renamedEntry, std::errc::no_such_file_or_directory, renamedEntry},
                 {{u"n1.txt", "content of a"}, {u"n3.txt", "content of c"}}},
        // Another program gave b.txt the name promised to a.txt.
        Meddling{"FileRenamedOntoANewName",
                 [](const TempFolder& root) {
                     // a.txt then meets file_exists at n1.txt, b.txt is gone, and only c.txt
                     // becomes n3.txt, while b's content survives under n1.txt.
                     std::filesystem::rename(root.pathOf(FullPath(u"work", u"b.txt")),
                                             root.pathOf(FullPath(u"work", u"n1.txt")));
                 },
                 {std::errc::file_exists, std::errc::no_such_file_or_directory, renamedEntry},
                 {{u"a.txt", "content of a"},
                  {u"n1.txt", "content of b"},
                  {u"n3.txt", "content of c"}}}),
    [](const testing::TestParamInfo<Meddling>& info) { return std::string(info.param.what); });

#ifdef __linux__
// Locks that stop even root: an immutable file, a read-only bind mount. Where the machine
// refuses to set them up, the test says so and skips.
class LockedOnDisk : public testing::Test {
protected:
    // Loads work with a.txt and b.txt, chooses both, and sets the suffix md before any lock is
    // applied.
    LockedOnDisk()
    {
        root.makeFolder(u"work");
        for (const char16_t* name : {u"a.txt", u"b.txt"})
            root.write(FullPath(u"work", name), "content of " + std::string(1, char(name[0])));
        state.FolderPath = FullPath(root.text(), u"work");
        LoadFolder(state, fs);
        MoveAllToChosen(state);
        state.RenameMode = RenameMode::Suffix;
        state.NewSuffixText = u"md";
    }
    // The destructor body runs before the members are destroyed, so the immutable flag is cleared
    // and the mount undone before TempFolder is torn down.
    ~LockedOnDisk() override
    {
        if (immutable >= 0) {
            int flags = 0;
            ::ioctl(immutable, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(immutable, FS_IOC_SETFLAGS, &flags);
            ::close(immutable);
        }
        if (mounted)
            ::umount(root.pathOf(u"work").c_str());
    }

    TempFolder root;
    NativeFileSystem fs;
    FakeDesktop desktop;
    RenameState state;
    // A descriptor kept open for the destructor to clear the flag; -1 means there is nothing to
    // undo.
    int immutable = -1;
    bool mounted = false;
};

TEST_F(LockedOnDisk, AnImmutableFileIsReportedAndTheOthersRenamed)
{
    immutable = ::open(root.pathOf(FullPath(u"work", u"b.txt")).c_str(), O_RDONLY);
    ASSERT_GE(immutable, 0);
    int flags = 0;
    // The flags are read first and the immutable bit is added to them, so no other flag is lost.
    bool locked = ::ioctl(immutable, FS_IOC_GETFLAGS, &flags) == 0;
    flags |= FS_IMMUTABLE_FL;
    locked = locked && ::ioctl(immutable, FS_IOC_SETFLAGS, &flags) == 0;
    if (!locked) {
        // errno is saved before close can change it.
        const int error = errno;
        ::close(immutable);
        immutable = -1;
        GTEST_SKIP() << "chattr +i is not possible here: " << std::strerror(error);
    }

    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_EQ(report[0].outcome, RenameOutcome::Renamed);
    // An immutable file refuses the rename with operation_not_permitted, while a.txt is still
    // renamed.
    EXPECT_EQ(report[1].error, std::errc::operation_not_permitted);
    EXPECT_EQ(root.read(FullPath(u"work", u"b.txt")), "content of b");
    EXPECT_EQ(
        desktop.questions(),
        std::vector<Question>{OpenFolderAfter(Summary(
            1, 0, 1,
            {{u"b.txt", u"b.md", std::make_error_code(std::errc::operation_not_permitted)}}))});
    EXPECT_EQ(state.ChosenList, (EntryList{u"a.md", u"b.txt"}));
}

TEST_F(LockedOnDisk, AReadOnlyMountFailsEveryRenameWithItsReason)
{
    const std::string work = root.pathOf(u"work").string();
    // The folder is bind-mounted onto itself, then remounted read-only; mounted is set right after
    // the first step, so the destructor unmounts even if the remount fails and the test skips.
    if (::mount(work.c_str(), work.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "bind mounts are not possible here: " << std::strerror(errno);
    mounted = true;
    if (::mount(nullptr, work.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "a read-only remount is not possible here: " << std::strerror(errno);

    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_EQ(report.count(RenameOutcome::Failed), 2u);
    // Every rename fails with read_only_file_system, and both files keep their names and content.
    EXPECT_EQ(report[0].error, std::errc::read_only_file_system);
    const auto readOnly = std::make_error_code(std::errc::read_only_file_system);
    EXPECT_EQ(desktop.questions(),
              std::vector<Question>{OpenFolderAfter(Summary(
                  0, 0, 2, {{u"a.txt", u"a.md", readOnly}, {u"b.txt", u"b.md", readOnly}}))});
    EXPECT_EQ(root.read(FullPath(u"work", u"a.txt")), "content of a");
    EXPECT_EQ(root.read(FullPath(u"work", u"b.txt")), "content of b");
    EXPECT_EQ(state.ChosenList, (EntryList{u"a.txt", u"b.txt"}));
}
#endif

} // namespace
} // namespace quorvane
