/*
 * Tests the operations that move entries of a RenameState between its candidate list and its
 * chosen list, reorder them, or clear the chosen side. Each test builds a state through stateWith,
 * sets the selections, calls one operation, then checks both lists and both selections. Through
 * ExpectCompanionsOf it also checks that the companion lists (old paths, extensions, bases) still
 * line up with the chosen list. The parameterised after-preview suite first types a new name, then
 * runs each move followed by PreviewAfterMove. It checks that the lists keep naming real files
 * while the preview is renumbered in the new order.
 */
#include "core/state/ListMoves.h"

#include "core/filesystem/PathSeparator.h"
#include "core/renaming/NameRules.h"
#include "support/CompanionChecks.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// A one-unit string holding the platform's separator, so expected old paths can be written as
// folder + sep + name on any platform.
const std::u16string sep(1, PathSeparator);

// Builds a state in the folder "work" with the given lists, leaving the selections as a default
// RenameState has them.
RenameState stateWith(EntryList candidates, EntryList chosen)
{
    RenameState state;
    state.FolderPath = u"work";
    state.CandidateList = std::move(candidates);
    state.ChosenList = std::move(chosen);
    // Derives the companion lists from the folder and chosen list after both lists are set, so
    // each test starts from companions that already match its chosen entries.
    RederiveCompanions(state);
    return state;
}

// Candidate 1, "b.txt", goes to the end of the chosen list after "z.doc". The candidate selection
// is dropped while the chosen selection stays on 0.
TEST(MoveSelectedToChosen, MovesTheSelectedCandidateToTheEnd)
{
    RenameState state = stateWith({u"a.txt", u"b.txt", u"c.txt"}, {u"z.doc"});
    state.CandidateSelection = 1;
    state.ChosenSelection = 0;
    MoveSelectedToChosen(state);
    EXPECT_EQ(state.CandidateList, (EntryList{u"a.txt", u"c.txt"}));
    EXPECT_EQ(state.ChosenList, (EntryList{u"z.doc", u"b.txt"}));
    // A Selection is optional, so false here means nothing is selected.
    EXPECT_FALSE(state.CandidateSelection);
    EXPECT_EQ(state.ChosenSelection, 0u);
    ExpectCompanionsOf(state, state.ChosenList);
}

// The companions are made stale and the folder is changed before a move with nothing selected to
// move. The check shows the move rederives the companions from the current folder and chosen list
// anyway.
TEST(MoveSelectedToChosen, WithNoSelectionStillRebuildsTheCompanions)
{
    RenameState state = stateWith({u"a.txt"}, {u"b.txt"});
    state.ExtensionList = {u".stale", u".stale"};
    state.BaseList.clear();
    // Changed after stateWith, so an old path under "other" can only come from a rebuild done by
    // the move.
    state.FolderPath = u"other";
    MoveSelectedToChosen(state);
    EXPECT_EQ(state.CandidateList, EntryList{u"a.txt"});
    EXPECT_EQ(state.ChosenList, EntryList{u"b.txt"});
    ExpectCompanionsOf(state, {u"b.txt"});
    EXPECT_EQ(Paths(state.OldPathList), EntryList{u"other" + sep + u"b.txt"});
}

// The candidates keep their own order, c before a, after the existing "b.txt". The candidate
// selection is cleared along with its list.
TEST(MoveAllToChosen, AppendsEveryCandidateAfterTheChosenEntries)
{
    RenameState state = stateWith({u"c.txt", u"a.txt"}, {u"b.txt"});
    state.CandidateSelection = 1;
    MoveAllToChosen(state);
    EXPECT_TRUE(state.CandidateList.empty());
    EXPECT_FALSE(state.CandidateSelection);
    EXPECT_EQ(state.ChosenList, (EntryList{u"b.txt", u"c.txt", u"a.txt"}));
    ExpectCompanionsOf(state, state.ChosenList);
}

// Chosen entry 1, "b.png", is appended after "x.txt". The chosen selection is dropped, and the
// companions then describe only a.jpg and c.gif.
TEST(MoveSelectedToCandidates, ReturnsTheEntryToTheEnd)
{
    RenameState state = stateWith({u"x.txt"}, {u"a.jpg", u"b.png", u"c.gif"});
    state.ChosenSelection = 1;
    MoveSelectedToCandidates(state);
    EXPECT_EQ(state.CandidateList, (EntryList{u"x.txt", u"b.png"}));
    EXPECT_EQ(state.ChosenList, (EntryList{u"a.jpg", u"c.gif"}));
    EXPECT_FALSE(state.ChosenSelection);
    ExpectCompanionsOf(state, state.ChosenList);
}

// After a preview, a move never lets a preview name stand for a file: the lists name only the
// files as last read, and in Prefix mode with a new name the preview follows the new order.
struct AfterPreviewCase {
    // Becomes the test's name through the name generator given to the instantiation.
    const char* what;
    RenameMode mode;
    // Typed over the preview "p"; it may equal it, differ from it or be empty.
    std::u16string newName;
    EntryList candidates;
    EntryList chosen;
    // Each pair is an operation and the ChosenSelection set just before it runs; nullopt means no
    // chosen entry is selected.
    std::vector<std::pair<void (*)(RenameState&), Selection>> moves; // with the chosen selection
    // Set once before the first move and not reset between moves.
    Selection candidateSelection;
    // The lists expected after the last move; where a preview applies, the chosen list shows
    // preview names rather than files.
    EntryList candidatesAfter;
    EntryList chosenAfter;
    EntryList filesAfter; // the chosen files, as their old paths name them
};

class MovesAfterAPreview : public testing::TestWithParam<AfterPreviewCase> {};

// Each step is a move followed by PreviewAfterMove, so a later move in a case starts from the
// preview the earlier step left.
TEST_P(MovesAfterAPreview, NameOnlyRealFilesAndKeepThePreviewInOrder)
{
    const AfterPreviewCase& c = GetParam();
    RenameState state = stateWith(c.candidates, c.chosen);
    SetNewNameText(state, u"p"); // the preview, typed while in Prefix mode
    SetNewNameText(state, c.newName);
    // The mode is switched only after both texts are typed, so in the Suffix case the moves run in
    // another mode than the one the preview was typed in.
    state.RenameMode = c.mode;
    state.CandidateSelection = c.candidateSelection;
    for (const auto& [move, selection] : c.moves) {
        state.ChosenSelection = selection;
        move(state);
        PreviewAfterMove(state);
    }
    EXPECT_EQ(state.CandidateList, c.candidatesAfter);
    EXPECT_EQ(state.ChosenList, c.chosenAfter);
    // The old paths must be the real files joined to the folder in chosen order, never the preview
    // names the chosen list may show.
    EntryList oldPaths;
    for (const std::u16string_view file : c.filesAfter)
        oldPaths.push_back(FullPath(state.FolderPath, file));
    EXPECT_EQ(Paths(state.OldPathList), oldPaths);
    // Each extension is taken from the real file, so "d", which has no dot, is matched against
    // whatever ExtensionOf gives for it.
    EntryList extensions;
    for (const std::u16string_view file : c.filesAfter)
        extensions.push_back(ExtensionOf(file));
    EXPECT_EQ(Entries(state.ExtensionList), extensions);
}

// Take "a.jpg" and "b.png" previewed as p1.jpg and p2.png. Moving in candidate 0, "c.txt", gives
// p1.jpg, p2.png, p3.txt: numbered by position, each keeping its own file's extension. Taking
// chosen 0 back puts the file's own name "a.jpg" in the candidates, and the file left is
// renumbered p1.png.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovesAfterAPreview,
    testing::Values(AfterPreviewCase{"OneMovedInIsNumberedAfterThePreviewed",
                                     RenameMode::Prefix,
                                     u"p",
                                     {u"c.txt"},
                                     {u"a.jpg", u"b.png"},
                                     {{&MoveSelectedToChosen, std::nullopt}},
                                     0,
                                     {},
                                     {u"p1.jpg", u"p2.png", u"p3.txt"},
                                     {u"a.jpg", u"b.png", u"c.txt"}},
                    AfterPreviewCase{"OneTakenBackGoesBackUnderItsFilesName",
                                     RenameMode::Prefix,
                                     u"p",
                                     {},
                                     {u"a.jpg", u"b.png"},
                                     {{&MoveSelectedToCandidates, 0}},
                                     std::nullopt,
                                     {u"a.jpg"},
                                     {u"p1.png"},
                                     {u"b.png"}},
                    AfterPreviewCase{"UpTwiceRenumbers",
                                     RenameMode::Prefix,
                                     u"p",
                                     {},
                                     {u"a.jpg", u"b.png", u"c.gif"},
                                     {{&MoveSelectedUp, 2}, {&MoveSelectedUp, 1}},
                                     std::nullopt,
                                     {},
                                     {u"p1.gif", u"p2.jpg", u"p3.png"},
                                     {u"c.gif", u"a.jpg", u"b.png"}},
                    AfterPreviewCase{"DownRenumbers",
                                     RenameMode::Prefix,
                                     u"p",
                                     {},
                                     {u"a.jpg", u"b.png"},
                                     {{&MoveSelectedDown, 0}},
                                     std::nullopt,
                                     {},
                                     {u"p1.png", u"p2.jpg"},
                                     {u"b.png", u"a.jpg"}},
                    AfterPreviewCase{"AllTakenBackAreTheFiles",
                                     RenameMode::Prefix,
                                     u"p",
                                     {u"x.txt"},
                                     {u"a.jpg", u"b.png"},
                                     {{&MoveAllToCandidates, std::nullopt}},
                                     std::nullopt,
                                     {u"x.txt", u"a.jpg", u"b.png"},
                                     {},
                                     {}},
                    AfterPreviewCase{"AllMovedInAreNumberedInOrder",
                                     RenameMode::Prefix,
                                     u"q",
                                     {u"c.txt", u"d"},
                                     {u"a.jpg"},
                                     {{&MoveAllToChosen, std::nullopt}},
                                     std::nullopt,
                                     {},
                                     {u"q1.jpg", u"q2.txt", u"q3"},
                                     {u"a.jpg", u"c.txt", u"d"}},
                    AfterPreviewCase{"AnEmptyNewNameShowsTheFiles",
                                     RenameMode::Prefix,
                                     u"",
                                     {},
                                     {u"a.jpg", u"b.png"},
                                     {{&MoveSelectedDown, 0}},
                                     std::nullopt,
                                     {},
                                     {u"b.png", u"a.jpg"},
                                     {u"b.png", u"a.jpg"}},
                    AfterPreviewCase{"AnotherModeShowsTheFiles",
                                     RenameMode::Suffix,
                                     u"p",
                                     {u"c.txt"},
                                     {u"a.jpg", u"b.png"},
                                     {{&MoveSelectedUp, 1}, {&MoveSelectedToChosen, std::nullopt}},
                                     0,
                                     {},
                                     {u"b.png", u"a.jpg", u"c.txt"},
                                     {u"b.png", u"a.jpg", u"c.txt"}}),
    [](const testing::TestParamInfo<AfterPreviewCase>& info) {
        // Googletest accepts only letters, digits and underscores in parameter names, hence the
        // camel-cased what strings.
        return std::string(info.param.what);
    });

// Chosen entries return after "x.txt" in chosen order, c before a. The companions are emptied
// along with the chosen list.
TEST(MoveAllToCandidates, ReturnsEverythingInChosenOrderAndEmptiesTheCompanions)
{
    RenameState state = stateWith({u"x.txt"}, {u"c.txt", u"a.txt"});
    state.ChosenSelection = 0;
    MoveAllToCandidates(state);
    EXPECT_EQ(state.CandidateList, (EntryList{u"x.txt", u"c.txt", u"a.txt"}));
    EXPECT_TRUE(state.ChosenList.empty());
    EXPECT_FALSE(state.ChosenSelection);
    ExpectCompanionsOf(state, {});
}

// One call of an up or down move with a selection in each list, plus the lists and selections
// expected afterwards; nullopt means no selection.
struct UpDownCase {
    const char* what;
    void (*move)(RenameState&);
    Selection chosenSelection;
    Selection candidateSelection;
    EntryList chosenAfter;
    EntryList candidatesAfter;
    Selection chosenSelectionAfter;
    Selection candidateSelectionAfter;
};

class UpDownMoves : public testing::TestWithParam<UpDownCase> {};

// Both lists start with three entries, and a single call moves the selected entry of each list
// that has one, with each selection following its entry. In UpInBothLists, chosen 2 ("c.z") moves
// to 1 and candidate 1 ("2.c") moves to 0.
TEST_P(UpDownMoves, MoveEachListsSelectedEntryAndKeepItSelected)
{
    const UpDownCase& c = GetParam();
    RenameState state = stateWith({u"1.c", u"2.c", u"3.c"}, {u"a.x", u"b.y", u"c.z"});
    state.ChosenSelection = c.chosenSelection;
    state.CandidateSelection = c.candidateSelection;
    c.move(state);
    EXPECT_EQ(state.ChosenList, c.chosenAfter);
    EXPECT_EQ(state.CandidateList, c.candidatesAfter);
    EXPECT_EQ(state.ChosenSelection, c.chosenSelectionAfter);
    EXPECT_EQ(state.CandidateSelection, c.candidateSelectionAfter);
    // The companions travel with their entries.
    ExpectCompanionsOf(state, state.ChosenList);
}

// The edge cases show the two lists move independently. Up on the first chosen entry leaves that
// list and its selection alone, while candidate 2 still moves to 1. Down on the last candidate
// does the same for the candidates, while chosen 1 moves to 2.
INSTANTIATE_TEST_SUITE_P(Cases, UpDownMoves,
                         testing::Values(UpDownCase{"UpInBothLists",
                                                    MoveSelectedUp,
                                                    2,
                                                    1,
                                                    {u"a.x", u"c.z", u"b.y"},
                                                    {u"2.c", u"1.c", u"3.c"},
                                                    1,
                                                    0},
                                         UpDownCase{"DownInBothLists",
                                                    MoveSelectedDown,
                                                    0,
                                                    1,
                                                    {u"b.y", u"a.x", u"c.z"},
                                                    {u"1.c", u"3.c", u"2.c"},
                                                    1,
                                                    2},
                                         UpDownCase{"UpOnTheFirstLeavesThatList",
                                                    MoveSelectedUp,
                                                    0,
                                                    2,
                                                    {u"a.x", u"b.y", u"c.z"},
                                                    {u"1.c", u"3.c", u"2.c"},
                                                    0,
                                                    1},
                                         UpDownCase{"DownOnTheLastLeavesThatList",
                                                    MoveSelectedDown,
                                                    1,
                                                    2,
                                                    {u"a.x", u"c.z", u"b.y"},
                                                    {u"1.c", u"2.c", u"3.c"},
                                                    2,
                                                    2},
                                         UpDownCase{"NothingSelected",
                                                    MoveSelectedDown,
                                                    std::nullopt,
                                                    std::nullopt,
                                                    {u"a.x", u"b.y", u"c.z"},
                                                    {u"1.c", u"2.c", u"3.c"},
                                                    std::nullopt,
                                                    std::nullopt}),
                         [](const testing::TestParamInfo<UpDownCase>& info) {
                             return std::string(info.param.what);
                         });

// With the preview "trip" showing, moving chosen entry 0 down must carry its old path, extension
// and base along with it. Only then does the next preview pair each position with the right file.
TEST(UpDownMoves, AfterAPreviewEveryFileKeepsItsOwnExtension)
{
    RenameState state = stateWith({}, {u"a.jpg", u"b.png", u"c.gif"});
    SetNewNameText(state, u"trip");
    state.ChosenSelection = 0;
    MoveSelectedDown(state);
    // Each position still pairs an entry with its own file.
    const EntryList expectedOld{u"work" + sep + u"b.png", u"work" + sep + u"a.jpg",
                                u"work" + sep + u"c.gif"};
    // a.jpg and b.png have traded places in every companion list, and c.gif stays third.
    EXPECT_EQ(Paths(state.OldPathList), expectedOld);
    EXPECT_EQ(Entries(state.ExtensionList), (EntryList{u".png", u".jpg", u".gif"}));
    EXPECT_EQ(Entries(state.BaseList), (EntryList{u"b", u"a", u"c"}));
    // The next keystroke numbers them in their new order, each with its own extension.
    SetNewNameText(state, u"trips");
    // Position 0 now holds b.png, so it becomes trips1.png, keeping the .png of its file.
    EXPECT_EQ(state.ChosenList, (EntryList{u"trips1.png", u"trips2.jpg", u"trips3.gif"}));
    for (std::size_t i = 0; i < state.ChosenList.size(); ++i)
        EXPECT_EQ(ExtensionOf(state.ChosenList[i]), ExtensionOf(state.OldPathList[i]));
}

// ClearAll empties the chosen side, its companions, the folder path and the four texts. It keeps
// the candidates, their selection and the rename mode.
TEST(ClearAll, EmptiesTheChosenSideAndTheTextsButKeepsTheCandidates)
{
    RenameState state = stateWith({u"x.txt", u"y.txt"}, {u"a.txt"});
    state.CandidateSelection = 1;
    state.ChosenSelection = 0;
    state.RenameMode = RenameMode::Suffix;
    state.NewNameText = u"n";
    state.NewSuffixText = u"s";
    state.FindText = u"f";
    state.ReplaceText = u"r";
    ClearAll(state);
    EXPECT_EQ(state.CandidateList, (EntryList{u"x.txt", u"y.txt"}));
    EXPECT_EQ(state.CandidateSelection, 1u);
    EXPECT_TRUE(state.ChosenList.empty());
    EXPECT_FALSE(state.ChosenSelection);
    ExpectCompanionsOf(state, {});
    // The folder is emptied while the candidates stay listed.
    EXPECT_EQ(state.FolderPath, u"");
    EXPECT_EQ(state.NewNameText, u"");
    EXPECT_EQ(state.NewSuffixText, u"");
    EXPECT_EQ(state.FindText, u"");
    EXPECT_EQ(state.ReplaceText, u"");
    EXPECT_EQ(state.RenameMode, RenameMode::Suffix);
}

// ChosenColour is set to PreviewColour only when clearing emptied a new name that held text.
TEST(ClearAll, PreviewsOnlyWhenTheNewNameHeldText)
{
    RenameState untouched = stateWith({}, {u"a.txt"});
    ClearAll(untouched);
    EXPECT_FALSE(untouched.ChosenColour); // no change of the new name, no preview

    RenameState typed = stateWith({}, {u"a.txt"});
    typed.NewNameText = u"n";
    // Clearing "n" counts as a change of the new name, so the preview colour is set even though
    // the chosen list is left empty.
    ClearAll(typed);
    EXPECT_EQ(typed.ChosenColour, PreviewColour);
    EXPECT_TRUE(typed.ChosenList.empty());
}

} // namespace
} // namespace quorvane
