/*
 * Checks the name rules behind the rename preview: how each chosen entry gets its new name from
 * the typed text, the number format, shared shot numbers and the rename mode, and which names are
 * refused as unsafe. Most tests build a state through `chosen`, change one setting with a setter,
 * and compare the whole ChosenList with the names expected. The owed-preview test also checks that
 * names computed on read by NewName and NewNameIn match what an immediate preview writes. A list
 * move drops an owed preview. Parameterised suites hold the worked cases for numbering, shared
 * numbers, ReplaceAll and the per-mode rules.
 */
#include "core/renaming/NameRules.h"

#include "core/filesystem/PathSeparator.h"
#include "core/state/ListMoves.h"
#include "support/CompanionChecks.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Builds a state whose chosen list holds the given names in the folder "work". RederiveCompanions
// fills the lists kept beside ChosenList, such as OldPathList, so the setters start from parallel
// lists.
RenameState chosen(EntryList names)
{
    RenameState state;
    state.FolderPath = u"work";
    state.ChosenList = std::move(names);
    RederiveCompanions(state);
    return state;
}

TEST(Preview, RebuildsEveryEntryOnEachChangeOfTheNewName)
{
    RenameState state = chosen({u"a.jpg", u"b.png"});
    const PathList oldPaths = state.OldPathList;

    // Numbers count from 1 by list position and each file keeps its own extension, so "p" on a.jpg
    // and b.png gives p1.jpg and p2.png.
    SetNewNameText(state, u"p");
    EXPECT_EQ(state.ChosenList, (EntryList{u"p1.jpg", u"p2.png"}));
    EXPECT_EQ(state.ChosenColour, PreviewColour);
    SetNewNameText(state, u"ph");
    EXPECT_EQ(state.ChosenList, (EntryList{u"ph1.jpg", u"ph2.png"}));
    // An empty name still previews, leaving only the number and the extension.
    SetNewNameText(state, u"");
    EXPECT_EQ(state.ChosenList, (EntryList{u"1.jpg", u"2.png"}));
    EXPECT_EQ(state.OldPathList, oldPaths); // still the names on disk
}

// An owed preview shows at once: each name is made as it is read, the list keeps what it held
// until the names are settled or handed in, and a move forgets it for the files' names.
TEST(Preview, OwedShowsTheSameNamesBeforeTheListHoldsThem)
{
    // Covers a name with one dot, one with none, and one with two, under both settings of shared
    // shot numbers.
    RenameState state = chosen({u"b.jpg", u"a", u"c.tar.gz"});
    for (const bool shared : {false, true}) {
        SetShareShotNumbers(state, shared);
        SetNewNameText(state, u"trip");
        // The names an immediate preview writes, which the owed preview must reproduce exactly.
        const EntryList applied = state.ChosenList;
        MoveSelectedUp(state); // the files' names again
        ASSERT_EQ(state.ChosenList, (EntryList{u"b.jpg", u"a", u"c.tar.gz"}));

        // The text is set on the field directly, not through SetNewNameText, so nothing is
        // written; DeferNamePreview only marks the preview as owed.
        state.NewNameText = u"trip";
        DeferNamePreview(state);
        EXPECT_EQ(state.ChosenColour, PreviewColour);
        EXPECT_EQ(state.ChosenList, (EntryList{u"b.jpg", u"a", u"c.tar.gz"})) << "not yet written";
        std::u16string buffer;
        for (std::size_t i = 0; i < applied.size(); ++i) {
            // Both lookups, with and without a reusable buffer, work out each name when it is read
            // rather than taking it from the list.
            EXPECT_EQ(NewNameIn(state, i, buffer), applied[i]) << i;
            EXPECT_EQ(NewName(state, i), applied[i]) << i;
        }
        // A handed-in list of the wrong length is refused, and the preview stays owed.
        EXPECT_FALSE(TakeNamePreview(state, EntryList{u"x1.jpg"})) << "names that do not fit";
        // A copy lets the same owed state be ended two ways: once by handing names in, once by
        // settling it.
        RenameState handedIn = state;
        EXPECT_TRUE(TakeNamePreview(handedIn, applied));
        EXPECT_FALSE(handedIn.PreviewPending);
        EXPECT_FALSE(TakeNamePreview(handedIn, applied)) << "nothing owed any more";
        SettleNamePreview(state);
        EXPECT_FALSE(state.PreviewPending);
        EXPECT_EQ(state.ChosenList, applied);
        EXPECT_EQ(handedIn.ChosenList, applied);

        // Owing the preview again and then moving clears the debt, and the list falls back to the
        // names on disk.
        DeferNamePreview(state);
        MoveSelectedUp(state);
        EXPECT_FALSE(state.PreviewPending);
        EXPECT_EQ(state.ChosenList, (EntryList{u"b.jpg", u"a", u"c.tar.gz"}));
    }
}

// Twelve names fa.txt to fl.txt, then README and a.b.txt. Index 9 gives new10.txt, so there is no
// zero padding by default. README gives new13 with no extension, and a.b.txt keeps only its last
// extension, giving new14.txt.
TEST(Preview, NumbersWithPlainDigitsAndKeepsNoDotNamesWithoutExtension)
{
    EntryList names;
    for (int i = 0; i < 12; ++i)
        names.push_back(u"f" + std::u16string(1, u'a' + i) + u".txt");
    names.push_back(u"README");
    names.push_back(u"a.b.txt");
    RenameState state = chosen(names);
    SetNewNameText(state, u"new");
    EXPECT_EQ(state.ChosenList[0], u"new1.txt");
    EXPECT_EQ(state.ChosenList[9], u"new10.txt");
    EXPECT_EQ(state.ChosenList[11], u"new12.txt");
    EXPECT_EQ(state.ChosenList[12], u"new13");
    EXPECT_EQ(state.ChosenList[13], u"new14.txt");
}

// 40000 identical candidates are all accepted. The checks around index 32767 step past the largest
// signed 16-bit value.
TEST(Preview, HasNoCapOnTheNumberOfEntries)
{
    RenameState state;
    state.FolderPath = u"work";
    for (int i = 0; i < 40000; ++i)
        state.CandidateList.push_back(u"f.txt");
    MoveAllToChosen(state);
    SetNewNameText(state, u"n");
    ASSERT_EQ(state.ChosenList.size(), 40000u);
    EXPECT_EQ(state.ChosenList[32766], u"n32767.txt");
    EXPECT_EQ(state.ChosenList[32767], u"n32768.txt");
    EXPECT_EQ(state.ChosenList.back(), u"n40000.txt");
    EXPECT_EQ(state.OldPathList.size(), 40000u);
}

// One numbering case: the first number, the minimum digit count, how many files, and the expected
// first and last names.
struct NumberingCase {
    std::size_t start;
    int digits;
    std::size_t count;
    EntryList firstAndLast;
};

class Numbering : public testing::TestWithParam<NumberingCase> {};

TEST_P(Numbering, StartsAtTheStartWithAtLeastTheDigitsAndOutgrowsThem)
{
    const NumberingCase& test = GetParam();
    EntryList names;
    for (std::size_t i = 0; i < test.count; ++i)
        names.push_back(u"photo.jpg");
    RenameState state = chosen(std::move(names));
    SetNumberFormat(state, {test.start, test.digits});
    SetNewNameText(state, u"trip");
    EXPECT_EQ((EntryList{state.ChosenList.front(), state.ChosenList.back()}), test.firstAndLast);
    // PrefixName, given the same format, must agree with the list's first entry.
    EXPECT_EQ(PrefixName(state, 0, state.Numbering), test.firstAndLast.front());
}

// {7, 2, 4} numbers 07 to 10 and stays at two digits. {1, 3, 1000} ends at 1000, which outgrows
// the three-digit minimum. {999999, 9, 2} pads both numbers to nine digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, Numbering,
    testing::Values(NumberingCase{1, 1, 10, {u"trip1.jpg", u"trip10.jpg"}},
                    NumberingCase{0, 1, 3, {u"trip0.jpg", u"trip2.jpg"}},
                    NumberingCase{7, 2, 4, {u"trip07.jpg", u"trip10.jpg"}},
                    NumberingCase{1, 3, 1000, {u"trip001.jpg", u"trip1000.jpg"}},
                    NumberingCase{0, 4, 2, {u"trip0000.jpg", u"trip0001.jpg"}},
                    NumberingCase{999999, 9, 2, {u"trip000999999.jpg", u"trip001000000.jpg"}}));

// Changing the format renumbers an existing preview at once and clamps out-of-range values:
// {5000000, 30} becomes {999999, 9} and {0, -2} becomes {0, 1}.
TEST(Preview, NumberFormatRenumbersAtOnceAndStaysWithinItsBounds)
{
    RenameState state = chosen({u"a.jpg", u"b.png"});
    SetNumberFormat(state, {5, 3});
    EXPECT_EQ(state.ChosenList, (EntryList{u"a.jpg", u"b.png"})); // no name typed: no preview
    SetNewNameText(state, u"p");
    EXPECT_EQ(state.ChosenList, (EntryList{u"p005.jpg", u"p006.png"}));
    SetNumberFormat(state, {2, 1});
    EXPECT_EQ(state.ChosenList, (EntryList{u"p2.jpg", u"p3.png"}));
    SetNumberFormat(state, {5000000, 30});
    EXPECT_EQ(state.Numbering, (NumberFormat{999999, 9}));
    SetNumberFormat(state, {0, -2});
    EXPECT_EQ(state.Numbering, (NumberFormat{0, 1}));
    EXPECT_EQ(state.ChosenList, (EntryList{u"p0.jpg", u"p1.png"}));
    ClearAll(state); // the format lasts as long as the window
    EXPECT_EQ(state.Numbering, (NumberFormat{0, 1}));
}

// One shared-numbers case: a label for the failure message, the files, the format, and the names
// expected.
struct SharedCase {
    const char* what;
    EntryList files; // in the list's order
    NumberFormat format;
    EntryList previewed;
};

class SharedNumbers : public testing::TestWithParam<SharedCase> {};

// With sharing on, one number goes to each shot rather than to each file.
TEST_P(SharedNumbers, CountShotsNotFiles)
{
    const SharedCase& test = GetParam();
    RenameState state = chosen(test.files);
    SetNumberFormat(state, test.format);
    SetShareShotNumbers(state, true);
    SetNewNameText(state, u"trip");
    EXPECT_EQ(state.ChosenList, test.previewed) << test.what;
    EXPECT_EQ(PrefixName(state, test.files.size() - 1, test.format), test.previewed.back());

    SetShareShotNumbers(state, false); // each file its own number again, at once
    for (std::size_t i = 0; i < test.files.size(); ++i)
        EXPECT_EQ(state.ChosenList[i], PrefixName(state, i, test.format));
    // Turning sharing off also empties ShotList.
    EXPECT_TRUE(state.ShotList.empty());
}

// P1.CR2 and P1.JPG share 1, V3.mp4 takes 2, and the three P2 files share 3. IMG_4.JPG.xmp takes
// IMG_4.JPG's whole new name plus .xmp. c.JPG.xmp, whose file is not chosen, takes a number of its
// own and keeps only .xmp. a.NEF, listed after b.JPG, still takes a's number 1.
INSTANTIATE_TEST_SUITE_P(
    Shots, SharedNumbers,
    testing::Values(
        SharedCase{
            "a trip: a raw pair, a clip, a Live Photo with its edit",
            {u"P1.CR2", u"P1.JPG", u"V3.mp4", u"P2.HEIC", u"P2.MOV", u"P2.AAE"},
            {},
            {u"trip1.CR2", u"trip1.JPG", u"trip2.mp4", u"trip3.HEIC", u"trip3.MOV", u"trip3.AAE"}},
        SharedCase{
            "a sidecar takes its file's whole new name",
            {u"IMG_3.JPG", u"IMG_4.JPG", u"IMG_4.JPG.xmp", u"IMG_4.NEF", u"IMG_4.xmp"},
            {4, 3},
            {u"trip004.JPG", u"trip005.JPG", u"trip005.JPG.xmp", u"trip005.NEF", u"trip005.xmp"}},
        SharedCase{"a sidecar of a sidecar, and one whose file is not chosen",
                   {u"a.JPG", u"a.JPG.xmp", u"a.JPG.xmp.bak", u"c.JPG.xmp"},
                   {},
                   {u"trip1.JPG", u"trip1.JPG.xmp", u"trip1.JPG.xmp.bak", u"trip2.xmp"}},
        SharedCase{"a shot split by the list's order keeps its first number",
                   {u"a.JPG", u"b.JPG", u"a.NEF", u"c.JPG", u"b.NEF"},
                   {},
                   {u"trip1.JPG", u"trip2.JPG", u"trip1.NEF", u"trip3.JPG", u"trip2.NEF"}},
        SharedCase{"names without a dot",
                   {u"README", u"README.txt", u"NOTES"},
                   {},
                   {u"trip1", u"trip1.txt", u"trip2"}}));

// Shot numbers are handed out in order of each shot's first appearance, so moves renumber them
// once PreviewAfterMove runs.
TEST(SharedNumbers, FollowTheMovesAndLastOverTheFolder)
{
    RenameState state;
    state.FolderPath = u"work";
    state.CandidateList = {u"a.JPG", u"a.NEF", u"b.JPG", u"b.NEF"};
    SetShareShotNumbers(state, true);
    MoveAllToChosen(state);
    SetNewNameText(state, u"t");
    ASSERT_EQ(state.ChosenList, (EntryList{u"t1.JPG", u"t1.NEF", u"t2.JPG", u"t2.NEF"}));

    // b.JPG goes up past a.NEF: b now comes second, and keeps its number with b.NEF.
    state.ChosenSelection = 2;
    MoveSelectedUp(state);
    PreviewAfterMove(state);
    EXPECT_EQ(state.ChosenList, (EntryList{u"t1.JPG", u"t2.JPG", u"t1.NEF", u"t2.NEF"}));
    // Reversed, the list is b.NEF, a.NEF, b.JPG, a.JPG. Shot b now appears first and takes 1.
    ReverseChosen(state);
    PreviewAfterMove(state);
    EXPECT_EQ(state.ChosenList, (EntryList{u"t1.NEF", u"t2.NEF", u"t1.JPG", u"t2.JPG"}));
    state.ChosenSelection = 0;
    // Removing b.NEF leaves a.NEF first, so shot a takes 1 and b.JPG takes 2.
    MoveSelectedToCandidates(state);
    PreviewAfterMove(state);
    EXPECT_EQ(state.ChosenList, (EntryList{u"t1.NEF", u"t2.JPG", u"t1.JPG"}));

    // ClearAll keeps the sharing setting but drops the shots worked out from the old list.
    ClearAll(state);
    EXPECT_TRUE(state.ShareShotNumbers); // for as long as the window lasts
    EXPECT_TRUE(state.ShotList.empty());
}

// Setting an empty text on a fresh state changes nothing, so the list keeps its names and no
// preview colour is set.
TEST(Preview, RunsOnlyWhenTheNewNameChanges)
{
    RenameState state = chosen({u"a.jpg"});
    SetNewNameText(state, u"");
    EXPECT_EQ(state.ChosenList, EntryList{u"a.jpg"});
    EXPECT_FALSE(state.ChosenColour);
    state.RenameMode = RenameMode::Suffix; // the preview runs in every mode
    SetNewNameText(state, u"x");
    EXPECT_EQ(state.ChosenList, EntryList{u"x1.jpg"});
}

// One ReplaceAll case: the input, the text to find, its replacement, and the expected result.
struct ReplaceCase {
    std::u16string text;
    std::u16string find;
    std::u16string replacement;
    std::u16string result;
};

class Replacement : public testing::TestWithParam<ReplaceCase> {};

TEST_P(Replacement, ReplacesLeftToRightWithoutOverlapOrRescanning)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.result);
}

// In "aaa" with "aa" replaced by "b", the match at 0 is replaced and the scan resumes at 2, where
// only "a" remains, giving "ba". An empty find leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, Replacement,
    testing::Values(ReplaceCase{u"2009_07_trip", u"_", u"-", u"2009-07-trip"},
                    ReplaceCase{u"2009_07_trip", u"_", u"", u"200907trip"},
                    ReplaceCase{u"aaa", u"aa", u"b", u"ba"},
                    ReplaceCase{u"aaaa", u"aa", u"a", u"aa"}, // inserted text is not searched
                    ReplaceCase{u"IMG0042", u"img", u"", u"IMG0042"}, // case matters
                    ReplaceCase{u"IMG0042", u"IMG", u"", u"0042"},
                    ReplaceCase{u"ab", u"b", u"bbb", u"abbb"},
                    ReplaceCase{u"照片照片", u"照片", u"photo", u"photophoto"},
                    ReplaceCase{u"abc", u"", u"x", u"abc"}, ReplaceCase{u"", u"a", u"b", u""}));

// One mode case: the mode, a single entry, the typed text, and the new name expected.
struct NewNameCase {
    const char* what;
    RenameMode mode;
    std::u16string entry;
    std::u16string text; // the suffix, or find text with replacement "-"
    std::u16string newName;
};

class NewNames : public testing::TestWithParam<NewNameCase> {};

TEST_P(NewNames, FollowTheModesRule)
{
    const NewNameCase& c = GetParam();
    // One text fills both the suffix and the find field, so a single case list drives every mode.
    RenameState state = chosen({c.entry});
    state.RenameMode = c.mode;
    state.NewSuffixText = c.text;
    state.FindText = c.text;
    state.ReplaceText = u"-";
    EXPECT_EQ(NewName(state, 0), c.newName);
    // NewPath is the folder joined with NewName's result.
    EXPECT_EQ(NewPath(state, 0), FullPath(u"work", c.newName));
}

// Suffix replaces only the last extension, or adds one where there is no dot, and keeps any dot in
// the typed text. Replace works on the base alone: a_b.t_t keeps its extension's underscore, and
// in a.b.txt the base is a.b.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewNames,
    testing::Values(
        NewNameCase{"PrefixTakesTheEntry", RenameMode::Prefix, u"trip1.jpg", u"", u"trip1.jpg"},
        NewNameCase{"Suffix", RenameMode::Suffix, u"a.txt", u"png", u"a.png"},
        NewNameCase{"SuffixWithItsOwnDot", RenameMode::Suffix, u"a.txt", u".png", u"a..png"},
        NewNameCase{"SuffixKeepsMiddleDots", RenameMode::Suffix, u"a.b.txt", u"bak", u"a.b.bak"},
        NewNameCase{"SuffixOnNoDot", RenameMode::Suffix, u"README", u"bak", u"README.bak"},
        NewNameCase{"ReplaceInTheBaseOnly", RenameMode::Replace, u"a_b.t_t", u"_", u"a-b.t_t"},
        NewNameCase{"ReplaceOnMultiDot", RenameMode::Replace, u"a.b.txt", u".", u"a-b.txt"},
        NewNameCase{"ReplaceOnNoDot", RenameMode::Replace, u"READ_ME", u"_", u"READ-ME"}),
    [](const testing::TestParamInfo<NewNameCase>& info) { return std::string(info.param.what); });

// Unsafe names are empty, "." or "..", contain a separator, or hold a NUL; the length-3
// constructor keeps the NUL in the string. Other names made of dots and names with leading dots or
// spaces pass.
TEST(UnsafeNames, AreThoseThatWouldNotNameAFileInTheFolder)
{
    for (const std::u16string& name :
         {std::u16string(u""), std::u16string(u"."), std::u16string(u".."), std::u16string(u"a/b"),
          std::u16string(u"../x"), std::u16string(u"x\0y", 3)})
        EXPECT_TRUE(IsUnsafeName(name)) << std::string(name.begin(), name.end());
    for (const std::u16string_view name : {u"a", u"...", u"..a", u".profile", u"a.", u" ", u"照片"})
        EXPECT_FALSE(IsUnsafeName(name)) << std::string(name.begin(), name.end());
#ifdef _WIN32
    // On Windows a backslash is a path separator, so the name would point inside a folder.
    EXPECT_TRUE(IsUnsafeName(u"a\\b"));
#else
    EXPECT_FALSE(IsUnsafeName(u"a\\b")); // a plain character on POSIX
#endif
}

} // namespace
} // namespace quorvane
