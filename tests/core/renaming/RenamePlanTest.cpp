/*
 * Checks that PlanRename foretells, entry by entry in the chosen list's order, the verdict a run
 * would reach, or names the notice when the run would refuse. stateOf builds each state from a
 * case's candidate, chosen and unlisted names, derives the companion lists, then picks the mode
 * with its texts. The parameterised cases cover collisions, chains, swaps, duplicates and names
 * refused for their length or content. The standalone tests cover how names compare where case is
 * folded, the Windows name rules, entries that have lost their old path, and how each verdict maps
 * to the failure kind a run reports.
 */
#include "core/renaming/RenamePlan.h"

#include "core/renaming/NameRules.h"
#include "core/renaming/RenameRun.h"
#include "core/state/ListMoves.h"
#include "support/FakeFileSystem.h"
#include "support/States.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// One planning case: the names in each list, the mode with its texts, and the verdicts expected
// for the chosen entries.
struct PlanCase {
    // Used as the gtest name of the instantiated case, so it must stay letters and digits and be
    // unique among the cases.
    const char* what;
    EntryList candidates;
    EntryList chosen;
    // Names in the folder on neither list; the cases show they still hold their names against a
    // new one.
    EntryList unlisted;
    RenameMode mode;
    std::u16string text; // the new name, suffix or find text of the mode
    // The replacement in Replace mode; cases of the other modes leave it empty.
    std::u16string replacement;
    // One verdict per chosen entry, in list order; the standalone tests leave it empty and check
    // verdicts themselves.
    std::vector<Verdict> verdicts;
};

// The verdicts of the case are not read here; the folder is always "f", which no file system is
// asked about.
RenameState stateOf(const PlanCase& c)
{
    RenameState state;
    state.FolderPath = u"f";
    state.CandidateList = c.candidates;
    state.ChosenList = c.chosen;
    state.UnlistedNames = c.unlisted;
    // Derives the companion lists, OldPathList among them, from the chosen names; the plan reads
    // each entry's old name from there, as AnEntryWithoutAnOldPathIsGone shows.
    RederiveCompanions(state);
    PickMode(state, c.mode, c.text, c.replacement);
    return state;
}

class Plans : public testing::TestWithParam<PlanCase> {};

// Every case must plan without a refusal and give exactly its verdicts in list order.
TEST_P(Plans, ForetellEachEntryInListOrder)
{
    const PlanCase& c = GetParam();
    const RenamePlan plan = PlanRename(stateOf(c));
    EXPECT_FALSE(plan.refusal.has_value());
    EXPECT_EQ(plan.verdicts, c.verdicts);
}

using V = Verdict;
// Short names so the case table stays narrow.
const RenameMode Prefix = RenameMode::Prefix;
const RenameMode Suffix = RenameMode::Suffix;
const RenameMode Replace = RenameMode::Replace;

// Two traces: in AChainInTheWrongOrder, x.txt would become n1.txt while n1.txt still holds that
// name and frees it only later (becoming n2.txt), so x.txt is TakenByLater. In ASwapFailsForBoth,
// n2.txt to n1.txt is TakenByLater, and n1.txt to n2.txt then finds n2.txt never moved, so
// TargetExists. AFailedEarlierEntryTakesNothing shows a failed entry does not reserve its new
// name: a.jpg meets the unlisted a.md, not a.txt's failed claim.
INSTANTIATE_TEST_SUITE_P(
    Cases, Plans,
    testing::Values(PlanCase{"RenamedAndUnchanged",
                             {},
                             {u"a.txt", u"b.md"},
                             {},
                             Suffix,
                             u"md",
                             u"",
                             {V::Renamed, V::Unchanged}},
                    PlanCase{"ACaseThatDiffersIsNoMatch",
                             {},
                             {u"IMG1.JPG"},
                             {},
                             Replace,
                             u"img",
                             u"x",
                             {V::Unchanged}},
                    PlanCase{"ASeparatorOrDotsAreNotAllowed",
                             {},
                             {u"a.txt", u"b.txt"},
                             {},
                             Replace,
                             u"a",
                             u"../",
                             {V::NotAllowed, V::Unchanged}},
                    PlanCase{"TooLongForTheFileSystem",
                             {},
                             {u"a.txt"},
                             {},
                             Suffix,
                             std::u16string(300, u'n'),
                             u"",
                             {V::TooLong}},
                    PlanCase{"ACandidateHoldsTheName",
                             {u"a.md"},
                             {u"a.txt"},
                             {},
                             Suffix,
                             u"md",
                             u"",
                             {V::TargetExists}},
                    PlanCase{"AHiddenFileOrFolderHoldsTheName",
                             {},
                             {u"a.txt", u"b.txt"},
                             {u"a.md", u"b.md"},
                             Suffix,
                             u"md",
                             u"",
                             {V::TargetExists, V::TargetExists}},
                    PlanCase{"AChainInTheWrongOrder",
                             {},
                             {u"x.txt", u"n1.txt"},
                             {},
                             Prefix,
                             u"n",
                             u"",
                             {V::TakenByLater, V::Renamed}},
                    PlanCase{"AChainInTheRightOrder",
                             {},
                             {u"n2.txt", u"n3.txt"},
                             {},
                             Prefix,
                             u"n",
                             u"",
                             {V::Renamed, V::Renamed}},
                    PlanCase{"ASwapFailsForBoth",
                             {},
                             {u"n2.txt", u"n1.txt"},
                             {},
                             Prefix,
                             u"n",
                             u"",
                             {V::TakenByLater, V::TargetExists}},
                    PlanCase{"AFileThatStaysIsNoLaterTaker",
                             {},
                             {u"a.txt", u"b.md"},
                             {},
                             Suffix,
                             u"md",
                             u"",
                             {V::Renamed, V::Unchanged}},
                    PlanCase{"TwoEntriesTakeOneName",
                             {},
                             {u"a.txt", u"a.jpg", u"a.png"},
                             {},
                             Suffix,
                             u"md",
                             u"",
                             {V::Renamed, V::TakenByEarlier, V::TakenByEarlier}},
                    PlanCase{"AFailedEarlierEntryTakesNothing",
                             {},
                             {u"a.txt", u"a.jpg"},
                             {u"a.md"},
                             Suffix,
                             u"md",
                             u"",
                             {V::TargetExists, V::TargetExists}},
                    PlanCase{"AFileChosenTwiceIsGoneTheSecondTime",
                             {},
                             {u"a.txt", u"a.txt"},
                             {},
                             Suffix,
                             u"md",
                             u"",
                             {V::Renamed, V::Gone}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.what); });

// With the state's default naming, whether the candidate A.MD holds a.md depends on the platform
// the test is built for.
TEST(Plans, NamesCompareAsTheFileSystemDoes)
{
    // The case's Replace texts (b to B) are reused at the end; its Suffix verdicts are checked
    // first.
    const PlanCase c{"", {u"A.MD"}, {u"a.txt", u"b.txt"}, {}, Replace, u"b", u"B", {}};
    RenameState state = stateOf(c);
    // a.txt becomes a.md and b.txt becomes b.md.
    state.RenameMode = RenameMode::Suffix;
    state.NewSuffixText = u"md";
    const RenamePlan suffixed = PlanRename(state);
#ifdef _WIN32
    // NTFS folds case: A.MD holds a.md.
    EXPECT_EQ(suffixed.verdicts, (std::vector<Verdict>{V::TargetExists, V::Renamed}));
#else
    EXPECT_EQ(suffixed.verdicts, (std::vector<Verdict>{V::Renamed, V::Renamed}));
#endif
    // A change of case alone is a rename everywhere.
    state.RenameMode = RenameMode::Replace;
    // Replace b by B: a.txt has no b and stays Unchanged; b.txt becomes B.txt, a change of case
    // alone, and still counts as Renamed.
    const RenamePlan recased = PlanRename(state);
    EXPECT_EQ(recased.verdicts, (std::vector<Verdict>{V::Unchanged, V::Renamed}));
}

// What the scan found out about the folder decides, on every platform.
TEST(Plans, CompareFoldedNamesWhereTheFolderFoldsCase)
{
    // Naming.foldsCase set on the state overrides the platform, so these verdicts hold on every
    // system.
    RenameState state = stateOf(
        {"", {u"A.MD"}, {u"a.txt", u"b.txt", u"x.one", u"X.two"}, {}, Suffix, u"md", u"", {}});
    state.Naming.foldsCase = true;
    // A.MD holds a.md; x.md and X.md meet in case.
    EXPECT_EQ(PlanRename(state).verdicts,
              (std::vector<Verdict>{V::TargetExists, V::Renamed, V::Renamed, V::TakenByEarlier}));
    // Suffix txt leaves a.txt and b.txt as they were, x.one becomes x.txt, and X.two's X.txt then
    // meets x.txt in case and is TakenByEarlier.
    state.NewSuffixText = u"txt";
    EXPECT_EQ(PlanRename(state).verdicts,
              (std::vector<Verdict>{V::Unchanged, V::Unchanged, V::Renamed, V::TakenByEarlier}));
    state.NewSuffixText = u"TXT"; // a change of case alone
    // a.TXT and b.TXT differ from their old names only in case and are Renamed; x.TXT and X.TXT
    // still meet as before.
    EXPECT_EQ(PlanRename(state).verdicts,
              (std::vector<Verdict>{V::Renamed, V::Renamed, V::Renamed, V::TakenByEarlier}));
}

// With windowsNames set, each refused name fails the plan as NotAllowed, and the run on a fake
// then makes no rename call and reports NameNotAllowed; off Windows, clearing the flag lets the
// same name through.
TEST(Plans, TheWindowsRulesForNamesHoldOnTheirFileSystems)
{
    // A colon, asterisk, question mark, backslash, trailing dot, trailing blank, a control
    // character and a surrogate unit standing alone.
    const std::u16string refused[] = {u"a:b", u"a*", u"a?",    u"a\\b",
                                      u"a.",  u"a ", u"a\x01", u"a\xdcff"};
    for (const std::u16string& name : refused) {
        // The only chosen name is x and the find text is x, so the whole new name is the refused
        // text.
        RenameState state = stateOf({"", {}, {u"x"}, {}, Replace, u"x", name, {}});
        state.Naming.windowsNames = true;
        EXPECT_EQ(PlanRename(state).verdicts, std::vector<Verdict>{V::NotAllowed});
        FakeFileSystem fs;
        fs.addFile(u"f", u"x");
        // The fake holds x in folder f, so a refusal can come only from the name check, never from
        // the file being absent.
        const RenameReport report = RenameEntries(state, fs);
        EXPECT_TRUE(fs.renameCalls.empty());
        EXPECT_EQ(KindOfFailure(report[0].error), FailureKind::NameNotAllowed);
#ifndef _WIN32
        state.Naming.windowsNames = false;
        EXPECT_EQ(PlanRename(state).verdicts, std::vector<Verdict>{V::Renamed});
#endif
    }
}

// Dropping the last old path leaves the second chosen entry with nothing to rename, so it is Gone
// while the first still renames.
TEST(Plans, AnEntryWithoutAnOldPathIsGone)
{
    RenameState state = stateOf({"", {}, {u"a.txt", u"b.txt"}, {}, Suffix, u"md", u"", {}});
    state.OldPathList.names().pop_back();
    EXPECT_EQ(PlanRename(state).verdicts, (std::vector<Verdict>{V::Renamed, V::Gone}));
}

TEST(Plans, AFileRenamedOntoANameChosenTwiceIsRenamedAgain)
{
    // x.txt is chosen twice; between the two, y.txt takes its freed name, so the second entry
    // renames what y.txt became, as the run would.
    RenameState state;
    state.FolderPath = u"f";
    // Old paths are derived from this list: x.txt, y.txt and x.txt again.
    state.ChosenList = {u"x.txt", u"y.txt", u"x.txt"};
    RederiveCompanions(state);
    state.RenameMode = RenameMode::Prefix;
    state.NewNameText = u"n";
    state.ChosenList = {u"n.txt", u"x.txt", u"m.txt"}; // what the preview and the moves left
    // In list order: x.txt becomes n.txt and frees its name, y.txt takes x.txt, and the third
    // entry's x.txt now holds y's file and becomes m.txt, so all three are Renamed.
    EXPECT_EQ(PlanRename(state).verdicts,
              (std::vector<Verdict>{V::Renamed, V::Renamed, V::Renamed}));
}

// Each refusal comes with no verdicts at all. The Suffix case with no folder also has an empty
// suffix, yet asks for the folder, so the folder is named before any missing text.
TEST(Plans, NameTheNoticeWhenTheRunWouldRefuse)
{
    struct Refusal {
        RenameMode mode;
        bool chosen;
        std::u16string folder;
        NoticeKind notice;
    };
    const Refusal cases[] = {
        {Prefix, false, u"f", NoticeKind::ChooseFilesFirst},
        {Suffix, true, u"", NoticeKind::ChooseFolderFirst},
        {Prefix, true, u"f", NoticeKind::EnterNewName},
        {Suffix, true, u"f", NoticeKind::EnterNewSuffix},
        {Replace, true, u"f", NoticeKind::EnterFindText},
    };
    for (const Refusal& c : cases) {
        RenameState state;
        state.FolderPath = c.folder;
        if (c.chosen)
            state.ChosenList = {u"a.txt"};
        RederiveCompanions(state);
        state.RenameMode = c.mode;
        // Set in every mode, so it would count for a Replace refusal if a replacement alone were
        // enough.
        state.ReplaceText = u"r"; // the replacement alone is no input
        const RenamePlan plan = PlanRename(state);
        EXPECT_EQ(plan.refusal, c.notice);
        EXPECT_TRUE(plan.verdicts.empty());
    }
}

// ErrorOfVerdict gives no error for Renamed or Unchanged; each failing verdict maps to an error
// whose kind matches what a run reports, and both Taken verdicts read as TargetExists.
TEST(Plans, GiveTheFailureTheRunWouldReport)
{
    EXPECT_FALSE(ErrorOfVerdict(V::Renamed));
    EXPECT_FALSE(ErrorOfVerdict(V::Unchanged));
    EXPECT_EQ(KindOfFailure(ErrorOfVerdict(V::NotAllowed)), FailureKind::NameNotAllowed);
    EXPECT_EQ(KindOfFailure(ErrorOfVerdict(V::TooLong)), FailureKind::NameTooLong);
    EXPECT_EQ(KindOfFailure(ErrorOfVerdict(V::TargetExists)), FailureKind::TargetExists);
    EXPECT_EQ(KindOfFailure(ErrorOfVerdict(V::Gone)), FailureKind::Gone);
    for (const Verdict taken : {V::TakenByLater, V::TakenByEarlier})
        EXPECT_EQ(KindOfFailure(ErrorOfVerdict(taken)), FailureKind::TargetExists);
}

} // namespace
} // namespace quorvane
