/*
 * Tests how the chosen list is reordered. SortChosen orders entries by date taken, modification
 * time or name, using a fake file system and fake photo dates. ReverseChosen and MoveChosenEntry
 * move entries in place. Sorts compare the files behind the entries, not the preview names, and
 * keep the selection on the same file. A date sort reads each file with progress reporting and,
 * when stopped, leaves both lists as they were, while a name sort reads nothing. Files of one shot
 * stay together, and ties fall to a name comparison.
 */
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
    std::optional<int> taken;     // wall-clock minutes
    std::optional<int> modified;  // UTC minutes
    std::optional<int> zone = {}; // the hours the camera's clock ran ahead of UTC, where it says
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
    // Taken times without a zone, and modification times shown on the wall clock, are on this
    // UTC+8 clock.
    dates.zone = hours(8);
    RenameState state;
    state.FolderPath = folder;
    for (const File& file : test.files) {
        files.addFile(folder, file.name);
        if (file.taken)
            dates.setTaken(FullPath(folder, file.name), wallClock(*file.taken),
                           file.zone ? std::optional<ZoneOffset>(hours(*file.zone)) : std::nullopt);
        if (file.modified)
            files.setModified(FullPath(folder, file.name), utc(*file.modified));
        state.CandidateList.push_back(file.name);
    }
    MoveAllToChosen(state);
    // The list shows previews; the sort goes by the files behind them.
    SetNewNameText(state, u"trip");
    state.ChosenSelection = 0;
    // Held as a file name so the check below can find where the selection moved.
    const std::u16string selected = state.OldPathList[0];

    // P1 at 16:00 here is 08:00 UTC, V3 at 16:10 is 08:10, and P2.HEIC at 17:30 +09:00 is 08:30,
    // so P2 comes after V3, with its undated MOV and AAE beside it. DSC_1.NEF, modified 08:00
    // here, follows DSC_1.JPG's 12:00, after x.jpg's 10:00. The undated xmp follows IMG_4.JPG at
    // 09:00, before b.txt at 09:30. The undated n files sort at their earliest modification,
    // minute 1, and by modification DSC_2 goes at its NEF's minute 1. Within a shot, files go by
    // name.
    ASSERT_TRUE(SortChosen(state, test.order, files, dates));
    // The entries expected are plain file names, though a preview text was set before the sort. In
    // the mixed case VID_..._120000 goes at its metadata 09:10, not its name's 12:00; the IMG and
    // Screenshot names give 09:40 and 09:30, a.txt's 01:45 UTC is 09:45 here, and the PXL name's
    // 01:50 UTC is 09:50. The two WA files lead, their counters putting 0001 before 0002.
    EXPECT_EQ(state.ChosenList, test.sorted) << test.what;
    ExpectCompanionsOf(state, test.sorted);
    // The selection follows its file to the new place.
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

// By date taken the trip runs 09:00, 10:00, note.txt at 10:30 (02:30 UTC plus 8 hours), 11:00,
// 11:30, 12:00, then the file with no time. By modification the minutes 0, 1, 3, 4 and 5 come
// before note.txt's 150, and the timeless file is still last. Name order puts a10 before a2,
// comparing digits one by one. In the tie case a, B, c shows that the name comparison ignores
// case, since code-unit order would put B first.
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
                  {u"x.jpg", u"y.jpg", u"z.jpg"}},
        // Here is UTC+8. A camera on this clock without a zone at 16:00 (08:00 UTC); a phone in
        // Seoul at 17:30 +09:00 (08:30 UTC) with its Live Photo clip and an edit written at
        // 07:00 UTC; a clip made at 16:10 here.
        OrderCase{"shots across zones, each together at its earliest time taken",
                  ChosenOrder::DateTaken,
                  {{u"P2.MOV", {}, 9 * 60},
                   {u"P2.HEIC", 17 * 60 + 30, 9 * 60, 9},
                   {u"P1.JPG", 16 * 60, 9 * 60},
                   {u"V3.mp4", 16 * 60 + 10, 9 * 60},
                   {u"P2.AAE", {}, 7 * 60},
                   {u"P1.CR2", 16 * 60, 9 * 60}},
                  {u"P1.CR2", u"P1.JPG", u"V3.mp4", u"P2.AAE", u"P2.HEIC", u"P2.MOV"}},
        OrderCase{"a pair with one dated file goes by that date, not the other's modification",
                  ChosenOrder::DateTaken,
                  {{u"DSC_1.NEF", {}, 0}, {u"x.jpg", 10 * 60, 5}, {u"DSC_1.JPG", 12 * 60, 5}},
                  {u"x.jpg", u"DSC_1.JPG", u"DSC_1.NEF"}},
        OrderCase{"a sidecar without a date stays with its photo",
                  ChosenOrder::DateTaken,
                  {{u"a.jpg", 10 * 60, 0},
                   {u"IMG_4.JPG.xmp", {}, 10 * 60},
                   {u"b.txt", {}, 60 + 30},
                   {u"IMG_4.JPG", 9 * 60, 10 * 60}},
                  {u"IMG_4.JPG", u"IMG_4.JPG.xmp", u"b.txt", u"a.jpg"}},
        OrderCase{"shots without a date taken at their earliest modification",
                  ChosenOrder::DateTaken,
                  {{u"c.txt", {}, 3}, {u"n.xmp", {}, 1}, {u"n.txt", {}, 9}, {u"b.txt", {}, 2}},
                  {u"n.txt", u"n.xmp", u"b.txt", u"c.txt"}},
        OrderCase{"modified keeps shots together too",
                  ChosenOrder::Modified,
                  {{u"DSC_2.JPG", 0, 5}, {u"c.jpg", 0, 3}, {u"DSC_2.NEF", 9, 1}},
                  {u"DSC_2.JPG", u"DSC_2.NEF", u"c.jpg"}},
        // Here is UTC+8; every file without metadata was copied at 23:00 UTC. Metadata wins
        // over a name, a name over a modification; WhatsApp's counter orders its day.
        OrderCase{"metadata, names and modifications in one timeline",
                  ChosenOrder::DateTaken,
                  {{u"PXL_20240501_015000000.jpg", {}, 23 * 60},
                   {u"a.txt", {}, 60 + 45},
                   {u"IMG_20240501_094000.jpg", {}, 23 * 60},
                   {u"Screenshot_20240501-093000.png", {}, 23 * 60},
                   {u"mmexport1714526400000.jpg", {}, 23 * 60},
                   {u"VID_20240501_120000.mp4", 9 * 60 + 10, 23 * 60},
                   {u"IMG_20240501_090000.jpg", 9 * 60, 23 * 60},
                   {u"IMG-20240501-WA0002.jpg", {}, 23 * 60},
                   {u"VID-20240501-WA0001.mp4", {}, 23 * 60}},
                  {u"VID-20240501-WA0001.mp4", u"IMG-20240501-WA0002.jpg",
                   u"IMG_20240501_090000.jpg", u"VID_20240501_120000.mp4",
                   u"mmexport1714526400000.jpg", u"Screenshot_20240501-093000.png",
                   u"IMG_20240501_094000.jpg", u"a.txt", u"PXL_20240501_015000000.jpg"}},
        OrderCase{"name order ignores shots",
                  ChosenOrder::Name,
                  {{u"b.JPG", 0, 0}, {u"a.NEF", 0, 0}, {u"b.NEF", 0, 0}, {u"a.JPG", 0, 0}},
                  {u"a.JPG", u"a.NEF", u"b.JPG", u"b.NEF"}}));

TEST(SortChosen, TellsWhatPlacedEachEntry)
{
    FakeFileSystem files;
    FakePhotoDates dates;
    dates.zone = hours(8);
    RenameState state;
    state.FolderPath = folder;
    state.CandidateList = {u"P2.AAE",   u"P2.HEIC",  u"P1.JPG",
                           u"note.txt", u"none.bin", u"IMG_20240501_070000.jpg"};
    for (const std::u16string_view name : state.CandidateList)
        files.addFile(folder, std::u16string(name));
    dates.setTaken(FullPath(folder, u"P2.HEIC"), wallClock(17 * 60 + 30), hours(9));
    dates.setTaken(FullPath(folder, u"P1.JPG"), wallClock(16 * 60));
    files.setModified(FullPath(folder, u"note.txt"), utc(0));
    MoveAllToChosen(state);

    std::vector<std::optional<PlacedBy>> placed;
    // placed receives, for each entry in the new order, what set its place.
    ASSERT_TRUE(SortChosen(state, ChosenOrder::DateTaken, files, dates, nullptr, &placed));
    ASSERT_EQ(state.ChosenList, (EntryList{u"IMG_20240501_070000.jpg", u"note.txt", u"P1.JPG",
                                           u"P2.AAE", u"P2.HEIC", u"none.bin"}));
    // P2.AAE has no date of its own and is placed by its shot's HEIC, so both carry the same
    // value.
    const PlacedBy seoul{PlacedBy::Kind::Taken, wallClock(17 * 60 + 30), hours(9)};
    const std::vector<std::optional<PlacedBy>> expected = {
        PlacedBy{PlacedBy::Kind::Taken, wallClock(7 * 60), std::nullopt, TimeSource::FileName},
        PlacedBy{PlacedBy::Kind::Modified, wallClock(8 * 60), std::nullopt},
        PlacedBy{PlacedBy::Kind::Taken, wallClock(16 * 60), std::nullopt},
        seoul,
        seoul,
        std::nullopt};
    EXPECT_EQ(placed, expected);

    ASSERT_TRUE(SortChosen(state, ChosenOrder::Name, files, dates, nullptr, &placed));
    // A name sort places nothing by time, so each of the six slots is empty.
    EXPECT_EQ(placed, std::vector<std::optional<PlacedBy>>(6));
}

TEST(SortChosen, SubsecondsAndTheZoneCount)
{
    FakeFileSystem files;
    FakePhotoDates dates;
    dates.zone = hours(8);
    RenameState state;
    state.FolderPath = folder;
    state.CandidateList = {u"b.jpg", u"a.jpg", u"c.txt"};
    for (const std::u16string_view name : state.CandidateList)
        files.addFile(folder, std::u16string(name));
    dates.setTaken(FullPath(folder, u"a.jpg"), wallClock(60) + milliseconds(500));
    // The milliseconds put b (01:00:00.020) before a (01:00:00.500), against name order.
    dates.setTaken(FullPath(folder, u"b.jpg"), wallClock(60) + milliseconds(20));
    // Modified at 23:00 UTC the day before: 07:00 here, before both photos.
    files.setModified(FullPath(folder, u"c.txt"), utc(-60));
    MoveAllToChosen(state);
    ASSERT_TRUE(SortChosen(state, ChosenOrder::DateTaken, files, dates));
    // Counted on this clock, c.txt's modification falls after the photos' 01:00, so it sorts last.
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
        // The names are f, one of 26 letters, then i / 26 x's, so all 600 differ; times taken fall
        // as i rises (600 - i minutes), so a full date sort reverses the list.
        name.append(std::size_t(i / 26), u'x');
        name.append(u".jpg");
        files.addFile(folder, name);
        dates.setTaken(FullPath(folder, name), wallClock(600 - i));
        state.CandidateList.push_back(name);
    }
    MoveAllToChosen(state);
    SetNewNameText(state, u"trip");
    const RenameState before = state;
    RecordingProgress progress;
    progress.stopAt = 300;

    // Stopped partway, SortChosen returns false and leaves both lists as captured in before.
    EXPECT_FALSE(SortChosen(state, ChosenOrder::DateTaken, files, dates, &progress));
    EXPECT_EQ(state.ChosenList, before.ChosenList);
    EXPECT_EQ(state.OldPathList, before.OldPathList);
    EXPECT_LT(dates.reads, 600u);
    ASSERT_EQ(progress.begun.size(), 1u);
    EXPECT_EQ(progress.begun[0].first, LongWork::ReadDates);
    // The read work is begun once for all 600 entries and ended once, even though it stopped.
    EXPECT_EQ(progress.begun[0].second, 600u);
    EXPECT_EQ(progress.ended, 1u);

    progress.stopAt.reset();
    ASSERT_TRUE(SortChosen(state, ChosenOrder::DateTaken, files, dates, &progress));
    // Let through, the sort completes, and the file listed last, taken earliest, comes first.
    EXPECT_EQ(state.OldPathList.names().front(), before.OldPathList.names().back());
}

TEST(SortChosen, ByNameReadsNothing)
{
    FakeFileSystem files;
    FakePhotoDates dates;
    dates.zone = hours(8);
    RenameState state;
    state.FolderPath = folder;
    // The files are not added to the fake file system, and the name sort still succeeds.
    state.CandidateList = {u"b", u"a"};
    MoveAllToChosen(state);
    RecordingProgress progress;
    ASSERT_TRUE(SortChosen(state, ChosenOrder::Name, files, dates, &progress));
    EXPECT_EQ(state.ChosenList, (EntryList{u"a", u"b"}));
    // No date is read and no progress work is begun.
    EXPECT_EQ(dates.reads, 0u);
    EXPECT_TRUE(progress.begun.empty());
}

struct ReorderCase {
    const char* what;
    // Applied to a.txt, b.jpg, c.txt, d, with c.txt at index 2 selected.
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

// MoveChosenEntry(s, from, to) leaves the entry at index to: 0 to 2 puts a.txt third and shifts
// c.txt up to 1, and 3 to 0 pushes c.txt down to 3. Reversing puts c.txt at 4 - 1 - 2 = 1. Moving
// 1 to 1, or from index 4 past the end, changes nothing and keeps the selection at 2.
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
