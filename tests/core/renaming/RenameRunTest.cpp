/*
 * Drives RunRename and UndoLastRun end to end, on real temporary folders through NativeFileSystem
 * and on FakeFileSystem where failures, delays or a folder's listing order must be set up. A run
 * reports one outcome per chosen entry in list order, asks the desktop whether to open the folder
 * with a summary of counts and first failures, then lists the folder again with every file chosen.
 * An undo asks first, goes back in reverse order without replacing anything, and ends the same
 * way. Progress ports stop a run or an undo at a set count; LeftToUndo then gives what an undo
 * still has to do. The last tests check when renames may follow the folder's order instead of the
 * list's, and that reports keep or pack their names.
 */
#include "core/renaming/RenameRun.h"

#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/renaming/NameRules.h"
#include "core/renaming/RenamePlan.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "core/state/NameOrder.h"
#include "support/CompanionChecks.h"
#include "support/Expected.h"
#include "support/FakeDesktop.h"
#include "support/FakeFileSystem.h"
#include "support/RecordingProgress.h"
#include "support/States.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace quorvane {
namespace {

using Service = FakeDesktop::Service;

// A work folder inside a temporary one, so that anything moved out of it would show.
class RenameRun : public testing::Test {
protected:
    // Each test gets a fresh work folder under the temporary root; the state points at its full
    // path and tests load it from there.
    RenameRun()
    {
        root.makeFolder(u"work");
        state.FolderPath = FullPath(root.text(), u"work");
    }

    // Content defaults to empty where a test does not care which file ends where.
    void write(const std::u16string& name, const std::string& content = {})
    {
        root.write(FullPath(u"work", name), content);
    }
    // Each file's content names it, as "content of a.txt", so a test can tell afterwards which
    // file went where; the name is narrowed unit by unit, so only ASCII names keep their text.
    void writeEach(std::initializer_list<std::u16string> names)
    {
        for (const auto& name : names)
            write(name, "content of " + std::string(name.begin(), name.end()));
    }
    std::string read(const std::u16string& name) { return root.read(FullPath(u"work", name)); }
    // Sorted by code unit, so comparisons do not depend on the order the system lists the folder.
    std::vector<std::u16string> filesInWork()
    {
        std::vector<std::u16string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root.pathOf(u"work")))
            names.push_back(TextOfPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
    // Name to content, to compare the whole folder before and after a run or undo.
    std::map<std::u16string, std::string> workFiles()
    {
        std::map<std::u16string, std::string> files;
        for (const auto& name : filesInWork())
            files[name] = read(name);
        return files;
    }
    void loadAndChooseAll()
    {
        LoadFolder(state, fs);
        MoveAllToChosen(state);
    }
    // Every question the fake desktop was asked, in order; tests compare these with
    // OpenFolderAfter summaries.
    std::vector<Question> questions() const { return desktop.questions(); }

    // Owns the temporary root; tests check it for anything moved out of work.
    TempFolder root;
    NativeFileSystem fs;
    // Records each call and answers questions from its answers list.
    FakeDesktop desktop;
    RenameState state;
};

TEST_F(RenameRun, PrefixRenamesEachFileToItsPreviewInListOrder)
{
    write(u"a.jpg", "A");
    write(u"b.jpg", "B");
    LoadFolder(state, fs);
    state.CandidateSelection = 1; // b.jpg first, as the user picked it
    MoveSelectedToChosen(state);
    // a.jpg is appended after b.jpg, so numbering follows the chosen list, not name order: b.jpg
    // becomes trip1.jpg and a.jpg trip2.jpg.
    MoveAllToChosen(state);
    // The chosen list now shows the previews, as the assertion below checks.
    SetNewNameText(state, u"trip");
    ASSERT_EQ(state.ChosenList, (EntryList{u"trip1.jpg", u"trip2.jpg"}));

    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_EQ(filesInWork(), (std::vector<std::u16string>{u"trip1.jpg", u"trip2.jpg"}));
    EXPECT_EQ(read(u"trip1.jpg"), "B");
    EXPECT_EQ(read(u"trip2.jpg"), "A");
    EXPECT_EQ(report.count(RenameOutcome::Renamed), 2u);
    // Summary(renamed, unchanged, failed): two renamed, none unchanged or failed.
    EXPECT_EQ(questions(), std::vector<Question>{OpenFolderAfter(Summary(2, 0, 0))});
}

struct ModeCase {
    const char* what;
    RenameMode mode;
    std::u16string text;        // new name, suffix or find text
    std::u16string replacement; // in Replace mode
    std::vector<std::u16string> before;
    // Compared with filesInWork, which sorts the same way.
    std::vector<std::u16string> after; // sorted by code unit
};

class EachMode : public RenameRun, public testing::WithParamInterface<ModeCase> {};

TEST_P(EachMode, RenamesTheFilesOnDisk)
{
    const ModeCase& c = GetParam();
    for (const auto& name : c.before)
        write(name, "x");
    loadAndChooseAll();
    state.RenameMode = c.mode;
    // All three texts take c.text so whichever the mode reads has it; Prefix goes through
    // SetNewNameText, which also updates the chosen list's preview.
    if (c.mode == RenameMode::Prefix)
        SetNewNameText(state, c.text);
    state.NewSuffixText = c.text;
    state.FindText = c.text;
    state.ReplaceText = c.replacement;

    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_EQ(filesInWork(), c.after);
    EXPECT_EQ(report.count(RenameOutcome::Failed), 0u);
    // A name found both before and after is one the run left as it was.
    const auto unchanged = static_cast<std::size_t>(
        std::count_if(c.before.begin(), c.before.end(), [&c](const std::u16string& name) {
            return std::find(c.after.begin(), c.after.end(), name) != c.after.end();
        }));
    // For ReplaceIsCaseSensitive, IMG0042.JPG is in both lists, so the summary is 0 renamed, 1
    // unchanged, 0 failed.
    EXPECT_EQ(questions(), std::vector<Question>{OpenFolderAfter(
                               Summary(c.before.size() - unchanged, unchanged, 0))});
}

// Under Prefix and Suffix, a.b.txt keeps only .txt as its extension (a new name ending in .txt, or
// a.b.bak), and README has none (n2, README.bak). Replace changes every b, so abba becomes acca.
INSTANTIATE_TEST_SUITE_P(
    Modes, EachMode,
    testing::Values(
        ModeCase{"Suffix", RenameMode::Suffix, u"bak", u"", {u"notes.txt"}, {u"notes.bak"}},
        ModeCase{"ReplaceWithNothing",
                 RenameMode::Replace,
                 u"IMG",
                 u"",
                 {u"IMG0042.JPG"},
                 {u"0042.JPG"}},
        ModeCase{"ReplaceIsCaseSensitive",
                 RenameMode::Replace,
                 u"img",
                 u"",
                 {u"IMG0042.JPG"},
                 {u"IMG0042.JPG"}},
        ModeCase{"PrefixOnMultiDotAndNoDot",
                 RenameMode::Prefix,
                 u"n",
                 u"",
                 {u"README", u"a.b.txt"},
                 {u"n1.txt", u"n2"}},
        ModeCase{"SuffixOnMultiDotAndNoDot",
                 RenameMode::Suffix,
                 u"bak",
                 u"",
                 {u"README", u"a.b.txt"},
                 {u"README.bak", u"a.b.bak"}},
        ModeCase{"ReplaceOnMultiDotAndNoDot",
                 RenameMode::Replace,
                 u"b",
                 u"c",
                 {u"abba", u"a.b.txt"},
                 {u"a.c.txt", u"acca"}},
        ModeCase{"Chinese", RenameMode::Replace, u"照片", u"旅行", {u"照片1.jpg"}, {u"旅行1.jpg"}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.what); });

TEST_F(RenameRun, ACollisionFailsThatEntryOnlyAndIsListedInTheQuestion)
{
    writeEach({u"1.txt", u"a1.txt", u"2.txt"});
    LoadFolder(state, fs);
    state.CandidateSelection = 0; // 1.txt
    MoveSelectedToChosen(state);
    // 1.txt has left the candidates, which now read 2.txt, a1.txt, so index 1 is a1.txt.
    state.CandidateSelection = 1; // a1.txt
    MoveSelectedToChosen(state);
    state.RenameMode = RenameMode::Replace;
    state.FindText = u"1";
    state.ReplaceText = u"2";

    // 1.txt would become 2.txt, which is there as an unchosen file, so it fails with file_exists;
    // a1.txt becomes a2.txt and the run goes on.
    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_EQ(read(u"1.txt"), "content of 1.txt");
    EXPECT_EQ(read(u"2.txt"), "content of 2.txt");
    EXPECT_EQ(read(u"a2.txt"), "content of a1.txt");
    ASSERT_EQ(report.count(RenameOutcome::Failed), 1u);
    EXPECT_EQ(report[0].error, std::errc::file_exists);
    EXPECT_EQ(questions(),
              std::vector<Question>{OpenFolderAfter(Summary(
                  1, 0, 1, {{u"1.txt", u"2.txt", std::make_error_code(std::errc::file_exists)}}))});
}

// Where the folder folds case (Windows always), a change of case alone is still a rename, and a
// name taken in another case is taken; elsewhere the second rename goes through. The plan says
// so before either run.
TEST_F(RenameRun, AChangeOfCaseAndAClashInCase)
{
#ifdef _WIN32
    constexpr bool folds = true;
#else
    constexpr bool folds = false;
#endif
    // Three files: one to change case only, and a.jpg and B.jpg, whose names meet in case once a
    // becomes b.
    write(u"IMG_0001.JPG", "one");
    write(u"a.jpg", "a");
    write(u"B.jpg", "B");
    LoadFolder(state, fs);
    // LoadFolder records whether the folder folds case; the test expects that to follow the
    // platform.
    EXPECT_EQ(state.Naming.foldsCase, folds);
    // Moves a named candidate to the chosen list by its index; a failing ASSERT_NE returns only
    // from this lambda, not from the test.
    const auto choose = [this](std::u16string_view name) {
        const auto at = std::find(state.CandidateList.begin(), state.CandidateList.end(), name);
        ASSERT_NE(at, state.CandidateList.end());
        state.CandidateSelection = static_cast<std::size_t>(at - state.CandidateList.begin());
        MoveSelectedToChosen(state);
    };
    choose(u"IMG_0001.JPG");
    state.RenameMode = RenameMode::Replace;
    state.FindText = u"IMG";
    state.ReplaceText = u"img";
    // IMG_0001.JPG to img_0001.JPG differs in case alone, and is Renamed even where the folder
    // folds case.
    EXPECT_EQ(PlanRename(state).verdicts, std::vector<Verdict>{Verdict::Renamed});
    RenameReport report = RunRename(state, fs, desktop);
    EXPECT_EQ(report.count(RenameOutcome::Renamed), 1u);
    EXPECT_EQ(workFiles(), (std::map<std::u16string, std::string>{
                               {u"B.jpg", "B"}, {u"a.jpg", "a"}, {u"img_0001.JPG", "one"}}));

    // Loads the folder again so the candidates list its names after the first run.
    StartLoad(state);
    LoadFolder(state, fs);
    choose(u"a.jpg");
    state.FindText = u"a";
    state.ReplaceText = u"b";
    // a.jpg to b.jpg: where the folder folds case, B.jpg holds b.jpg and nothing moves; elsewhere
    // b.jpg is made beside B.jpg.
    EXPECT_EQ(PlanRename(state).verdicts,
              std::vector<Verdict>{folds ? Verdict::TargetExists : Verdict::Renamed});
    report = RunRename(state, fs, desktop);
    if (folds) {
        EXPECT_EQ(report[0].error, std::errc::file_exists);
        EXPECT_EQ(workFiles(), (std::map<std::u16string, std::string>{
                                   {u"B.jpg", "B"}, {u"a.jpg", "a"}, {u"img_0001.JPG", "one"}}));
    } else {
        EXPECT_EQ(workFiles(), (std::map<std::u16string, std::string>{
                                   {u"B.jpg", "B"}, {u"b.jpg", "a"}, {u"img_0001.JPG", "one"}}));
    }
}

TEST_F(RenameRun, ASwapFailsForBothAndLosesNothing)
{
    writeEach({u"f1.txt", u"f2.txt"});
    LoadFolder(state, fs);
    state.CandidateSelection = 1;
    MoveSelectedToChosen(state);
    MoveAllToChosen(state);      // f2.txt, f1.txt
    SetNewNameText(state, u"f"); // previews f1.txt, f2.txt: each other's names

    // f2.txt to f1.txt finds f1.txt still there, then f1.txt to f2.txt finds f2.txt never moved,
    // so both fail and both contents stay put.
    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_EQ(report.count(RenameOutcome::Failed), 2u);
    EXPECT_EQ(read(u"f1.txt"), "content of f1.txt");
    EXPECT_EQ(read(u"f2.txt"), "content of f2.txt");
    EXPECT_EQ(filesInWork(), (std::vector<std::u16string>{u"f1.txt", u"f2.txt"}));
}

struct NoticeCase {
    const char* what;
    bool chooseFiles;
    bool withFolder;
    RenameMode mode;
    NoticeKind notice;
};

class Notices : public RenameRun, public testing::WithParamInterface<NoticeCase> {};

// A refused run makes exactly one desktop call, the notice, and changes neither the disk nor the
// lists.
TEST_P(Notices, StopTheRunBeforeAnything)
{
    const NoticeCase& c = GetParam();
    writeEach({u"a.txt"});
    LoadFolder(state, fs);
    if (c.chooseFiles)
        MoveAllToChosen(state);
    if (!c.withFolder)
        state.FolderPath.clear();
    state.RenameMode = c.mode;
    // A copy, so the lists can be compared after the run.
    const RenameState before = state;

    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_FALSE(report.ran);
    ASSERT_EQ(desktop.calls.size(), 1u);
    EXPECT_EQ(desktop.notices(), std::vector<Notice>{NoticeOf(c.notice)});
    EXPECT_EQ(filesInWork(), std::vector<std::u16string>{u"a.txt"});
    EXPECT_EQ(state.ChosenList, before.ChosenList);
    EXPECT_EQ(state.CandidateList, before.CandidateList);
}

// NothingChosenNoFolder shows that having no chosen files is named before having no folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, Notices,
    testing::Values(
        NoticeCase{"NothingChosen", false, true, RenameMode::Prefix, NoticeKind::ChooseFilesFirst},
        NoticeCase{"NothingChosenNoFolder", false, false, RenameMode::Prefix,
                   NoticeKind::ChooseFilesFirst},
        NoticeCase{"NoFolder", true, false, RenameMode::Suffix, NoticeKind::ChooseFolderFirst},
        NoticeCase{"NoNewName", true, true, RenameMode::Prefix, NoticeKind::EnterNewName},
        NoticeCase{"NoSuffix", true, true, RenameMode::Suffix, NoticeKind::EnterNewSuffix},
        NoticeCase{"NoFindText", true, true, RenameMode::Replace, NoticeKind::EnterFindText}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.what); });

TEST_F(RenameRun, ABlankTextIsNotEmpty)
{
    writeEach({u"a.txt"});
    loadAndChooseAll();
    state.RenameMode = RenameMode::Suffix;
    // A blank is text, so no EnterNewSuffix notice; the new name a. followed by a blank ends in a
    // blank.
    state.NewSuffixText = u" ";
    const RenameReport report = RunRename(state, fs, desktop);
#ifdef _WIN32
    // Windows would drop the trailing dot and blank, so the name is refused instead.
    EXPECT_EQ(report[0].error, std::errc::invalid_argument);
    EXPECT_EQ(filesInWork(), std::vector<std::u16string>{u"a.txt"});
#else
    EXPECT_EQ(report.count(RenameOutcome::Renamed), 1u);
    EXPECT_EQ(filesInWork(), std::vector<std::u16string>{u"a. "});
#endif
}

TEST_F(RenameRun, RefreshesWithEveryFileChosenAndTheTextsKept)
{
    writeEach({u"c.txt", u"a.txt", u"b.txt"});
    // A subfolder, to show the refresh lists files only: it appears in neither list afterwards.
    root.makeFolder(FullPath(u"work", u"sub"));
    LoadFolder(state, fs);
    // Candidates load as a.txt, b.txt, c.txt, so index 2 is c.txt.
    state.CandidateSelection = 2; // only c.txt is renamed
    MoveSelectedToChosen(state);
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";
    state.NewNameText = u"kept";
    state.FindText = u"f";
    state.ReplaceText = u"r";
    // The colour is kept through the refresh and the selection cleared, as checked below.
    state.ChosenColour = PreviewColour;
    state.ChosenSelection = 0;

    RunRename(state, fs, desktop);

    EXPECT_TRUE(state.CandidateList.empty());
    EXPECT_EQ(state.ChosenList, (EntryList{u"a.txt", u"b.txt", u"c.md"}));
    // OldPathList holds full paths, one per chosen entry.
    EXPECT_EQ(state.OldPathList.size(), 3u);
    EXPECT_EQ(state.OldPathList[2], FullPath(state.FolderPath, u"c.md"));
    // The extension entries keep their dot; the bases are the names without it.
    EXPECT_EQ(Entries(state.ExtensionList), (EntryList{u".txt", u".txt", u".md"}));
    EXPECT_EQ(Entries(state.BaseList), (EntryList{u"a", u"b", u"c"}));
    EXPECT_FALSE(state.ChosenSelection);
    EXPECT_EQ(state.NewSuffixText, u"md");
    EXPECT_EQ(state.NewNameText, u"kept");
    EXPECT_EQ(state.FindText, u"f");
    EXPECT_EQ(state.ReplaceText, u"r");
    EXPECT_EQ(state.ChosenColour, PreviewColour);
}

TEST_F(RenameRun, ASecondRunRightAfterChangesNothingAndReportsNoFailure)
{
    writeEach({u"a.jpg", u"b.jpg"});
    loadAndChooseAll();
    SetNewNameText(state, u"trip");
    RunRename(state, fs, desktop);
    // The whole root, so a second run touching anything anywhere would show.
    const auto afterFirst = root.files();

    // The refresh leaves trip1.jpg and trip2.jpg chosen and the text trip kept, so their previews
    // are their own names and both entries are Unchanged.
    const RenameReport second = RunRename(state, fs, desktop);

    EXPECT_EQ(root.files(), afterFirst);
    EXPECT_EQ(second.count(RenameOutcome::Unchanged), 2u);
    EXPECT_EQ(second.count(RenameOutcome::Failed), 0u);
    // Nothing was renamed, so the second run must not read as done.
    EXPECT_EQ(questions(), (std::vector<Question>{OpenFolderAfter(Summary(2, 0, 0)),
                                                  OpenFolderAfter(Summary(0, 2, 0))}));
}

TEST_F(RenameRun, OkOpensTheFolderAndCancelOpensNothing)
{
    writeEach({u"a.txt"});
    loadAndChooseAll();
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";
    // Ok answers the first run's question and Cancel the second's.
    desktop.answers = {DialogAnswer::Ok, DialogAnswer::Cancel};

    RunRename(state, fs, desktop);
    EXPECT_EQ(desktop.texts(Service::Launch),
              std::vector<std::u16string>{u"explorer " + state.FolderPath});

    RunRename(state, fs, desktop);
    EXPECT_EQ(desktop.texts(Service::Launch).size(), 1u);
}

TEST_F(RenameRun, AFailingLaunchStillRefreshes)
{
    writeEach({u"a.txt"});
    loadAndChooseAll();
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";
    desktop.answers = {DialogAnswer::Ok};
    // The launch fails after the question is answered Ok.
    desktop.launchResult = std::make_error_code(std::errc::no_such_file_or_directory);

    const RenameReport report = RunRename(state, fs, desktop);

    // The launch error is kept apart from the entries' outcomes, and the state is still refreshed.
    EXPECT_EQ(report.launchError, std::errc::no_such_file_or_directory);
    EXPECT_EQ(state.ChosenList, EntryList{u"a.md"});
}

struct EscapeCase {
    const char* what;
    RenameMode mode;
    std::u16string text;
};

class TypedSeparators : public RenameRun, public testing::WithParamInterface<EscapeCase> {};

TEST_P(TypedSeparators, FailThatEntryAndMoveNothingOutOfTheFolder)
{
    const EscapeCase& c = GetParam();
    writeEach({u"a.txt", u"b.txt"});
    loadAndChooseAll();
    state.RenameMode = c.mode;
    if (c.mode == RenameMode::Prefix)
        SetNewNameText(state, c.text);
    state.NewSuffixText = c.text;
    // FindText a means in Replace mode only a.txt is touched and b.txt stays Unchanged; in the
    // other modes both fail.
    state.FindText = u"a";
    state.ReplaceText = c.text;

    const RenameReport report = RunRename(state, fs, desktop);

    // The root's own entries beside work: a name that climbed out of work would show here.
    EXPECT_EQ(root.fileNames(), std::vector<std::u16string>{}); // nothing beside the folder
    EXPECT_EQ(filesInWork().size(), 2u);
    EXPECT_GE(report.count(RenameOutcome::Failed), 1u);
    // Every failure is invalid_argument, and the first one listed in the question reads as
    // NameNotAllowed.
    for (const RenameEntry& entry : report) {
        if (entry.outcome == RenameOutcome::Failed) {
            EXPECT_EQ(entry.error, std::errc::invalid_argument);
        }
    }
    ASSERT_FALSE(questions().at(0).run.firstFailures.empty());
    EXPECT_EQ(KindOfFailure(questions().at(0).run.firstFailures[0].error),
              FailureKind::NameNotAllowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedSeparators,
                         testing::Values(EscapeCase{"NewName", RenameMode::Prefix, u"../x"},
                                         EscapeCase{"Suffix", RenameMode::Suffix, u"txt/../../x"},
                                         EscapeCase{"Replacement", RenameMode::Replace, u"../"}),
                         [](const testing::TestParamInfo<EscapeCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(RenameRun, ANewNameOfDotsIsRefused)
{
    writeEach({u"a", u"b"});
    loadAndChooseAll();
    state.RenameMode = RenameMode::Replace;
    state.FindText = u"a";
    // a becomes "..", which is refused; b has no a and stays as it is.
    state.ReplaceText = u"..";

    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_EQ(report[0].outcome, RenameOutcome::Failed);
    EXPECT_EQ(report[0].error, std::errc::invalid_argument);
    EXPECT_EQ(filesInWork(), (std::vector<std::u16string>{u"a", u"b"}));
}

#ifndef _WIN32
// The file's name holds a byte written directly through std::filesystem; the renames must carry it
// along unchanged in each mode.
TEST_F(RenameRun, ANameWithAnInvalidByteIsRenamedInEachMode)
{
    {
        std::ofstream file(root.path() / "work" / "x\xff.jpg", std::ios::binary);
        file << "odd";
    }
    loadAndChooseAll();
    state.RenameMode = RenameMode::Replace;
    state.FindText = u"x";
    state.ReplaceText = u"y";
    RunRename(state, fs, desktop);
    EXPECT_TRUE(std::filesystem::exists(root.path() / "work" / "y\xff.jpg"));

    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"png";
    RunRename(state, fs, desktop);
    EXPECT_TRUE(std::filesystem::exists(root.path() / "work" / "y\xff.png"));

    state.RenameMode = RenameMode::Prefix;
    // The new name text holds the same unit that the listing shows afterwards, so a name in that
    // form reaches the disk and reads back the same.
    SetNewNameText(state, u"z\xdcfe");
    RunRename(state, fs, desktop);
    // Two adjacent literals, so the hex escape does not take the following 1 as one of its digits.
    EXPECT_EQ(filesInWork(), std::vector<std::u16string>{u"z\xdcfe"
                                                         u"1.png"});
    EXPECT_EQ(read(u"z\xdcfe"
                   u"1.png"),
              "odd");
}
#endif

TEST_F(RenameRun, ANamePushedOverTheLimitIsReportedTooLong)
{
    // 251 units plus .txt make 255; the suffix text adds one more, 256.
    const std::u16string longest = std::u16string(251, u'n') + u".txt";
    write(longest, "n");
    loadAndChooseAll();
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"text";

    const RenameReport report = RunRename(state, fs, desktop);

    // The error comes from the file system, and the file is left under its name with its content.
    EXPECT_EQ(report[0].error, std::errc::filename_too_long);
    ASSERT_EQ(questions().at(0).run.firstFailures.size(), 1u);
    EXPECT_EQ(KindOfFailure(questions().at(0).run.firstFailures[0].error),
              FailureKind::NameTooLong);
    EXPECT_EQ(read(longest), "n");
}

TEST(RenameRunFailures, AVeryLongTypedNameFailsAsTooLongAndTheRunGoesOn)
{
    FakeFileSystem fs;
    fs.addFile(u"f", u"a.txt");
    fs.addFile(u"f", u"b.txt");
    FakeDesktop desktop;
    RenameState state = LoadedAndChosen(fs, u"f");
    state.RenameMode = RenameMode::Replace;
    state.FindText = u"a";
    // a.txt's new name is 70000 units plus .txt, 70004.
    state.ReplaceText = std::u16string(70000, u'n'); // pasted by mistake
    // The fake is told to refuse that rename with filename_too_long.
    fs.failRename(FullPath(u"f", u"a.txt"), std::make_error_code(std::errc::filename_too_long));

    const RenameReport report = RunRename(state, fs, desktop);

    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].outcome, RenameOutcome::Failed);
    // The report keeps the full new name, however long.
    EXPECT_EQ(report[0].newName.size(), 70004u);
    // b.txt has no a, so it is Unchanged and makes no call.
    EXPECT_EQ(report[1].outcome, RenameOutcome::Unchanged);
    EXPECT_EQ(desktop.questions().size(), 1u); // the run ended as every run does
    EXPECT_EQ(state.ChosenList, (EntryList{u"a.txt", u"b.txt"}));
}

TEST(RenameRunFailures, ListTenThenAnEllipsisWithTheirReasons)
{
    FakeFileSystem fs;
    FakeDesktop desktop;
    // Twelve files, fa.txt to fl.txt.
    for (int i = 0; i < 12; ++i)
        fs.addFile(u"f", u"f" + std::u16string(1, u'a' + i) + u".txt");
    fs.failAllRenames(std::make_error_code(std::errc::permission_denied));
    RenameState state = LoadedAndChosen(fs, u"f");
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";

    const RenameReport report = RunRename(state, fs, desktop);

    EXPECT_EQ(report.count(RenameOutcome::Failed), 12u);
    std::vector<FailedRename> listed;
    for (int i = 0; i < 10; ++i) {
        const std::u16string base = u"f" + std::u16string(1, u'a' + i);
        listed.push_back(
            {base + u".txt", base + u".md", std::make_error_code(std::errc::permission_denied)});
    }
    // Only the first ten failures are listed in the question; the count says twelve.
    EXPECT_EQ(desktop.questions(),
              std::vector<Question>{OpenFolderAfter(Summary(0, 0, 12, listed))});
    // A failure does not stop the run: each entry still gets its own rename call.
    EXPECT_EQ(fs.renameCalls.size(), 12u); // every entry was tried
}

TEST(RenameRunFailures, AnUnchangedNameIsNeitherACallNorAFailure)
{
    FakeFileSystem fs;
    FakeDesktop desktop;
    fs.addFile(u"f", u"IMG0042.JPG");
    RenameState state = LoadedAndChosen(fs, u"f");
    state.RenameMode = RenameMode::Replace;
    // No replacement is set; the find text img does not match IMG, so the name stays as it was.
    state.FindText = u"img";

    const RenameReport report = RunRename(state, fs, desktop);

    // An unchanged name makes no rename call at all.
    EXPECT_TRUE(fs.renameCalls.empty());
    EXPECT_EQ(report.count(RenameOutcome::Unchanged), 1u);
    EXPECT_EQ(desktop.questions(), std::vector<Question>{OpenFolderAfter(Summary(0, 1, 0))});
}

TEST(RenameRunFailures, ErrorsThatMeanTheSameToTheUserAreOneKind)
{
    const std::pair<std::errc, FailureKind> cases[] = {
        {std::errc::file_exists, FailureKind::TargetExists},
        {std::errc::no_such_file_or_directory, FailureKind::Gone},
        {std::errc::invalid_argument, FailureKind::NameNotAllowed},
        {std::errc::illegal_byte_sequence, FailureKind::NameNotAllowed},
        {std::errc::permission_denied, FailureKind::AccessDenied},
        {std::errc::operation_not_permitted, FailureKind::AccessDenied},
        {std::errc::filename_too_long, FailureKind::NameTooLong},
        {std::errc::read_only_file_system, FailureKind::ReadOnly},
        {std::errc::cross_device_link, FailureKind::CrossDevice},
        {std::errc::io_error, FailureKind::ReadWriteError},
        {std::errc::no_space_on_device, FailureKind::DiskFull},
        {std::errc::device_or_resource_busy, FailureKind::InUse},
        {std::errc::too_many_links, FailureKind::TooManyLinks},
        {std::errc::too_many_symbolic_link_levels, FailureKind::TooManyLinks},
        {std::errc::not_a_directory, FailureKind::NotAFolder},
        {std::errc::broken_pipe, FailureKind::Other},
    };
    for (const auto& [error, kind] : cases)
        EXPECT_EQ(KindOfFailure(std::make_error_code(error)), kind);
    // A system error code that is in none of the pairs above falls to Other.
    EXPECT_EQ(KindOfFailure(std::error_code(1234, std::system_category())), FailureKind::Other);
}

// Undo of the last run: back in reverse order, never replacing, after asking.
class Undo : public RenameRun {
protected:
    // An undo's notices, cleared with the other calls at each undo.
    std::vector<Notice> notices() const { return desktop.notices(); }
    RenameReport run()
    {
        // Cancel answers the run's question, so no folder is opened.
        desktop.answers = {DialogAnswer::Cancel};
        return RunRename(state, fs, desktop);
    }
    // Clears the recorded calls so questions() holds only the undo's; the answer goes to the
    // undo's own question and Cancel to the summary after it.
    RenameReport undo(const RenameReport& last, DialogAnswer answer = DialogAnswer::Ok)
    {
        desktop.calls.clear();
        desktop.answers = {answer, DialogAnswer::Cancel};
        return UndoLastRun(state, fs, desktop, last);
    }
};

TEST_F(Undo, AChainAndARenumberingComeBackWithTheirContents)
{
    struct Case {
        std::vector<std::u16string> files;
        std::u16string newName;
    };
    const Case cases[] = {
        {{u"n2.txt", u"n3.txt", u"n4.txt"}, u"n"}, // n2 -> n1, n3 -> n2, n4 -> n3
        {{u"a.jpg", u"b.png", u"c.gif", u"trip2.png"}, u"trip"},
    };
    for (const Case& c : cases) {
        // Empties work between cases.
        for (const auto& name : filesInWork())
            std::filesystem::remove(root.pathOf(FullPath(u"work", name)));
        for (const auto& name : c.files)
            write(name, "content of " + std::string(name.begin(), name.end()));
        const auto before = workFiles();
        loadAndChooseAll();
        SetNewNameText(state, u"x");
        SetNewNameText(state, c.newName);
        const RenameReport last = run();
        ASSERT_GT(last.count(RenameOutcome::Renamed), 0u);
        ASSERT_NE(workFiles(), before);

        // Going back in reverse order lets a chain undo: n3.txt returns to n4.txt first, freeing
        // n3.txt for n2.txt, and so on; going forward would find each old name still taken.
        const RenameReport back = undo(last);

        EXPECT_EQ(workFiles(), before);
        EXPECT_EQ(back.count(RenameOutcome::Renamed), last.count(RenameOutcome::Renamed));
        // The undo's question carries how many renames it would take back.
        EXPECT_EQ(questions().at(0),
                  (Question{QuestionKind::Undo, {}, last.count(RenameOutcome::Renamed)}));
        EXPECT_EQ(questions().at(1),
                  OpenFolderAfter(Summary(last.count(RenameOutcome::Renamed), 0, 0)));
        // After the undo the folder is listed again, every file chosen, as after a run.
        EXPECT_EQ(state.ChosenList, filesInWork()); // refreshed as after a run
    }
}

TEST_F(Undo, OnlyWhatWasRenamedGoesBack)
{
    writeEach({u"1.txt", u"2.txt", u"a1.txt"});
    loadAndChooseAll();
    state.RenameMode = RenameMode::Replace;
    state.FindText = u"1";
    state.ReplaceText = u"2";
    const RenameReport last = run(); // 1.txt fails on 2.txt; 2.txt is unchanged; a1 -> a2
    ASSERT_EQ(last.count(RenameOutcome::Renamed), 1u);

    // Only a1.txt to a2.txt was Renamed, so the undo has one entry; the failure and the unchanged
    // name are left alone.
    const RenameReport back = undo(last);

    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].outcome, RenameOutcome::Renamed);
    EXPECT_EQ(filesInWork(), (std::vector<std::u16string>{u"1.txt", u"2.txt", u"a1.txt"}));
    EXPECT_EQ(read(u"a1.txt"), "content of a1.txt");
    EXPECT_EQ(questions().at(0), (Question{QuestionKind::Undo, {}, 1}));
}

TEST_F(Undo, AFileChangedSinceFailsAloneAndLosesNothing)
{
    writeEach({u"a.txt", u"b.txt", u"c.txt"});
    loadAndChooseAll();
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";
    const RenameReport last = run();
    // Another program renames a.md away, deletes b.md, and puts a new file at c.txt.
    std::filesystem::rename(root.pathOf(FullPath(u"work", u"a.md")),
                            root.pathOf(FullPath(u"work", u"moved.md")));
    std::filesystem::remove(root.pathOf(FullPath(u"work", u"b.md")));
    write(u"c.txt", "newcomer");

    // a.md has gone, b.md has gone, and c.txt is taken again by another file, so all three fail.
    const RenameReport back = undo(last);

    // Nothing is replaced: c.md keeps c.txt's old content beside the newcomer.
    EXPECT_EQ(back.count(RenameOutcome::Failed), 3u);
    EXPECT_EQ(read(u"moved.md"), "content of a.txt");
    EXPECT_EQ(read(u"c.md"), "content of c.txt");
    EXPECT_EQ(read(u"c.txt"), "newcomer");
    const auto gone = std::make_error_code(std::errc::no_such_file_or_directory);
    // Failures are listed in the undo's reverse order: c first, then b, then a.
    EXPECT_EQ(
        questions().at(1),
        OpenFolderAfter(Summary(0, 0, 3,
                                {{u"c.md", u"c.txt", std::make_error_code(std::errc::file_exists)},
                                 {u"b.md", u"b.txt", gone},
                                 {u"a.md", u"a.txt", gone}})));
}

TEST_F(Undo, RefreshesInTheLastRunsFolderAfterAnotherWasChosen)
{
    writeEach({u"a.txt"});
    root.makeFolder(u"other");
    loadAndChooseAll();
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";
    const RenameReport last = run();
    const std::u16string workFolder = state.FolderPath;
    state.FolderPath = FullPath(root.text(), u"other");
    LoadFolder(state, fs);

    // The undo works in the folder of the run it takes back and refreshes there, not in the folder
    // loaded since.
    undo(last);

    EXPECT_EQ(state.FolderPath, workFolder);
    EXPECT_EQ(state.ChosenList, EntryList{u"a.txt"});
}

TEST_F(Undo, NothingToUndoSaysSoAndCancelChangesNothing)
{
    writeEach({u"a.txt"});
    loadAndChooseAll();
    state.RenameMode = RenameMode::Replace;
    state.FindText = u"zzz";
    const RenameReport nothingRenamed = run();

    // A report with nothing renamed gives a notice and no question.
    const RenameReport none = undo(nothingRenamed);
    EXPECT_FALSE(none.ran);
    EXPECT_EQ(notices(), std::vector<Notice>{NoticeOf(NoticeKind::NothingToUndo)});
    EXPECT_TRUE(questions().empty());
    // undo clears the recorded calls, so the one notice left is this empty report's own.
    undo(RenameReport{});
    EXPECT_EQ(notices().size(), 1u);

    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";
    const RenameReport last = run();
    const RenameState before = state;
    // Cancel leaves the file renamed, the lists as they were and no summary.
    const RenameReport cancelled = undo(last, DialogAnswer::Cancel);
    EXPECT_FALSE(cancelled.ran);
    EXPECT_EQ(filesInWork(), std::vector<std::u16string>{u"a.md"});
    EXPECT_EQ(questions().size(), 1u); // the undo's question only: no report, no refresh
    EXPECT_EQ(state.ChosenList, before.ChosenList);
}

// Long runs on a folder of the fake: "0.jpg", which the replacement leaves unchanged, then
// a000.jpg … a599.jpg, of which a001.jpg refuses to be renamed. Replace "a" by "b".
class StoppedRun : public testing::Test {
protected:
    // 0.jpg plus a000.jpg to a599.jpg.
    static constexpr std::size_t files = 601;

    StoppedRun()
    {
        fs.addFile(u"/f", u"0.jpg", "zero");
        for (std::size_t i = 0; i + 1 < files; ++i)
            fs.addFile(u"/f", name(u"a", i), "content " + std::to_string(i));
        // The fake refuses this one rename with permission_denied.
        fs.failRename(FullPath(u"/f", u"a001.jpg"),
                      std::make_error_code(std::errc::permission_denied));
        state.FolderPath = u"/f";
        LoadFolder(state, fs);
        MoveAllToChosen(state);
        state.RenameMode = RenameMode::Replace;
        state.FindText = u"a";
        state.ReplaceText = u"b";
        // The fake's folder before any run, to compare with after.
        before = contents();
    }

    // "a007.jpg" for ("a", 7)
    static std::u16string name(const std::u16string& letter, std::size_t i)
    {
        // For 7, to_string(1007).substr(1) gives 007; names hold three digits for any i below
        // 1000.
        const std::string digits = std::to_string(1000 + i).substr(1);
        return letter + std::u16string(digits.begin(), digits.end()) + u".jpg";
    }
    std::map<std::u16string, std::string> contents() const
    {
        std::map<std::u16string, std::string> result;
        for (const std::u16string& file : fs.names(u"/f"))
            result[file] = *fs.content(FullPath(u"/f", file));
        return result;
    }
    std::vector<Question> questions() const { return desktop.questions(); }

    // Runs with a port that says stop at its first ask from `stopAt` entries on; returns the
    // count at which it stopped.
    std::size_t runStoppedAt(std::size_t stopAt)
    {
        progress.stopAt = stopAt;
        // Counts the desktop calls made by the time the progress ends.
        progress.onEnd = [this] {
            callsAtEnd = desktop.calls.size();
        };
        report = RunRename(state, fs, desktop, &progress);
        // With no ask before the run ends it counts as not stopped, the full count.
        return progress.asked.empty() ? files : progress.asked.back();
    }

    FakeFileSystem fs;
    FakeDesktop desktop;
    RecordingProgress progress;
    RenameState state;
    RenameReport report;
    std::map<std::u16string, std::string> before;
    std::size_t callsAtEnd = 0;
};

TEST_F(StoppedRun, ASlowRunIsAskedWithRisingCountsAndGoesOnToTheEnd)
{
    constexpr std::size_t slow = 200;
    FakeFileSystem slowFs;
    for (std::size_t i = 0; i < slow; ++i)
        slowFs.addFile(u"/s", name(u"a", i));
    ManualClock clock;
    // Each rename moves the manual clock on by 1 ms, so the run's pacing is exact and repeatable.
    slowFs.setRenameDelay(clock, std::chrono::milliseconds(1));
    progress.pace = &clock;
    RenameState slowState;
    slowState.FolderPath = u"/s";
    LoadFolder(slowState, slowFs);
    MoveAllToChosen(slowState);
    slowState.RenameMode = RenameMode::Suffix;
    slowState.NewSuffixText = u"png";

    const RenameReport slowReport = RunRename(slowState, slowFs, desktop, &progress);

    // 200 renames of 1 ms: fewer than 256 entries, so the ask comes every 50 ms.
    EXPECT_EQ(progress.asked, (std::vector<std::size_t>{50, 100, 150, 200}));
    // One Rename piece of long work is begun with the total of 200 entries.
    EXPECT_EQ(progress.begun, (std::vector<std::pair<LongWork, std::optional<std::size_t>>>{
                                  {LongWork::Rename, slow}}));
    EXPECT_EQ(progress.ended, 1u);
    EXPECT_EQ(slowReport.count(RenameOutcome::Renamed), slow);
    EXPECT_EQ(questions(), std::vector<Question>{OpenFolderAfter(Summary(slow, 0, 0))});
}

// Report entry 0 is 0.jpg and entry i from 1 is a(i-1). For k = 3: 0.jpg Unchanged, a000 Renamed,
// a001 Failed, the rest NotAttempted; two rename calls, a000 and a001, the last being a(k-2).
TEST_F(StoppedRun, LeavesExactlyTheEntriesBeforeTheStopHandledAndSaysSo)
{
    const std::size_t k = runStoppedAt(3);
    ASSERT_GE(k, 3u);
    ASSERT_LT(k, files);

    // A stopped run still reports every entry.
    ASSERT_EQ(report.size(), files);
    EXPECT_EQ(report[0].outcome, RenameOutcome::Unchanged);
    EXPECT_EQ(report[1].outcome, RenameOutcome::Renamed);
    EXPECT_EQ(report[2].outcome, RenameOutcome::Failed);
    for (std::size_t i = 3; i < files; ++i) {
        EXPECT_EQ(report[i].outcome, i < k ? RenameOutcome::Renamed : RenameOutcome::NotAttempted)
            << i;
    }
    // The failed rename counts as a call; only the unchanged 0.jpg makes none.
    EXPECT_EQ(fs.renameCalls.size(), k - 1); // every entry reached but the unchanged one
    EXPECT_EQ(fs.renameCalls.back().first, FullPath(u"/f", name(u"a", k - 2)));

    // On disk: the renamed ones under their new names with their contents, the rest as before.
    std::map<std::u16string, std::string> expected = before;
    // Entry i+1 is a(i); index 1, a001, failed and keeps its old name.
    for (std::size_t i = 0; i + 1 < k; ++i) {
        if (i == 1)
            continue;
        expected[name(u"b", i)] = expected[name(u"a", i)];
        expected.erase(name(u"a", i));
    }
    EXPECT_EQ(contents(), expected);

    // k-2 renamed, one unchanged, one failed with its reason, and files-k not attempted.
    EXPECT_EQ(questions(),
              std::vector<Question>{OpenFolderAfter(Summary(
                  k - 2, 1, 1,
                  {{u"a001.jpg", u"b001.jpg", std::make_error_code(std::errc::permission_denied)}},
                  files - k))});
    // The progress had ended before the question was asked.
    EXPECT_EQ(callsAtEnd, 0u); // the progress was over before the question came
    EXPECT_EQ(progress.ended, 1u);

    // The refresh lists the folder as it now is.
    EntryList onDisk;
    for (const auto& file : expected)
        onDisk.push_back(file.first);
    // Sorted as the refresh lists the folder.
    SortNames(onDisk);
    EXPECT_EQ(state.ChosenList, onDisk);
    EXPECT_TRUE(state.CandidateList.empty());
}

TEST_F(StoppedRun, AnUndoGivesBackWhatWasRenamedAndCanItselfBeStoppedAndResumed)
{
    const std::size_t k = runStoppedAt(300);
    ASSERT_LT(k, files);
    const RenameReport last = report;
    const std::size_t renamed = last.count(RenameOutcome::Renamed);
    ASSERT_EQ(renamed, k - 2);

    // A first undo stopped part-way, then the rest.
    desktop.calls.clear();
    // Ok and Cancel for the stopped undo's question and summary, then again for the second undo.
    desktop.answers = {DialogAnswer::Ok, DialogAnswer::Cancel, DialogAnswer::Ok,
                       DialogAnswer::Cancel};
    RecordingProgress undoProgress;
    // The undo stops at its first ask.
    undoProgress.stopAt = 1;
    const RenameReport first = UndoLastRun(state, fs, desktop, last, &undoProgress);
    // How many renames had gone back when the undo was asked and stopped.
    const std::size_t backFirst = undoProgress.asked.at(0);
    ASSERT_LT(backFirst, renamed);
    EXPECT_EQ(undoProgress.begun, (std::vector<std::pair<LongWork, std::optional<std::size_t>>>{
                                      {LongWork::Undo, renamed}}));
    EXPECT_EQ(first.count(RenameOutcome::Renamed), backFirst);
    EXPECT_EQ(first.count(RenameOutcome::NotAttempted), renamed - backFirst);
    EXPECT_EQ(questions().at(1),
              OpenFolderAfter(Summary(backFirst, 0, 0, {}, renamed - backFirst)));
    // Backwards: the last renames went back first.
    EXPECT_TRUE(fs.exists(FullPath(u"/f", name(u"a", k - 2))));
    // The last rename went back and the first did not, so the undo runs backwards.
    EXPECT_TRUE(fs.exists(FullPath(u"/f", name(u"b", 0))));

    // The renames the first undo did not take back, still Renamed in the returned report.
    const RenameReport left = LeftToUndo(last, first);
    ASSERT_EQ(left.count(RenameOutcome::Renamed), renamed - backFirst);
    // No progress port, so this undo runs to the end.
    const RenameReport second = UndoLastRun(state, fs, desktop, left);
    EXPECT_EQ(second.count(RenameOutcome::Renamed), renamed - backFirst);
    EXPECT_EQ(questions().at(2), (Question{QuestionKind::Undo, {}, renamed - backFirst}));
    EXPECT_EQ(contents(), before);
    // Nothing remains after the second undo.
    EXPECT_TRUE(LeftToUndo(left, second).empty());
}

// A folder listed in the order the files were added, which is not the list's name order.
struct ListedOrderCase {
    // Also what PrintTo shows for the case.
    const char* what;
    std::vector<std::u16string> listed;
    bool foldsCase;
    RenameMode mode;
    std::u16string text; // the new name, the suffix, or the text found (replaced by "-")
    std::vector<std::u16string> calls;   // the old names in the order they were renamed
    std::vector<RenameOutcome> outcomes; // in list order
    // Such a case is skipped where the fake's names compare folded on the platform.
    bool caseKept = false;               // about a folder that keeps case, which Windows never has
};

// gtest prints the case with this on failure, instead of its bytes.
void PrintTo(const ListedOrderCase& c, std::ostream* os)
{
    *os << c.what;
}

class ListedOrder : public testing::TestWithParam<ListedOrderCase> {};

TEST_P(ListedOrder, GoesInTheFoldersOrderOnlyWhereNoOutcomeDependsOnAnother)
{
    const ListedOrderCase& c = GetParam();
    FakeFileSystem fs;
    // The fake folds case as the case says; comparesFolded then tells whether names compare folded
    // on this platform.
    fs.naming = {c.foldsCase, false};
    if (c.caseKept && fs.naming.comparesFolded())
        GTEST_SKIP() << "names are compared folded on this platform";
    for (const std::u16string& name : c.listed)
        fs.addFile(u"/f", name, "content of " + std::string(name.begin(), name.end()));
    FakeDesktop desktop;
    RenameState state = LoadedAndChosen(fs, u"/f");
    // The replacement "-" only matters in Replace mode.
    PickMode(state, c.mode, c.text, u"-");
    const RenameState before = state;
    const RenamePlan plan = PlanRename(state);

    const RenameReport report = RunRename(state, fs, desktop);

    std::vector<std::u16string> calls;
    for (const auto& call : fs.renameCalls)
        calls.push_back(SplitPath(call.first).second);
    EXPECT_EQ(calls, c.calls);
    // The report stays in list order, with each entry's own names.
    ASSERT_EQ(report.size(), c.outcomes.size());
    for (std::size_t i = 0; i < report.size(); ++i) {
        EXPECT_EQ(report[i].outcome, c.outcomes[i]) << i;
        EXPECT_EQ(report[i].oldName, before.OldPathList.name(i)) << i;
        EXPECT_EQ(report[i].newName, PromisedName(before, i)) << i;
        if (!fs.naming.comparesFolded()) { // the fake compares exactly, as such a plan does
            EXPECT_EQ(plan.verdicts[i] == Verdict::Renamed, c.outcomes[i] == RenameOutcome::Renamed)
                << i;
        }
    }
}

using enum RenameOutcome;
// Where no new name meets an old one or another new one, renames follow the folder's listing (c,
// a, b); a.jpg has no _ and makes no call. In the chain, b.jpg to n1.jpg must fail as in the list,
// so b.jpg goes first though n1.jpg is listed first. Two entries to p.jpg go in list order, so
// p.doc wins and p.txt fails. Where the fake folds case, the two names that meet go in list order.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListedOrder,
    testing::Values(ListedOrderCase{"numbered, in the folder's order",
                                    {u"c.jpg", u"a.jpg", u"b.jpg"},
                                    false,
                                    RenameMode::Prefix,
                                    u"n",
                                    {u"c.jpg", u"a.jpg", u"b.jpg"},
                                    {Renamed, Renamed, Renamed}},
                    ListedOrderCase{"an unchanged name among them",
                                    {u"c_1.jpg", u"a.jpg", u"b_2.jpg"},
                                    false,
                                    RenameMode::Replace,
                                    u"_",
                                    {u"c_1.jpg", u"b_2.jpg"},
                                    {Unchanged, Renamed, Renamed}},
                    // n1.jpg first would free its name for b.jpg: the list order says b.jpg fails.
                    ListedOrderCase{"a chain keeps the list order",
                                    {u"n1.jpg", u"b.jpg"},
                                    false,
                                    RenameMode::Prefix,
                                    u"n",
                                    {u"b.jpg", u"n1.jpg"},
                                    {Failed, Renamed}},
                    ListedOrderCase{"two entries to one new name keep the list order",
                                    {u"p.txt", u"p.doc"},
                                    false,
                                    RenameMode::Suffix,
                                    u"jpg",
                                    {u"p.doc", u"p.txt"},
                                    {Renamed, Failed}},
                    ListedOrderCase{"new names that differ in case, where the folder keeps case",
                                    {u"q.txt", u"Q.doc"},
                                    false,
                                    RenameMode::Suffix,
                                    u"jpg",
                                    {u"q.txt", u"Q.doc"},
                                    {Renamed, Renamed},
                                    true},
                    ListedOrderCase{"new names that meet in case, where the folder folds it",
                                    {u"q.txt", u"Q.doc"},
                                    true,
                                    RenameMode::Suffix,
                                    u"jpg",
                                    {u"Q.doc", u"q.txt"},
                                    {Renamed, Renamed}}),
    [](const testing::TestParamInfo<ListedOrderCase>& info) {
        // Any character but a letter or digit becomes an underscore, since gtest test names allow
        // nothing else.
        std::string name;
        for (const char* c = info.param.what; *c != 0; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ListedOrderStopped, LeavesUnreachedWhatTheFolderListsLastAndReportsInListOrder)
{
    FakeFileSystem fs;
    for (const std::u16string name : {u"c.jpg", u"a.jpg", u"b.jpg"})
        fs.addFile(u"/f", name);
    ManualClock clock;
    // Each rename moves the clock on by 60 ms, past the pace, so the run asks after each one.
    fs.setRenameDelay(clock, std::chrono::milliseconds(60)); // an ask after every rename
    RecordingProgress progress;
    progress.pace = &clock;
    progress.stopAt = 2;
    FakeDesktop desktop;
    RenameState state = LoadedAndChosen(fs, u"/f");
    SetNewNameText(state, u"n");

    const RenameReport report = RunRename(state, fs, desktop, &progress);

    // Asked after one rename and after two; it stops at the second ask.
    EXPECT_EQ(progress.asked, (std::vector<std::size_t>{1, 2}));
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0].outcome, RenameOutcome::Renamed);      // a.jpg -> n1.jpg, listed second
    EXPECT_EQ(report[1].outcome, RenameOutcome::NotAttempted); // b.jpg, listed last
    EXPECT_EQ(report[2].outcome, RenameOutcome::Renamed);      // c.jpg -> n3.jpg, listed first
    EXPECT_EQ(report[1].oldName, u"b.jpg");
    EXPECT_EQ(report[1].newName, u"n2.jpg");
    EXPECT_EQ(fs.names(u"/f"), (std::vector<std::u16string>{u"b.jpg", u"n3.jpg", u"n1.jpg"}));
    EXPECT_EQ(desktop.questions().at(0), OpenFolderAfter(Summary(2, 0, 0, {}, 1)));
}

// Renames refused out of list order keep their errors at their own entries.
TEST(ListedOrderFailures, AreReportedAtTheirEntries)
{
    FakeFileSystem fs;
    for (const std::u16string name : {u"c.jpg", u"a.jpg", u"d.jpg", u"b.jpg"})
        fs.addFile(u"/f", name);
    const std::error_code denied = std::make_error_code(std::errc::permission_denied);
    // A system error code, kept as given in the report.
    const std::error_code systems(5, std::system_category());
    fs.failRename(FullPath(u"/f", u"d.jpg"), denied);
    fs.failRename(FullPath(u"/f", u"a.jpg"), systems);
    FakeDesktop desktop;
    RenameState state = LoadedAndChosen(fs, u"/f");
    SetNewNameText(state, u"n");

    // The list reads a, b, c, d and previews n1 to n4; no new name meets an old one, so renames go
    // in the folder's order c, a, d, b.
    const RenameReport report = RunRename(state, fs, desktop);

    std::vector<std::u16string> calls;
    for (const auto& call : fs.renameCalls)
        calls.push_back(SplitPath(call.first).second);
    // Though made in the folder's order, each failure lands at its own entry in the list.
    EXPECT_EQ(calls, (std::vector<std::u16string>{u"c.jpg", u"a.jpg", u"d.jpg", u"b.jpg"}));
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0].outcome, RenameOutcome::Failed);
    EXPECT_EQ(report[0].error, systems);
    EXPECT_EQ(report[1].outcome, RenameOutcome::Renamed);
    EXPECT_FALSE(report[1].error);
    EXPECT_EQ(report[2].outcome, RenameOutcome::Renamed);
    EXPECT_EQ(report[3].outcome, RenameOutcome::Failed);
    EXPECT_EQ(report[3].error, denied);
    EXPECT_EQ(report[3].oldName, u"d.jpg");
    EXPECT_EQ(report[3].newName, u"n4.jpg");
}

// A long list: the order is decided beside the first renames, which go in list order meanwhile.
class LongListedOrder : public testing::Test {
protected:
    static constexpr std::size_t count = 4500; // beyond what is decided before the renames

    // Files "<stem><number>.jpg" for the numbers given, made (and so listed) shuffled.
    void addShuffled(const std::u16string& stem, std::size_t from)
    {
        // The numbers from, from+1 and so on, count of them.
        std::vector<std::size_t> numbers(count);
        for (std::size_t i = 0; i < count; ++i)
            numbers[i] = from + i;
        // A fixed seed, so the shuffle and the folder's order are the same on every run.
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
        for (const std::size_t number : numbers) {
            const std::string digits = std::to_string(number);
            fs.addFile(u"/f", stem + std::u16string(digits.begin(), digits.end()) + u".jpg");
        }
        // The folder's order, which the fake keeps as files were added.
        listed = fs.names(u"/f");
    }
    std::vector<std::u16string> calls() const
    {
        std::vector<std::u16string> names;
        for (const auto& call : fs.renameCalls)
            names.push_back(SplitPath(call.first).second);
        return names;
    }

    FakeFileSystem fs;
    FakeDesktop desktop;
    std::vector<std::u16string> listed;
};

// Wherever the two orders meet, each file is renamed once: a head of the list in its order,
// then the rest in the folder's.
TEST_F(LongListedOrder, RenamesEachFileOnceTheListsHeadFirstThenTheFoldersOrder)
{
    addShuffled(u"a", 1);
    RenameState state = LoadedAndChosen(fs, u"/f");
    SetNewNameText(state, u"n");
    const RenameState before = state;

    const RenameReport report = RunRename(state, fs, desktop);

    const std::vector<std::u16string> made = calls();
    ASSERT_EQ(made.size(), count);
    // How far the calls match the list's order from its start.
    std::size_t head = 0;
    while (head < count && made[head] == before.OldPathList.name(head))
        ++head;
    const std::set<std::u16string> renamedFirst(made.begin(), made.begin() + head);
    // What the head left, in the folder's order.
    std::vector<std::u16string> rest;
    for (const std::u16string& name : listed) {
        if (renamedFirst.count(name) == 0)
            rest.push_back(name);
    }
    // The calls after the head must follow the folder's order exactly, each file once.
    EXPECT_TRUE(std::equal(made.begin() + head, made.end(), rest.begin(), rest.end()))
        << "after the list's first " << head << " entries";
    ASSERT_EQ(report.size(), count);
    const std::vector<std::u16string> after = fs.names(u"/f");
    const std::set<std::u16string> present(after.begin(), after.end());
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(report[i].outcome, RenameOutcome::Renamed) << i;
        EXPECT_EQ(report[i].oldName, before.OldPathList.name(i)) << i;
        EXPECT_EQ(report[i].newName, PromisedName(before, i)) << i;
        EXPECT_EQ(present.count(PromisedName(before, i)), 1u) << i;
    }
}

// New names that are other entries' old names: every rename in list order, each outcome as
// that order gives it.
TEST_F(LongListedOrder, KeepsTheListOrderWhereNewNamesMeetOldOnes)
{
    // Every new name but n1.jpg is another entry's old name, so every outcome depends on those
    // before it.
    addShuffled(u"n", 2); // n2.jpg … n4501.jpg, to be n1.jpg … n4500.jpg in name order
    RenameState state = LoadedAndChosen(fs, u"/f");
    SetNewNameText(state, u"n");
    const RenameState before = state;

    const RenameReport report = RunRename(state, fs, desktop);

    std::vector<std::u16string> inList;
    std::set<std::u16string> present(listed.begin(), listed.end());
    std::vector<RenameOutcome> expected;
    // Plays the run in list order over the set of names present: a free new name moves the file, a
    // taken one fails and changes nothing.
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string oldName(before.OldPathList.name(i));
        const std::u16string newName = PromisedName(before, i);
        inList.push_back(oldName);
        const bool free = present.count(newName) == 0;
        expected.push_back(free ? RenameOutcome::Renamed : RenameOutcome::Failed);
        if (free) {
            present.erase(oldName);
            present.insert(newName);
        }
    }
    // Every rename made in list order.
    EXPECT_EQ(calls(), inList);
    ASSERT_EQ(report.size(), count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(report[i].outcome, expected[i]) << i;
    const std::vector<std::u16string> after = fs.names(u"/f");
    EXPECT_EQ(std::set<std::u16string>(after.begin(), after.end()), present);
}

// Stopped while the rest waits its turn: the renames made are those reported, no other.
TEST_F(LongListedOrder, StoppedReportsExactlyTheRenamesMade)
{
    addShuffled(u"a", 1);
    ManualClock clock;
    fs.setRenameDelay(clock, std::chrono::milliseconds(60)); // an ask after every rename
    RecordingProgress progress;
    progress.pace = &clock;
    // Asked after every rename, it stops at the 2000th ask.
    progress.stopAt = 2000;
    RenameState state = LoadedAndChosen(fs, u"/f");
    SetNewNameText(state, u"n");
    const RenameState before = state;

    const RenameReport report = RunRename(state, fs, desktop, &progress);

    // Exactly as many renames as the report counts, whether made in list order or the folder's.
    EXPECT_EQ(calls().size(), 2000u);
    EXPECT_EQ(report.count(RenameOutcome::Renamed), 2000u);
    EXPECT_EQ(report.count(RenameOutcome::NotAttempted), count - 2000);
    const std::vector<std::u16string> after = fs.names(u"/f");
    const std::set<std::u16string> present(after.begin(), after.end());
    // Each entry is under its new name and not its old if Renamed, the reverse otherwise.
    for (std::size_t i = 0; i < count; ++i) {
        const bool renamed = report[i].outcome == RenameOutcome::Renamed;
        EXPECT_EQ(present.count(PromisedName(before, i)), renamed ? 1u : 0u) << i;
        EXPECT_EQ(present.count(std::u16string(before.OldPathList.name(i))), renamed ? 0u : 1u)
            << i;
    }
}

} // namespace
// A run whose names are lists of the state shares them: the report reads the same names after
// the state has moved on, and keeps what each entry was told.
TEST(Reports, ThatShareTheStatesNamesOutliveItsChanges)
{
    RenameState state;
    state.FolderPath = u"f";
    state.CandidateList = {u"a.jpg", u"b.jpg"};
    MoveAllToChosen(state);
    SetNewNameText(state, u"t");
    RenameReport report;
    // The report reads its old and new names from the state's own lists, one entry per name.
    report.shareNames(state.OldPathList.names(), state.ChosenList);
    // Gives the next shared entry its outcome.
    report.addOutcome(RenameOutcome::Renamed, {});
    // An entry with names of its own cannot be added while a shared entry is still without an
    // outcome.
    EXPECT_THROW(report.add(RenameOutcome::Renamed, {}, u"x", u"y"), std::logic_error)
        << "an entry before it still wants its outcome";
    report.addOutcome(RenameOutcome::Failed, std::make_error_code(std::errc::file_exists));
    // Both shared names have their outcomes; a third has no name to go with.
    EXPECT_THROW(report.addOutcome(RenameOutcome::Renamed, {}), std::logic_error);
    // The state is cleared, yet the report still reads the names it shared.
    ClearAll(state);
    // After the shared entries, one with names of its own.
    report.add(RenameOutcome::NotAttempted, {}, u"c.jpg", u"t3.jpg");
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0].oldName, u"a.jpg");
    EXPECT_EQ(report[0].newName, u"t1.jpg");
    EXPECT_EQ(report[1].newName, u"t2.jpg");
    EXPECT_EQ(report[1].error, std::errc::file_exists);
    EXPECT_EQ(report[2].oldName, u"c.jpg");
    EXPECT_EQ(report.count(RenameOutcome::Renamed), 1u);
}

// A finished report packs the names it alone holds, where they fit a byte a unit, and reads
// the same after.
TEST(Reports, ReadTheSameOncePacked)
{
    // Each unit of these names fits a byte; the other list's first name does not.
    const TextList byteNames{u"a.jpg", u"é.jpg"};
    const TextList wideNames{u"照片.jpg", u"b.jpg"};
    // Once with the report as the lists' only holder, once still sharing them.
    for (const bool shared : {false, true}) {
        TextList oldNames = byteNames;
        TextList newNames = wideNames;
        oldNames.push_back(u"c.jpg"); // lists of their own, not the constants'
        newNames.push_back(u"n.jpg");
        RenameReport report;
        report.shareNames(oldNames, newNames);
        report.addOutcome(RenameOutcome::Renamed, {});
        report.addOutcome(RenameOutcome::Failed, std::make_error_code(std::errc::file_exists));
        report.addOutcome(RenameOutcome::Unchanged, {});
        // The lists let go, so the report alone holds the names.
        if (!shared) {
            oldNames.release();
            newNames.release();
        }
        // After packing, names read the same whether they fit a byte a unit or not.
        report.pack();
        // A packed report takes no more entries.
        EXPECT_THROW(report.add(RenameOutcome::Renamed, {}, u"x", u"y"), std::logic_error);
        ASSERT_EQ(report.size(), 3u);
        EXPECT_EQ(report[1].oldName, u"é.jpg");
        EXPECT_EQ(report[1].newName, u"b.jpg");
        EXPECT_EQ(report[1].error, std::errc::file_exists);
        EXPECT_EQ(report[0].newName, u"照片.jpg");
        EXPECT_EQ(report[2].oldName, u"c.jpg");
        EXPECT_EQ(report.outcome(2), RenameOutcome::Unchanged);
        EXPECT_EQ(report.count(RenameOutcome::Renamed), 1u);
    }
}

} // namespace quorvane
