/*
 * Tests how a rename list numbered by time taken gets its stamps. Each case builds a fake folder
 * and fake photo dates, moves every file to the chosen list and calls ReadStamps. It then switches
 * numbering to TimeTaken and sets the new name text, so the previews in ChosenList carry the
 * stamps. The held stamps in state.Stamps are reused across moves, format changes and renames, and
 * LoadFolder and ClearAll drop them. The fake dates count their reads, which is how the tests
 * check that no file is read twice.
 */
#include "core/renaming/TimeStamps.h"

#include "core/renaming/NameRules.h"
#include "core/renaming/RenamePlan.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "support/DigitStamp.h"
#include "support/FakeFileSystem.h"
#include "support/FakePhotoDates.h"
#include "support/RecordingProgress.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

using namespace std::chrono;

const std::u16string folder = u"trip";

// A wall-clock time on 2024-05-01 with no zone attached; the stamps in the expected names are
// written from it, so wallClock(17, 30) shows up as 173000.
WallClockTime wallClock(int hour, int minute, int second = 0)
{
    return local_days(2024y / May / 1) + hours(hour) + minutes(minute) + seconds(second);
}

struct File {
    std::u16string name;
    std::optional<WallClockTime> taken;
    std::optional<int> zone;     // hours ahead of UTC the camera's clock ran
    std::optional<int> modified; // UTC hour
};

struct StampCase {
    const char* what;
    std::vector<File> files; // in the list's order
    // Passed to SetShareShotNumbers; the two shot cases expect the same names with it on and off.
    bool shared;
    // The expected ChosenList, one entry per file in the files' order, each the prefix u"day_"
    // followed by the stamp.
    EntryList previewed;
};

class Stamps : public testing::TestWithParam<StampCase> {};

// A pair, a sidecar without a date, a sidecar of a whole name, two shots in one second.
const std::vector<File> shots = {{u"P1.CR2", wallClock(16, 0, 1), {}, {}},
                                 {u"P1.JPG", wallClock(16, 0), {}, {}},
                                 {u"P1.xmp", {}, {}, 1},
                                 {u"P2.JPG", wallClock(16, 0), {}, {}},
                                 {u"P2.JPG.xmp", {}, {}, 3}};
// P1.CR2 at 16:00:01 and P1.JPG at 16:00:00 are one shot whose earliest time, 16:00:00, names both
// and the undated P1.xmp. P2.JPG is another shot in the same second, so it and its whole-name
// sidecar take -2. The sidecars' modification times go unused because their shots have a time
// taken.
const EntryList shotsStamped = {u"day_20240501_160000.CR2", u"day_20240501_160000.JPG",
                                u"day_20240501_160000.xmp", u"day_20240501_160000-2.JPG",
                                u"day_20240501_160000-2.JPG.xmp"};

TEST_P(Stamps, NameEachFileByItsTimeOnTheClockWhereItWasTaken)
{
    const StampCase& test = GetParam();
    FakeFileSystem files;
    FakePhotoDates dates;
    // Modification times are held in UTC and shifted by this local zone, so a file modified at
    // 02:00 UTC is stamped 100000.
    dates.zone = hours(8); // Shanghai
    RenameState state;
    state.FolderPath = folder;
    for (const File& file : test.files) {
        files.addFile(folder, file.name);
        if (file.taken)
            dates.setTaken(FullPath(folder, file.name), *file.taken,
                           file.zone ? std::optional<ZoneOffset>(hours(*file.zone)) : std::nullopt);
        if (file.modified)
            files.setModified(FullPath(folder, file.name),
                              sys_days(2024y / May / 1) + hours(*file.modified));
        state.CandidateList.push_back(file.name);
    }
    MoveAllToChosen(state);
    SetShareShotNumbers(state, test.shared);
    // Stamps are read before numbering switches to TimeTaken; DigitStamp writes each held time as
    // digits such as 20240501_160000.
    ASSERT_TRUE(ReadStamps(state, files, dates, u"default", &DigitStamp));
    NumberFormat format;
    format.kind = NumberingKind::TimeTaken;
    SetNumberFormat(state, format);
    SetNewNameText(state, u"day_");
    EXPECT_EQ(state.ChosenList, test.previewed) << test.what;
    // PrefixName builds one entry's name on its own, and it has to agree with the whole-list
    // preview at every index.
    for (std::size_t i = 0; i < test.files.size(); ++i)
        EXPECT_EQ(PrefixName(state, i, state.Numbering), test.previewed[i]) << test.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Stamps,
    testing::Values(
        StampCase{
            "each source: Seoul's clock as written, the camera's, the modification here",
            {{u"P2.HEIC", wallClock(17, 30), 9, {}},
             {u"V3.mp4", wallClock(16, 10), {}, {}},
             {u"note.txt", {}, {}, 2}},
            false,
            {u"day_20240501_173000.HEIC", u"day_20240501_161000.mp4", u"day_20240501_100000.txt"}},
        StampCase{"equal stamps of different shots take -2, -3 in list order",
                  {{u"P1.CR2", wallClock(16, 0), {}, {}},
                   {u"a.jpg", wallClock(9, 0), {}, {}},
                   {u"P1.JPG", wallClock(16, 0), {}, {}},
                   {u"b.jpg", wallClock(16, 0), {}, {}},
                   {u"c.jpg", wallClock(16, 0), {}, {}}},
                  false,
                  {u"day_20240501_160000.CR2", u"day_20240501_090000.jpg",
                   u"day_20240501_160000.JPG", u"day_20240501_160000-2.jpg",
                   u"day_20240501_160000-3.jpg"}},
        // A shot's files share its earliest time taken, whether numbers are shared or not.
        StampCase{"a shot takes its earliest time taken, and repeats count shots", shots, false,
                  shotsStamped},
        StampCase{"shared: the same", shots, true, shotsStamped},
        // Here is UTC+8. Without metadata, the name tells: a wall clock here, WeChat's instant
        // (1714557600000 ms, 10:00 UTC) on this clock, a Pixel's UTC; metadata wins over a name.
        StampCase{"times from names where the metadata has none",
                  {{u"IMG_20240501_093000.jpg", {}, {}, 23},
                   {u"mmexport1714557600000.jpg", {}, {}, 23},
                   {u"PXL_20240501_013512345.jpg", {}, {}, 23},
                   {u"IMG_20240501_120000.jpg", wallClock(16, 0), {}, 23}},
                  false,
                  {u"day_20240501_093000.jpg", u"day_20240501_180000.jpg",
                   u"day_20240501_013512.jpg", u"day_20240501_160000.jpg"}},
        StampCase{"shared: a shot with no time taken takes its earliest modification",
                  {{u"n.txt", {}, {}, 5}, {u"n.md", {}, {}, 3}},
                  true,
                  {u"day_20240501_110000.txt", u"day_20240501_110000.md"}},
        StampCase{"a file that tells no time has an empty stamp",
                  {{u"x.bin", {}, {}, {}}, {u"y.bin", {}, {}, {}}},
                  false,
                  {u"day_.bin", u"day_-2.bin"}}));

// A state of `names`, chosen, with times taken on the hour given and the stamps read.
struct Trip {
    FakeFileSystem files;
    FakePhotoDates dates;
    RenameState state;

    // Each name gets a time taken at the given hour on 2024-05-01 with no zone, and all are
    // chosen; no stamps are read here, so each test calls ReadStamps itself.
    explicit Trip(const std::vector<std::pair<std::u16string, int>>& names)
    {
        state.FolderPath = folder;
        for (const auto& [name, hour] : names) {
            files.addFile(folder, name);
            dates.setTaken(FullPath(folder, name), wallClock(hour, 0));
            state.CandidateList.push_back(name);
        }
        MoveAllToChosen(state);
    }
    void numberByTime()
    {
        NumberFormat format;
        format.kind = NumberingKind::TimeTaken;
        SetNumberFormat(state, format);
    }
};

TEST(Stamps, AreReadOnceAndFollowTheListsOrder)
{
    Trip trip({{u"a.jpg", 10}, {u"b.jpg", 10}, {u"c.jpg", 9}});
    ASSERT_TRUE(ReadStamps(trip.state, trip.files, trip.dates, u"f", &DigitStamp));
    trip.numberByTime();
    SetNewNameText(trip.state, u"t");
    // One read per file.
    EXPECT_EQ(trip.dates.reads, 3u);
    // a and b share 10:00 but are different shots, so the second in list order takes -2; c at
    // 09:00 needs no suffix.
    EXPECT_EQ(trip.state.ChosenList, (EntryList{u"t20240501_100000.jpg", u"t20240501_100000-2.jpg",
                                                u"t20240501_090000.jpg"}));

    // b goes up past a: the first of the equal stamps is b's now. Nothing is read again.
    trip.state.ChosenSelection = 1;
    MoveSelectedUp(trip.state);
    PreviewAfterMove(trip.state);
    // The suffix follows list order, not the file: the names read the same, but b now holds the
    // plain stamp, as OldPathList shows.
    EXPECT_EQ(trip.state.ChosenList, (EntryList{u"t20240501_100000.jpg", u"t20240501_100000-2.jpg",
                                                u"t20240501_090000.jpg"}));
    EXPECT_EQ(trip.state.OldPathList.name(0), u"b.jpg");
    // Every stamp is already held, so reading again touches no file.
    ASSERT_TRUE(ReadStamps(trip.state, trip.files, trip.dates, u"f", &DigitStamp));
    EXPECT_EQ(trip.dates.reads, 3u);

    // Another format writes the held times anew, without reading a file.
    const auto hourOnly = [](const FileStamp& time) {
        // DigitStamp writes 20240501_100000, and characters 9 and 10 hold the hour, here 10.
        return DigitStamp(time).substr(9, 2);
    };
    ASSERT_TRUE(ReadStamps(trip.state, trip.files, trip.dates, u"HH", hourOnly));
    // PreviewAfterMove rewrites the previews with the newly formatted stamps.
    PreviewAfterMove(trip.state);
    EXPECT_EQ(trip.state.ChosenList, (EntryList{u"t10.jpg", u"t10-2.jpg", u"t09.jpg"}));
    EXPECT_EQ(trip.dates.reads, 3u);

    // Taken back and chosen again, the files keep their times; a refresh reads them afresh.
    MoveAllToCandidates(trip.state);
    MoveAllToChosen(trip.state);
    ASSERT_TRUE(ReadStamps(trip.state, trip.files, trip.dates, u"HH", hourOnly));
    EXPECT_EQ(trip.dates.reads, 3u);
    // After LoadFolder the held times are gone, so the next read goes to all three files again: 3
    // + 3 = 6.
    LoadFolder(trip.state, trip.files);
    MoveAllToChosen(trip.state);
    ASSERT_TRUE(ReadStamps(trip.state, trip.files, trip.dates, u"HH", hourOnly));
    EXPECT_EQ(trip.dates.reads, 6u);
}

TEST(Stamps, StoppedWhileReadingKeepWhatWasRead)
{
    std::vector<std::pair<std::u16string, int>> names;
    for (int i = 0; i < 600; ++i)
        names.emplace_back(u"f" + std::u16string(std::size_t(i % 20 + 1), u'a' + i / 20) + u".jpg",
                           i % 24);
    Trip trip(names);
    RecordingProgress progress;
    // Makes the fake progress ask to stop partway, so ReadStamps returns false.
    progress.stopAt = 300;
    EXPECT_FALSE(ReadStamps(trip.state, trip.files, trip.dates, u"f", &DigitStamp, &progress));
    const std::size_t read = trip.dates.reads;
    EXPECT_LT(read, 600u);
    // Every time read before the stop is kept: one held stamp per read.
    EXPECT_EQ(trip.state.Stamps.size(), read);
    ASSERT_EQ(progress.begun.size(), 1u);
    EXPECT_EQ(progress.begun[0].first, LongWork::ReadDates);

    // Without every time the names stay numbered; the rest is read once asked again.
    trip.numberByTime();
    SetNewNameText(trip.state, u"t");
    EXPECT_TRUE(trip.state.StampList.empty());
    // Plain numbering, not a stamp.
    EXPECT_EQ(trip.state.ChosenList[0], u"t1.jpg");
    progress.stopAt.reset();
    ASSERT_TRUE(ReadStamps(trip.state, trip.files, trip.dates, u"f", &DigitStamp, &progress));
    // Only the files not read before are read now, bringing the total to exactly 600.
    EXPECT_EQ(trip.dates.reads, 600u);
}

TEST(Stamps, FollowTheirFilesThroughARun)
{
    Trip trip({{u"a.jpg", 10}, {u"b.jpg", 11}, {u"c.jpg", 12}});
    ASSERT_TRUE(ReadStamps(trip.state, trip.files, trip.dates, u"f", &DigitStamp));
    RenameReport report;
    report.add(RenameOutcome::Renamed, {}, u"a.jpg", u"b.jpg"); // a chain: b went first
    report.add(RenameOutcome::Renamed, {}, u"b.jpg", u"z.jpg");
    report.add(RenameOutcome::Failed, std::make_error_code(std::errc::permission_denied), u"c.jpg",
               u"y.jpg");
    // For each Renamed outcome the held stamp moves to the new name: b ends with a's 10:00 and z
    // with b's 11:00, so the chain does not lose b's time before moving it.
    FollowRenames(trip.state, report);
    ASSERT_EQ(trip.state.Stamps.size(), 3u);
    EXPECT_EQ(trip.state.Stamps.at(u"b.jpg").text, u"20240501_100000");
    EXPECT_EQ(trip.state.Stamps.at(u"z.jpg").text, u"20240501_110000");
    // The failed rename leaves c's stamp under c.jpg.
    EXPECT_EQ(trip.state.Stamps.at(u"c.jpg").text, u"20240501_120000");
}

TEST(Stamps, ClearingTheWorkForgetsThem)
{
    Trip trip({{u"a.jpg", 10}});
    ASSERT_TRUE(ReadStamps(trip.state, trip.files, trip.dates, u"f", &DigitStamp));
    trip.numberByTime();
    ClearAll(trip.state);
    EXPECT_TRUE(trip.state.Stamps.empty());
    EXPECT_TRUE(trip.state.StampList.empty());
    EXPECT_EQ(trip.state.Numbering.kind, NumberingKind::TimeTaken); // for the window's life
}

} // namespace
} // namespace quorvane
