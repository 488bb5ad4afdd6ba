/*
 * Checks TextList, a list of UTF-16 entries whose units() counts the code units of all its
 * entries. The tests cover pushing, popping, clearing, swapping neighbours, permuting by an index
 * order and equality. They also check PathList, which joins a folder to each name.
 */
#include "core/state/TextList.h"

#include "support/CompanionChecks.h"

#include <gtest/gtest.h>
#include <vector>

namespace quorvane {
namespace {

TEST(TextList, HoldsEachEntryAsPushedEmptyOnesIncluded)
{
    TextList list;
    for (const std::u16string_view entry : {u"a.jpg", u"", u"长名字.jpeg", u"."})
        list.push_back(entry);
    EXPECT_EQ(Entries(list), (EntryList{u"a.jpg", u"", u"长名字.jpeg", u"."}));
    // "长名字.jpeg" is three units plus five.
    EXPECT_EQ(list.units(), 5u + 0u + 8u + 1u);
    list.pop_back();
    list.push_back(u"b");
    EXPECT_EQ(Entries(list), (EntryList{u"a.jpg", u"", u"长名字.jpeg", u"b"}));
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(u"again");
    EXPECT_EQ(Entries(list), EntryList{u"again"});
}

// Neighbours of every length change places, the rest unmoved.
TEST(TextList, SwapWithNextMovesTwoNeighboursOnly)
{
    const EntryList entries{u"a", u"longer one", u"", u"mid", u"z"};
    for (std::size_t first = 0; first + 1 < entries.size(); ++first) {
        TextList list;
        for (const std::u16string& entry : entries)
            list.push_back(entry);
        list.swapWithNext(first);
        EntryList expected = entries;
        std::swap(expected[first], expected[first + 1]);
        EXPECT_EQ(Entries(list), expected) << first;
    }
}

TEST(TextList, PermuteTakesEachEntryFromItsPlaceInTheOrder)
{
    TextList list{u"zero", u"1", u"", u"three"};
    const std::vector<std::size_t> order{3, 0, 2, 1};
    // order[i] names the entry that lands at i, so {3, 0, 2, 1} puts "three" first and "1" last.
    list.permute(order);
    EXPECT_EQ(Entries(list), (EntryList{u"three", u"zero", u"", u"1"}));
    EXPECT_EQ(list, (TextList{u"three", u"zero", u"", u"1"}));
    EXPECT_NE(list, (TextList{u"three", u"zero", u"1", u""})); // same text, other ends
}

TEST(PathList, IsTheFolderAndEachNameJoinedOnce)
{
    const std::u16string folder = u"photos";
    const PathList paths(folder, {u"a.jpg", u"b c.png"});
    EXPECT_EQ(Paths(paths), (EntryList{FullPath(folder, u"a.jpg"), FullPath(folder, u"b c.png")}));
    EXPECT_EQ(paths.name(1), u"b c.png");
    EXPECT_TRUE(paths.liesIn(folder));
    // "photo" is a text prefix of "photos", yet it is not the folder the paths lie in.
    EXPECT_FALSE(paths.liesIn(u"photo"));
}

} // namespace
} // namespace quorvane
