#include "core/state/ChosenOrder.h"

#include "core/renaming/NameRules.h"
#include "core/state/ListMoves.h"
#include "support/CompanionChecks.h"
#include "support/FakeFileSystem.h"
#include "support/FakePhotoDates.h"
#include "support/RecordingProgress.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using namespace std::chrono;

const std::u16string folder = u"photos";

// Minutes into 2024-05-01, on the wall clock or in UTC.
WallClockTime wallClock(int minutes)
{
    return local_days(2024y / May / 1) + std::chrono::minutes(minutes);
}
FileTime utc(int minutes)
{
    return sys_days(2024y / May / 1) + std::chrono::minutes(minutes);
}

struct File {
    std::u16string name;
    std::optional<int> taken;    // wall-clock minutes
    std::optional<int> modified; // UTC minutes
};

struct OrderCase {
    const char* what;
    ChosenOrder order;
    std::vector<File> files; // in the list's order
    EntryList sorted;
};

class SortChosenCases : public testing::TestWithParam<OrderCase> {};

TEST_P(SortChosenCases, OrderTheFilesAsTheyAreOnDisk)
{
    const OrderCase& test = GetParam();
    FakeFileSystem files;
    FakePhotoDates dates;
    dates.zone = hours(8);
    RenameState state;
    state.FolderPath = folder;
    for (const File& file : test.files) {
        files.addFile(folder, file.name);
        if (file.taken)
            dates.taken[FullPath(folder, file.name)] = wallClock(*file.taken);
        if (file.modified)
            files.setModified(FullPath(folder, file.name), utc(*file.modified));
        state.CandidateList.push_back(file.name);
    }
    MoveAllToChosen(state);
    // The list shows previews; the sort goes by the files behind them.
    SetNewNameText(state, u"trip");
    state.ChosenSelection = 0;
    const std::u16string selected = state.OldPathList[0];

    ASSERT_TRUE(SortChosen(state, test.order, files, dates));
    EXPECT_EQ(state.ChosenList, test.sorted) << test.what;
    ExpectCompanionsOf(state, test.sorted);
    ASSERT_TRUE(state.ChosenSelection);
    EXPECT_EQ(state.OldPathList[*state.ChosenSelection], selected);
}

// The morning of a trip: two cameras, a clip, a note without a date taken (modified 10:30 on
// the wall clock, 02:30 UTC), and a file with no time at all.
const std::vector<File> trip = {
    {u"DSC_0002.JPG", 12 * 60, 0}, {u"IMG_0001.JPG", 11 * 60, 1},  {u"note.txt", {}, 2 * 60 + 30},
    {u"DSC_0001.JPG", 10 * 60, 3}, {u"clip.mp4", 11 * 60 + 30, 4}, {u"IMG_0002.JPG", 9 * 60, 5},
    {u"nothing.bin", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(
    Orders, SortChosenCases,
    testing::Values(
        OrderCase{"taken, the modification time in place of a missing one",
                  ChosenOrder::DateTaken,
                  trip,
                  {u"IMG_0002.JPG", u"DSC_0001.JPG", u"note.txt", u"IMG_0001.JPG", u"clip.mp4",
                   u"DSC_0002.JPG", u"nothing.bin"}},
        OrderCase{"modified, whatever was taken",
                  ChosenOrder::Modified,
                  trip,
                  {u"DSC_0002.JPG", u"IMG_0001.JPG", u"DSC_0001.JPG", u"clip.mp4", u"IMG_0002.JPG",
                   u"note.txt", u"nothing.bin"}},
        OrderCase{"name, as the folder's names are listed",
                  ChosenOrder::Name,
                  {{u"b.jpg", 1, 1}, {u"A.jpg", 2, 2}, {u"a10.jpg", 0, 0}, {u"a2.jpg", 0, 0}},
                  {u"A.jpg", u"a10.jpg", u"a2.jpg", u"b.jpg"}},
        OrderCase{"ties broken by name, not by the list's order",
                  ChosenOrder::DateTaken,
                  {{u"c.jpg", 60, {}}, {u"B.jpg", 60, {}}, {u"a.jpg", 60, {}}, {u"d.jpg", 0, {}}},
                  {u"d.jpg", u"a.jpg", u"B.jpg", u"c.jpg"}},
        OrderCase{"modified in the same minute: the name decides",
                  ChosenOrder::Modified,
                  {{u"z.jpg", {}, 5}, {u"y.jpg", {}, 5}, {u"x.jpg", {}, 4}},
                  {u"x.jpg", u"y.jpg", u"z.jpg"}}));

TEST(SortChosen, SubsecondsAndTheZoneCount)
{
    FakeFileSystem files;
    FakePhotoDates dates;
    dates.zone = hours(8);
    RenameState state;
    state.FolderPath = folder;
    state.CandidateList = {u"b.jpg", u"a.jpg", u"c.txt"};
    for (const std::u16string& name : state.CandidateList)
        files.addFile(folder, name);
    dates.taken[FullPath(folder, u"a.jpg")] = wallClock(60) + milliseconds(500);
    dates.taken[FullPath(folder, u"b.jpg")] = wallClock(60) + milliseconds(20);
    // Modified at 23:00 UTC the day before: 07:00 here, before both photos.
    files.setModified(FullPath(folder, u"c.txt"), utc(-60));
    MoveAllToChosen(state);
    ASSERT_TRUE(SortChosen(state, ChosenOrder::DateTaken, files, dates));
    EXPECT_EQ(state.ChosenList, (EntryList{u"b.jpg", u"a.jpg", u"c.txt"}));
}

TEST(SortChosen, StoppedWhileReadingKeepsTheOrderItHad)
{
    FakeFileSystem files;
    FakePhotoDates dates;
    dates.zone = hours(8);
    RenameState state;
    state.FolderPath = folder;
    for (int i = 0; i < 600; ++i) {
        std::u16string name = u"f";
        name.push_back(char16_t(u'a' + i % 26));
        name.append(std::size_t(i / 26), u'x');
        name.append(u".jpg");
        files.addFile(folder, name);
        dates.taken[FullPath(folder, name)] = wallClock(600 - i);
        state.CandidateList.push_back(name);
    }
    MoveAllToChosen(state);
    SetNewNameText(state, u"trip");
    const RenameState before = state;
    RecordingProgress progress;
    progress.stopAt = 300;

    EXPECT_FALSE(SortChosen(state, ChosenOrder::DateTaken, files, dates, &progress));
    EXPECT_EQ(state.ChosenList, before.ChosenList);
    EXPECT_EQ(state.OldPathList, before.OldPathList);
    EXPECT_LT(dates.reads, 600u);
    ASSERT_EQ(progress.begun.size(), 1u);
    EXPECT_EQ(progress.begun[0].first, LongWork::ReadDates);
    EXPECT_EQ(progress.begun[0].second, 600u);
    EXPECT_EQ(progress.ended, 1u);

    progress.stopAt.reset();
    ASSERT_TRUE(SortChosen(state, ChosenOrder::DateTaken, files, dates, &progress));
    EXPECT_EQ(state.OldPathList.names().front(), before.OldPathList.names().back());
}

TEST(SortChosen, ByNameReadsNothing)
{
    FakeFileSystem files;
    FakePhotoDates dates;
    dates.zone = hours(8);
    RenameState state;
    state.FolderPath = folder;
    state.CandidateList = {u"b", u"a"};
    MoveAllToChosen(state);
    RecordingProgress progress;
    ASSERT_TRUE(SortChosen(state, ChosenOrder::Name, files, dates, &progress));
    EXPECT_EQ(state.ChosenList, (EntryList{u"a", u"b"}));
    EXPECT_EQ(dates.reads, 0u);
    EXPECT_TRUE(progress.begun.empty());
}

struct ReorderCase {
    const char* what;
    void (*reorder)(RenameState&);
    EntryList after;
    std::optional<std::size_t> selectionAfter; // the selected c.txt's place
};

class Reorders : public testing::TestWithParam<ReorderCase> {};

TEST_P(Reorders, CarryTheCompanionsAndTheSelection)
{
    const ReorderCase& test = GetParam();
    RenameState state;
    state.FolderPath = folder;
    state.CandidateList = {u"a.txt", u"b.jpg", u"c.txt", u"d"};
    MoveAllToChosen(state);
    state.ChosenSelection = 2;
    test.reorder(state);
    EXPECT_EQ(state.ChosenList, test.after) << test.what;
    ExpectCompanionsOf(state, test.after);
    EXPECT_EQ(state.ChosenSelection, test.selectionAfter) << test.what;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Reorders,
    testing::Values(
        ReorderCase{"reversed", &ReverseChosen, {u"d", u"c.txt", u"b.jpg", u"a.txt"}, 1},
        ReorderCase{"dragged down past two",
                    [](RenameState& s) { MoveChosenEntry(s, 0, 2); },
                    {u"b.jpg", u"c.txt", u"a.txt", u"d"},
                    1},
        ReorderCase{"dragged up to the top",
                    [](RenameState& s) { MoveChosenEntry(s, 3, 0); },
                    {u"d", u"a.txt", u"b.jpg", u"c.txt"},
                    3},
        ReorderCase{"the selected one dragged to the end",
                    [](RenameState& s) { MoveChosenEntry(s, 2, 3); },
                    {u"a.txt", u"b.jpg", u"d", u"c.txt"},
                    3},
        ReorderCase{"dropped where it was",
                    [](RenameState& s) { MoveChosenEntry(s, 1, 1); },
                    {u"a.txt", u"b.jpg", u"c.txt", u"d"},
                    2},
        ReorderCase{"dragged from past the end",
                    [](RenameState& s) { MoveChosenEntry(s, 4, 0); },
                    {u"a.txt", u"b.jpg", u"c.txt", u"d"},
                    2}));

} // namespace
} // namespace quorvane
