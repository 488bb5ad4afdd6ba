#include "core/state/ListingOrder.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace quorvane {
namespace {

// The listing recorded as the scan gives it, with its names' order by name (here any order).
void recordListed(ListingOrder& order, const TextList& listed)
{
    std::vector<std::uint32_t> byName;
    for (std::size_t k = listed.size(); k-- > 0;)
        byName.push_back(static_cast<std::uint32_t>(k));
    order.record(listed, byName);
}

std::vector<std::uint32_t> orderOf(const ListingOrder& order, const TextList& names)
{
    const PageVector<std::uint32_t> positions = order.of(names);
    return {positions.begin(), positions.end()};
}

struct ListingCase {
    const char* what;
    TextList listed;
    TextList names;
    std::vector<std::uint32_t> order; // empty: the names' own order
};

TEST(ListingOrders, PutNamesInTheOrderTheFolderListedThem)
{
    const ListingCase cases[] = {
        {"listed otherwise", {u"c", u"a", u"b"}, {u"a", u"b", u"c"}, {2, 0, 1}},
        {"listed in this order", {u"a", u"b", u"c"}, {u"a", u"b", u"c"}, {}},
        {"a part of the folder", {u"d", u"c", u"b", u"a"}, {u"a", u"c"}, {1, 0}},
        {"names not listed go last, in their order",
         {u"b", u"a"},
         {u"x", u"a", u"y", u"b"},
         {3, 1, 0, 2}},
        {"a name twice: the second as not listed", {u"b", u"a"}, {u"a", u"b", u"a"}, {1, 0, 2}},
        {"nothing listed", {}, {u"a", u"b"}, {}},
        {"a single name", {u"b", u"a"}, {u"a"}, {}},
    };
    for (const ListingCase& c : cases) {
        ListingOrder order;
        recordListed(order, c.listed);
        EXPECT_EQ(orderOf(order, c.names), c.order) << c.what;
    }
}

// The recorded list itself, read through a copy (the files all chosen), takes its order from the
// record; any other list, equal or not, from the names' hashes. Both give the same order.
TEST(ListingOrders, KnowTheRecordedListAgain)
{
    const TextList listed{u"c", u"a", u"d", u"b"};
    const TextList sorted{u"a", u"b", u"c", u"d"};
    const std::vector<std::uint32_t> byName{1, 3, 0, 2};
    ListingOrder order;
    order.record(listed, byName);
    order.recognise(sorted);
    const std::vector<std::uint32_t> expected{2, 0, 3, 1};

    const TextList chosen = sorted;
    EXPECT_EQ(orderOf(order, chosen), expected) << "the recorded list";
    EXPECT_EQ(orderOf(order, TextList{u"a", u"b", u"c", u"d"}), expected) << "an equal list";
    EXPECT_EQ(orderOf(order, TextList{u"a", u"b", u"c"}), (std::vector<std::uint32_t>{2, 0, 1}))
        << "a part of it";

    // Changed in place, the list is still known by its blocks: the order is then only a hint,
    // but every position comes once.
    TextList alone{u"a", u"b", u"c", u"d"};
    ListingOrder ofAlone;
    ofAlone.record(listed, byName);
    ofAlone.recognise(alone);
    alone.swapWithNext(0);
    std::vector<std::uint32_t> hint = orderOf(ofAlone, alone);
    std::sort(hint.begin(), hint.end());
    EXPECT_EQ(hint, (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

TEST(ListingOrders, RecordNothingUntilTold)
{
    ListingOrder order;
    EXPECT_TRUE(order.of({u"b", u"a"}).empty());
    recordListed(order, {u"a", u"b"});
    const ListingOrder copy = order;
    order.clear();
    EXPECT_TRUE(order.of({u"b", u"a"}).empty());
    EXPECT_EQ(orderOf(copy, {u"b", u"a"}), (std::vector<std::uint32_t>{1, 0}))
        << "a copy keeps its own";
}

} // namespace
} // namespace quorvane
