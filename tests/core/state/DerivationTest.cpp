/*
 * Checks how a file name splits at its last dot into base and extension, and how the old full
 * paths, extensions and bases are derived from ChosenList as companion lists. Each companion has
 * one entry per chosen name, in the same order. DeriveOldPaths replaces its list on each call, but
 * DeriveExtensions appends, so only RederiveCompanions keeps all three the length of ChosenList
 * when called again. The rederivation cases derive once, change the folder and list, derive again
 * and compare with a fresh state, so any entry left from the first pass fails them.
 */
#include "core/filesystem/PathSeparator.h"
#include "core/state/RenameState.h"
#include "support/CompanionChecks.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// A one-unit string of the platform's separator, so the expected paths below hold wherever the
// tests run.
const std::u16string sep(1, PathSeparator);

// One case: a name, and the extension and base it must split into.
struct NameParts {
    std::u16string name;
    std::u16string extension;
    std::u16string base;
};

class NameDerivation : public testing::TestWithParam<NameParts> {};

TEST_P(NameDerivation, SplitsAtTheLastDotAndPutsTheNameBackTogether)
{
    const NameParts& c = GetParam();
    EXPECT_EQ(ExtensionOf(c.name), c.extension);
    EXPECT_EQ(BaseOf(c.name), c.base);
    // Base and extension must rejoin to the whole name, so no unit is lost or doubled at the
    // split: "photo.2009.jpg" gives "photo.2009" and ".jpg".
    EXPECT_EQ(std::u16string(BaseOf(c.name)) + std::u16string(ExtensionOf(c.name)), c.name);
}

// The extension runs from the last dot to the end, dot included. A trailing dot gives an extension
// of "." alone. A leading dot, as in ".profile", makes the whole name the extension with an empty
// base. A name with no dot has an empty extension.
INSTANTIATE_TEST_SUITE_P(Names, NameDerivation,
                         testing::Values(NameParts{u"a.txt", u".txt", u"a"},
                                         NameParts{u"photo.2009.jpg", u".jpg", u"photo.2009"},
                                         NameParts{u"a.b.txt", u".txt", u"a.b"},
                                         NameParts{u"notes.", u".", u"notes"},
                                         NameParts{u"report.", u".", u"report"},
                                         NameParts{u".profile", u".profile", u""},
                                         NameParts{u"README", u"", u"README"},
                                         NameParts{u"照片.JPG", u".JPG", u"照片"}));

TEST(Derivations, BuildParallelCompanionsForTheChosenList)
{
    RenameState state;
    state.FolderPath = u"work";
    state.ChosenList = {u"a.txt", u"b.doc", u"a.b.txt", u"README"};
    // Each companion starts with a stale entry, which rederivation has to drop rather than add to.
    state.ExtensionList = {u"stale"};
    state.OldPathList = PathList(u"old", {u"stale"});
    state.BaseList = {u"stale"};
    RederiveCompanions(state);

    EXPECT_EQ(Paths(state.OldPathList),
              (EntryList{u"work" + sep + u"a.txt", u"work" + sep + u"b.doc",
                         u"work" + sep + u"a.b.txt", u"work" + sep + u"README"}));
    // "README" has no dot, so its extension is empty but still takes a place, keeping the list
    // parallel to ChosenList.
    EXPECT_EQ(Entries(state.ExtensionList), (EntryList{u".txt", u".doc", u".txt", u""}));
    EXPECT_EQ(Entries(state.BaseList), (EntryList{u"a", u"b", u"a.b", u"README"}));
}

TEST(Derivations, AnEmptyChosenListLeavesEveryCompanionEmpty)
{
    RenameState state;
    state.FolderPath = u"work";
    state.OldPathList = PathList(u"old", {u"x"});
    state.ExtensionList = {u"x"};
    state.BaseList = {u"x"};
    RederiveCompanions(state);
    EXPECT_TRUE(state.OldPathList.empty());
    EXPECT_TRUE(state.ExtensionList.empty());
    EXPECT_TRUE(state.BaseList.empty());
}

TEST(Derivations, FullPathsAddExactlyOneSeparator)
{
    RenameState state;
    state.ChosenList = {u"a.txt"};
    DeriveOldPaths(state);
    EXPECT_EQ(Paths(state.OldPathList), EntryList{sep + u"a.txt"}); // empty folder path

    state.FolderPath = u"root" + sep; // like a drive root, which ends in the separator
    // The first call left one path and this one leaves one too, so DeriveOldPaths replaces its
    // list instead of appending.
    DeriveOldPaths(state);
    // The separator already ending FolderPath is not looked for, so two of them follow each other.
    EXPECT_EQ(Paths(state.OldPathList), EntryList{u"root" + sep + sep + u"a.txt"});
}

TEST(Derivations, ExtensionsAppendSoOnlyRederivingKeepsThemParallel)
{
    RenameState state;
    state.ChosenList = {u"a.txt", u"b.doc"};
    DeriveExtensions(state);
    // Two calls on two names leave four extensions, since DeriveExtensions adds to what is already
    // there.
    DeriveExtensions(state);
    EXPECT_EQ(state.ExtensionList.size(), 4u);
    // Rederiving brings the list back to one extension per chosen name.
    RederiveCompanions(state);
    EXPECT_EQ(Entries(state.ExtensionList), (EntryList{u".txt", u".doc"}));
}

TEST(Derivations, ComeFromTheEntriesAsTheyStandAfterAPreview)
{
    RenameState state;
    state.FolderPath = u"work";
    state.ChosenList = {u"trip1.jpg"};
    // The companions come from ChosenList as it holds at the call, so the path and base here come
    // straight from "trip1.jpg".
    RederiveCompanions(state);
    EXPECT_EQ(Paths(state.OldPathList), EntryList{u"work" + sep + u"trip1.jpg"});
    EXPECT_EQ(Entries(state.BaseList), EntryList{u"trip1"});
}

// Companions left by an earlier derivation (other folder, more or fewer entries, longer or
// shorter names) give way to exactly what a fresh state derives.
struct Rederivation {
    // The first folder and list are derived and then overwritten by the second pair, whose result
    // a fresh state must match.
    std::u16string folderBefore;
    EntryList before;
    std::u16string folderAfter;
    EntryList after;
};

class OverEarlierCompanions : public testing::TestWithParam<Rederivation> {};

TEST_P(OverEarlierCompanions, DescribeOnlyTheChosenListAsItStands)
{
    const Rederivation& c = GetParam();
    RenameState state;
    state.FolderPath = c.folderBefore;
    state.ChosenList = c.before;
    RederiveCompanions(state);
    state.FolderPath = c.folderAfter;
    state.ChosenList = c.after;
    RederiveCompanions(state);

    // A state that never held the earlier lists gives the reference result.
    RenameState fresh;
    fresh.FolderPath = c.folderAfter;
    fresh.ChosenList = c.after;
    RederiveCompanions(fresh);
    EXPECT_EQ(state.OldPathList, fresh.OldPathList);
    EXPECT_EQ(state.ExtensionList, fresh.ExtensionList);
    EXPECT_EQ(state.BaseList, fresh.BaseList);
}

// The cases shrink three names to one and grow one to three. They swap long and short names and
// long and short folders both ways, reorder wide-character names, and empty the list.
INSTANTIATE_TEST_SUITE_P(
    Lists, OverEarlierCompanions,
    testing::Values(
        Rederivation{u"work", {u"a.txt", u"b.txt", u"c.txt"}, u"work", {u"z.doc"}},
        Rederivation{u"work", {u"a.txt"}, u"work", {u"b.txt", u"c.txt", u"d.txt"}},
        Rederivation{u"work", {u"a long name of many words.jpeg"}, u"work", {u"x.jpg"}},
        Rederivation{u"work", {u"x.jpg"}, u"work", {u"a long name of many words.jpeg"}},
        Rederivation{
            u"a folder much longer than the other", {u"photo one.jpg"}, u"w", {u"photo two.jpg"}},
        Rederivation{
            u"w", {u"photo one.jpg"}, u"a folder much longer than the other", {u"photo two.jpg"}},
        Rederivation{
            u"work", {u"照片很长的名字一二三四五.JPG", u"b"}, u"work", {u"b", u"照片.JPG"}},
        Rederivation{u"work", {u"a.txt", u"b.txt"}, u"work", {}}));

} // namespace
} // namespace quorvane
