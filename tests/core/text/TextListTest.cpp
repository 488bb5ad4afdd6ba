/*
 * Tests TextList, a list of UTF-16 entries that copies share until one side changes, along with
 * two companions built on it. The TextList cases cover push, pop, clear, erase, append, swapping
 * neighbours, permutation and copy-on-write sharing. NarrowTextList packs texts whose every unit
 * fits a byte and gives them back widened. PathList joins one folder with each name. The Entries
 * and Paths helpers turn a list into an EntryList so a whole list can be compared at once.
 */
#include "core/text/TextList.h"

#include "core/text/NarrowTextList.h"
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
    // units() counts UTF-16 code units over all entries: 5 for a.jpg, 0 for the empty entry, 8 for
    // the CJK name (three characters plus .jpeg) and 1 for the dot, 14 in all.
    EXPECT_EQ(list.units(), 5u + 0u + 8u + 1u);
    list.pop_back();
    list.push_back(u"b");
    EXPECT_EQ(Entries(list), (EntryList{u"a.jpg", u"", u"长名字.jpeg", u"b"}));
    // After clear the list must take new entries from the start, so clear has to leave it usable
    // as well as empty.
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(u"again");
    EXPECT_EQ(Entries(list), EntryList{u"again"});
}

// Neighbours of every length change places, the rest unmoved.
TEST(TextList, SwapWithNextMovesTwoNeighboursOnly)
{
    const std::vector<std::u16string> entries{u"a", u"longer one", u"", u"mid", u"z"};
    // Every first index from 0 to 3 is tried on a fresh list, so each adjacent pair is swapped
    // once, including the empty entry beside longer ones.
    for (std::size_t first = 0; first + 1 < entries.size(); ++first) {
        TextList list;
        for (const std::u16string& entry : entries)
            list.push_back(entry);
        list.swapWithNext(first);
        std::vector<std::u16string> expected = entries;
        std::swap(expected[first], expected[first + 1]);
        EXPECT_EQ(std::vector<std::u16string>(list.begin(), list.end()), expected) << first;
    }
}

// Taking out any entry closes the gap; appending joins two lists, one of them empty or not.
TEST(TextList, EraseAndAppendKeepEveryOtherEntry)
{
    const TextList entries{u"first", u"", u"第三", u"last one"};
    for (std::size_t position = 0; position < entries.size(); ++position) {
        // Each pass erases from a fresh copy, so the constant source stays the reference for the
        // expected result.
        TextList list = entries;
        list.erase(position);
        std::vector<std::u16string_view> expected(entries.begin(), entries.end());
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(position));
        EXPECT_EQ(std::vector<std::u16string_view>(list.begin(), list.end()), expected) << position;
        EXPECT_EQ(entries.size(), 4u) << "the copy it was made from is untouched";
    }
    TextList joined;
    joined.append(entries);
    EXPECT_EQ(joined, entries);
    joined.append(TextList{u"x", u""});
    // Appending an empty list must add nothing, leaving six entries.
    joined.append(TextList{});
    EXPECT_EQ(joined, (TextList{u"first", u"", u"第三", u"last one", u"x", u""}));
    EXPECT_EQ(entries, (TextList{u"first", u"", u"第三", u"last one"}));
}

// A copy reads the same blocks until either side changes; a change never reaches the other.
TEST(TextList, ACopySharesUntilEitherChanges)
{
    TextList original{u"a.jpg", u"b.jpg", u"c.jpg"};
    TextList copy = original;
    // Straight after copying, both lists read the same storage; the view taken next is then held
    // while original changes.
    EXPECT_TRUE(copy.sharesBlocksWith(original));
    const std::u16string_view held = copy[1];
    // Both the swap and the push change original, which must split it from the copy rather than
    // alter the storage they shared.
    original.swapWithNext(0);
    original.push_back(u"d.jpg");
    EXPECT_FALSE(copy.sharesBlocksWith(original));
    EXPECT_EQ(copy, (TextList{u"a.jpg", u"b.jpg", u"c.jpg"}));
    EXPECT_EQ(held, u"b.jpg") << "a view into the copy stays valid";
    EXPECT_EQ(original, (TextList{u"b.jpg", u"a.jpg", u"c.jpg", u"d.jpg"}));
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(original.size(), 4u);
}

TEST(TextList, PermuteTakesEachEntryFromItsPlaceInTheOrder)
{
    TextList list{u"zero", u"1", u"", u"three"};
    const std::vector<std::size_t> order{3, 0, 2, 1};
    // For each new position, order gives the old index to take: position 0 gets old entry 3
    // (three), 1 gets old 0 (zero), 2 keeps the empty entry and 3 gets old 1.
    list.permute(order);
    EXPECT_EQ(Entries(list), (EntryList{u"three", u"zero", u"", u"1"}));
    EXPECT_EQ(list, (TextList{u"three", u"zero", u"", u"1"}));
    // Equality compares the entries and where each one ends, so the same characters split at other
    // places are not equal.
    EXPECT_NE(list, (TextList{u"three", u"zero", u"1", u""})); // same text, other ends
}

TEST(NarrowTextList, KeepsTextsOfByteUnitsAndGivesThemBackAsTheyWere)
{
    const TextList texts{u"a.jpg", u"", u"é ÿ\u0001", u"IMG_0001.JPG"};
    NarrowTextList narrow;
    // pack succeeds only when every unit of every text fits a byte, which é, ÿ and U+0001 all do.
    ASSERT_TRUE(narrow.pack(texts));
    ASSERT_EQ(narrow.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(narrow[i], texts[i]) << i;
    std::u16string joined = u"[";
    // appendTo adds entry i's text, widened back to UTF-16, to the end of the given string, so
    // entry 2 and then entry 0 follow the bracket.
    narrow.appendTo(2, joined);
    narrow.appendTo(0, joined);
    EXPECT_EQ(joined, u"[é ÿ\u0001a.jpg");

    // U+0100 is one past the byte range, so pack fails, and the failure also empties the list
    // instead of keeping the earlier texts.
    EXPECT_FALSE(narrow.pack({u"a.jpg", u"\u0100.jpg"})) << "a unit beyond a byte";
    EXPECT_TRUE(narrow.empty()) << "what it held before is gone too";
}

TEST(PathList, IsTheFolderAndEachNameJoinedOnce)
{
    const std::u16string folder = u"photos";
    // Each full path must equal FullPath of the folder and that name, while name(i) gives back the
    // bare name.
    const PathList paths(folder, {u"a.jpg", u"b c.png"});
    EXPECT_EQ(Paths(paths), (EntryList{FullPath(folder, u"a.jpg"), FullPath(folder, u"b c.png")}));
    EXPECT_EQ(paths.name(1), u"b c.png");
    EXPECT_TRUE(paths.liesIn(folder));
    // liesIn compares whole folders, so photo, though a prefix of photos, is not the folder.
    EXPECT_FALSE(paths.liesIn(u"photo"));
}

} // namespace
} // namespace quorvane
