// On a real exFAT file system, mounted with exfat-fuse as many desktops mount a card: it folds
// case, refuses RENAME_NOREPLACE, hard links and the names Windows refuses. The plan must still
// equal the run, and the run must lose nothing.
#include "core/filesystem/NativeFileSystem.h"
#include "core/renaming/NothingLost.h"
#include "core/renaming/RenamePlan.h"
#include "core/renaming/RenameRun.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "support/FakeDesktop.h"
#include "support/States.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/statfs.h>

namespace quorvane {
namespace {

// Set by ExfatMount only once the mount has been confirmed; every case makes its temporary folder
// under it.
std::filesystem::path mountPoint;

// The mount is made and taken away by the exfat_mount and exfat_unmount tests around this suite
// (a ctest fixture); without it every case here is skipped, with the reason in one line.
class ExfatMount final : public testing::Environment {
public:
    // Skips for three reasons, checked in order: there is no QUORVANE_EXFAT variable, the fixture
    // wrote a reason as the first line of the skipped file, or statfs on the mount point fails or
    // reports a file-system type other than the one expected.
    void SetUp() override
    {
        const char* dir = std::getenv("QUORVANE_EXFAT");
        if (dir == nullptr)
            GTEST_SKIP() << "exFAT cases skipped: no mount (ctest makes one: ctest -R exfat)";
        // A missing file leaves the stream failed, so getline returns false and the checks go on.
        std::ifstream skipped(std::filesystem::path(dir) / "skipped");
        std::string reason;
        if (std::getline(skipped, reason))
            GTEST_SKIP() << reason;
        struct statfs info;
        const std::filesystem::path mount = std::filesystem::path(dir) / "mount";
        if (::statfs(mount.c_str(), &info) != 0 || info.f_type != 0x65735546)
            GTEST_SKIP() << "exFAT cases skipped: nothing is mounted at " << mount;
        mountPoint = mount;
    }
};

// Registered during static initialisation, before the tests run; gtest takes ownership of the
// environment.
[[maybe_unused]] testing::Environment* const mount =
    testing::AddGlobalTestEnvironment(new ExfatMount);

using Files = std::map<std::u16string, std::string>;

// One parameter row: the files written before loading, the names moved to the chosen list, the
// mode with its text and replacement, the verdicts the plan must give for the chosen entries in
// order, and the folder expected after the run. The field what becomes the instance name.
struct MountCase {
    const char* what;
    Files files;
    std::vector<std::u16string> chosen; // moved across in this order
    RenameMode mode;
    std::u16string text; // the new name, suffix or find text
    std::u16string replacement;
    std::vector<Verdict> verdicts;
    Files after;
};

class OnExfat : public testing::TestWithParam<MountCase> {};

// The plan foretells each entry's outcome, the run does exactly that, and an undo gives the
// folder back.
TEST_P(OnExfat, ThePlanIsTheOutcome)
{
    const MountCase& c = GetParam();
    // Each case gets a fresh folder of its own on the mount.
    TempFolder folder(mountPoint);
    for (const auto& [name, content] : c.files)
        folder.write(name, content);

    NativeFileSystem fs;
    RenameState state;
    state.FolderPath = folder.text();
    LoadFolder(state, fs);
    EXPECT_EQ(state.Naming, (FolderNaming{true, true}));
    for (const std::u16string& name : c.chosen) {
        // Each chosen name is found among the candidates, selected by its index and then moved, so
        // the chosen list follows the case's order.
        const auto at = std::find(state.CandidateList.begin(), state.CandidateList.end(), name);
        ASSERT_NE(at, state.CandidateList.end());
        state.CandidateSelection = static_cast<std::size_t>(at - state.CandidateList.begin());
        MoveSelectedToChosen(state);
    }
    PickMode(state, c.mode, c.text, c.replacement);

    // The plan is made before anything is renamed, so its verdicts are a forecast that the run is
    // then checked against.
    const RenamePlan plan = PlanRename(state);
    EXPECT_EQ(plan.verdicts, c.verdicts);
    FakeDesktop desktop;
    const RenameReport report = RunRename(state, fs, desktop);
    ASSERT_EQ(report.size(), c.verdicts.size());
    for (std::size_t i = 0; i < report.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const Verdict verdict = plan.verdicts[i];
        // A failure verdict must come out as a failed outcome whose error is of the same kind as
        // the verdict's error; only kinds are compared, not exact codes.
        if (IsFailure(verdict)) {
            EXPECT_EQ(report[i].outcome, RenameOutcome::Failed);
            EXPECT_EQ(KindOfFailure(report[i].error), KindOfFailure(ErrorOfVerdict(verdict)));
        } else {
            // Otherwise Renamed must be reported as Renamed, and every other verdict that is not a
            // failure as Unchanged.
            EXPECT_EQ(report[i].outcome, verdict == Verdict::Renamed ? RenameOutcome::Renamed
                                                                     : RenameOutcome::Unchanged);
        }
    }
    EXPECT_EQ(folder.files(), c.after);

    FakeDesktop undoDesktop;
    // The undo gets its own desktop, whose one queued answer is OK.
    undoDesktop.answers = {DialogAnswer::Ok};
    UndoLastRun(state, fs, undoDesktop, report);
    // After the undo, names and contents must be exactly what was written.
    EXPECT_EQ(folder.files(), c.files);
}

using V = Verdict;

// Worked examples: in AClashInCase, a.jpg would become b.jpg, which the folder already holds as
// B.jpg, so the verdict is TargetExists and nothing moves. In TwoNewNamesMeetingOnlyInCase, the
// suffix turns a.one into a.txt and A.two into A.txt, so the second is taken by the first. In
// ANameWithAColon, a.jpg would become a:.jpg, which is not allowed, while b.jpg holds no a and
// stays unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnExfat,
    testing::Values(
        MountCase{"ACaseOnlyChange",
                  {{u"IMG_0001.JPG", "one"}, {u"IMG_0002.JPG", "two"}, {u"IMG_0003.JPG", "three"}},
                  {u"IMG_0001.JPG", u"IMG_0002.JPG", u"IMG_0003.JPG"},
                  RenameMode::Replace,
                  u"IMG",
                  u"img",
                  {V::Renamed, V::Renamed, V::Renamed},
                  {{u"img_0001.JPG", "one"}, {u"img_0002.JPG", "two"}, {u"img_0003.JPG", "three"}}},
        MountCase{"ACaseOnlyChangeOfLatin1",
                  {{u"Été.jpg", "summer"}, {u"ÉCOLE.jpg", "school"}},
                  {u"Été.jpg", u"ÉCOLE.jpg"},
                  RenameMode::Replace,
                  u"É",
                  u"é",
                  {V::Renamed, V::Renamed},
                  {{u"été.jpg", "summer"}, {u"éCOLE.jpg", "school"}}},
        MountCase{"ACaseOnlyChangeOfFullWidthLetters",
                  {{u"ＩＭＧ_1.jpg", "1"}, {u"ＩＭＧ_2.jpg", "2"}},
                  {u"ＩＭＧ_1.jpg", u"ＩＭＧ_2.jpg"},
                  RenameMode::Replace,
                  u"ＩＭＧ",
                  u"ｉｍｇ",
                  {V::Renamed, V::Renamed},
                  {{u"ｉｍｇ_1.jpg", "1"}, {u"ｉｍｇ_2.jpg", "2"}}},
        MountCase{"ACaseOnlyChangeOfGreekAndCyrillic",
                  {{u"ΑΘΗΝΑ.jpg", "athens"}, {u"МОСКВА.jpg", "moscow"}},
                  {u"ΑΘΗΝΑ.jpg", u"МОСКВА.jpg"},
                  RenameMode::Replace,
                  u"А", // Cyrillic А: only the second name has it
                  u"а",
                  {V::Unchanged, V::Renamed},
                  {{u"ΑΘΗΝΑ.jpg", "athens"}, {u"МОСКВа.jpg", "moscow"}}},
        MountCase{"ACaseOnlyChangeOfGreek",
                  {{u"ΑΘΗΝΑ.jpg", "athens"}},
                  {u"ΑΘΗΝΑ.jpg"},
                  RenameMode::Replace,
                  u"ΘΗΝΑ",
                  u"θηνα",
                  {V::Renamed},
                  {{u"Αθηνα.jpg", "athens"}}},
        MountCase{"AClashInCase",
                  {{u"a.jpg", "a"}, {u"B.jpg", "B"}},
                  {u"a.jpg"},
                  RenameMode::Replace,
                  u"a",
                  u"b",
                  {V::TargetExists},
                  {{u"a.jpg", "a"}, {u"B.jpg", "B"}}},
        MountCase{"TwoNewNamesMeetingOnlyInCase",
                  {{u"a.one", "1"}, {u"A.two", "2"}},
                  {u"a.one", u"A.two"},
                  RenameMode::Suffix,
                  u"txt",
                  u"",
                  {V::Renamed, V::TakenByEarlier},
                  {{u"a.txt", "1"}, {u"A.two", "2"}}},
        MountCase{"ANameWithAColon",
                  {{u"a.jpg", "a"}, {u"b.jpg", "b"}},
                  {u"a.jpg", u"b.jpg"},
                  RenameMode::Replace,
                  u"a",
                  u"a:",
                  {V::NotAllowed, V::Unchanged},
                  {{u"a.jpg", "a"}, {u"b.jpg", "b"}}},
        MountCase{"ACaseOnlyChangeOfALongestName",
                  {{u"x", "x"}, {std::u16string(251, u'n') + u".JPG", "n"}},
                  {u"x", std::u16string(251, u'n') + u".JPG"},
                  RenameMode::Suffix,
                  u"jpg",
                  u"",
                  {V::Renamed, V::Renamed},
                  {{u"x.jpg", "x"}, {std::u16string(251, u'n') + u".jpg", "n"}}},
        MountCase{"ATrailingDot",
                  {{u"x", "x"}},
                  {u"x"},
                  RenameMode::Replace,
                  u"x",
                  u"y.",
                  {V::NotAllowed},
                  {{u"x", "x"}}}),
    [](const testing::TestParamInfo<MountCase>& info) { return std::string(info.param.what); });

// The port alone, past the first refusals that it then remembers: still never replacing.
TEST(ExfatRenames, StayRightOnceTheRefusalsAreRemembered)
{
    TempFolder folder(mountPoint);
    // The names run from fA.txt to fZ.txt, since u'@' plus 1 to 26 gives A to Z.
    for (int i = 1; i <= 26; ++i)
        folder.write(u"f" + std::u16string(1, static_cast<char16_t>(u'@' + i)) + u".txt",
                     "f" + std::to_string(i));
    folder.write(u"g.txt", "g");
    const Files before = folder.files();
    NativeFileSystem fs;
    const std::u16string at = folder.text();
    // Between beginRenames and endRenames, renameInFolder works on bare names inside the folder at
    // this path.
    fs.beginRenames(at);
    // An empty error_code means the rename happened.
    EXPECT_FALSE(fs.renameInFolder(at, u"fA.txt", u"hA.txt"));
    EXPECT_FALSE(fs.renameInFolder(at, u"fB.txt", u"hB.txt"));
    // Another file in another case holds the name.
    EXPECT_EQ(fs.renameInFolder(at, u"fC.txt", u"G.TXT"), std::errc::file_exists);
    // hA.txt exists after the first rename, so HA.txt clashes with it by case and must be refused
    // rather than replace it.
    EXPECT_EQ(fs.renameInFolder(at, u"fD.txt", u"HA.txt"), std::errc::file_exists);
    // Changes of case, before and after the port has seen that the folder folds it.
    EXPECT_FALSE(fs.renameInFolder(at, u"fE.txt", u"FE.TXT"));
    // Ff.txt differs from fF.txt only in case, so this renames the file to itself in another case.
    EXPECT_FALSE(fs.renameInFolder(at, u"fF.txt", u"Ff.txt"));
    // FE.txt now matches FE.TXT up to case, so it is refused.
    EXPECT_EQ(fs.renameInFolder(at, u"fG.txt", u"FE.txt"), std::errc::file_exists);
    // A missing source gives no_such_file_or_directory, even for a change of case only.
    EXPECT_EQ(fs.renameInFolder(at, u"missing.txt", u"MISSING.txt"),
              std::errc::no_such_file_or_directory);
    // A name the file system refuses says so, not that the file is gone.
    EXPECT_EQ(fs.renameInFolder(at, u"fH.txt", u"h:H.txt"), std::errc::invalid_argument);
    // fH.txt is still there, because neither refused rename moved it.
    EXPECT_EQ(fs.renameInFolder(at, u"fH.txt", u"h*H.txt"), std::errc::invalid_argument);
    // After all the refusals, a plain rename must still succeed.
    EXPECT_FALSE(fs.renameInFolder(at, u"fI.txt", u"hI.txt"));
    fs.endRenames();
    // Without the folder held open, by full paths, as the first call of a run.
    NativeFileSystem fresh;
    // A fresh NativeFileSystem working on full paths must refuse the same kind of name with
    // invalid_argument and still make a change of case only.
    EXPECT_EQ(fresh.rename(FullPath(at, u"fJ.txt"), FullPath(at, u"h?J.txt")),
              std::errc::invalid_argument);
    EXPECT_FALSE(fresh.rename(FullPath(at, u"fJ.txt"), FullPath(at, u"FJ.TXT")));

    // Each rename that succeeded moves its content to the new name; the refused ones leave their
    // old names in place.
    Files expected = before;
    for (const auto& [from, to] :
         std::vector<std::pair<std::u16string, std::u16string>>{{u"fA.txt", u"hA.txt"},
                                                                {u"fB.txt", u"hB.txt"},
                                                                {u"fE.txt", u"FE.TXT"},
                                                                {u"fF.txt", u"Ff.txt"},
                                                                {u"fI.txt", u"hI.txt"},
                                                                {u"fJ.txt", u"FJ.TXT"}}) {
        expected[to] = expected.at(from);
        expected.erase(from);
    }
    EXPECT_EQ(folder.files(), expected);
    // The temporary names are gone with the renames.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find("quorvane"), std::string::npos);
}

TEST(ExfatNothingLost, InRandomPlans)
{
    CheckNothingLost({mountPoint, true, true}, 150);
}

} // namespace
} // namespace quorvane
