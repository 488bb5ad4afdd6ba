/*
 * Tests per-device clock corrections. AlignDevices takes the positions of two chosen files from
 * different devices, taken at the same moment, and records under the second file's device the
 * correction that makes their times agree. Corrected times then order the chosen list by date
 * taken and feed the time-taken stamps of new names. StampsAgainstTimeline counts stamped names
 * that run against the corrected timeline, and SummarizeDevices groups the chosen files by device.
 * ParseCorrection and CorrectionText turn a correction into signed "h:mm:ss" text and back.
 */
#include "core/state/DeviceClocks.h"

#include "core/renaming/NameRules.h"
#include "core/renaming/TimeStamps.h"
#include "core/state/ChosenOrder.h"
#include "core/state/HeldTimes.h"
#include "core/state/ListMoves.h"
#include "support/DigitStamp.h"
#include "support/FakeFileSystem.h"
#include "support/FakePhotoDates.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace quorvane {
namespace {

using namespace std::chrono;

const std::u16string folder = u"trip";

WallClockTime onMayFirst(int hour, int minute, int second = 0)
{
    return local_days(2024y / May / 1) + hours(hour) + minutes(minute) + seconds(second);
}

// A Shanghai user's day in Tokyo: a phone that writes +09:00, and a camera on Shanghai's clock,
// without an offset, 3 min 20 s fast. C1 was taken at the moment of P1.
struct Trip {
    FakeFileSystem files;
    FakePhotoDates dates;
    RenameState state;

    Trip()
    {
        // The fake's eight-hour zone is the clock OneZone stamps use when no zone is given: P1's
        // 12:00 at +09:00 reads 11:00 there.
        dates.zone = hours(8);
        state.FolderPath = folder;
        add(u"P1.HEIC", onMayFirst(12, 0), hours(9), u"Apple iPhone 15");
        add(u"P2.HEIC", onMayFirst(12, 2), hours(9), u"Apple iPhone 15");
        // C1 reads 11:03:20 with no offset. At +08:00 that is 3 min 20 s after P1's 12:00 at
        // +09:00, the amount the camera runs fast.
        add(u"C1.JPG", onMayFirst(11, 3, 20), std::nullopt, u"NIKON Z 6_2");
        add(u"C2.JPG", onMayFirst(11, 4, 20), std::nullopt, u"NIKON Z 6_2");
        // The sidecar has neither a time taken nor a device.
        add(u"C2.xmp", std::nullopt, std::nullopt, u"");
        MoveAllToChosen(state);
        EXPECT_TRUE(SortChosen(state, ChosenOrder::DateTaken, files, dates));
    }
    // Every file gets the same modified time, so it cannot decide the date-taken order. The time
    // and device are recorded only when given.
    void add(const std::u16string& name, std::optional<WallClockTime> taken,
             std::optional<ZoneOffset> zone, const std::u16string& device)
    {
        files.addFile(folder, name);
        files.setModified(FullPath(folder, name), sys_days(2024y / July / 1));
        if (taken)
            dates.setTaken(FullPath(folder, name), *taken, zone);
        if (!device.empty())
            dates.devices[FullPath(folder, name)] = device;
        state.CandidateList.push_back(name);
    }
    // Finds a file's position by name in OldPathList, so it follows the chosen order of the latest
    // sort. Returns SIZE_MAX when the name is absent.
    std::size_t at(std::u16string_view name) const
    {
        for (std::size_t i = 0; i < state.OldPathList.size(); ++i) {
            if (state.OldPathList.name(i) == name)
                return i;
        }
        return SIZE_MAX;
    }
    EntryList byTime()
    {
        EXPECT_TRUE(SortChosen(state, ChosenOrder::DateTaken, files, dates));
        return state.ChosenList;
    }
    // The stamps are read before the format and name text are set and the preview applied, so each
    // previewed name is built from the stamps this call read. Returns the chosen list as the
    // preview left it.
    EntryList stamps(StampClock clock, std::optional<ZoneOffset> zone = std::nullopt)
    {
        NumberFormat format;
        format.kind = NumberingKind::TimeTaken;
        format.clock = clock;
        format.zone = zone;
        EXPECT_TRUE(ReadStamps(state, files, dates, format, &DigitStamp));
        SetNumberFormat(state, format);
        SetNewNameText(state, u"trip_");
        ApplyNamePreview(state);
        return state.ChosenList;
    }
};

TEST(DeviceClocks, AligningTwoShotsSetsTheOtherDevicesClock)
{
    Trip trip;
    EXPECT_EQ(trip.byTime(), (EntryList{u"P1.HEIC", u"P2.HEIC", u"C1.JPG", u"C2.JPG", u"C2.xmp"}));

    // The correction goes to the second file's device, the camera. The -3:20 moves C1's 11:03:20
    // back to 11:00:00, which is P1's moment on the camera's clock.
    const auto aligned = AlignDevices(trip.state, trip.at(u"P1.HEIC"), trip.at(u"C1.JPG"));
    ASSERT_TRUE(aligned.has_value());
    EXPECT_EQ(aligned->key, u"NIKON Z 6_2");
    EXPECT_EQ(aligned->correction, -(minutes(3) + seconds(20)));
    // Equal moments keep name order; the sidecar stays with its photo.
    EXPECT_EQ(trip.byTime(), (EntryList{u"C1.JPG", u"P1.HEIC", u"C2.JPG", u"C2.xmp", u"P2.HEIC"}));

    // Aligned again from the other side, with nothing left to set right: the sum stays.
    const auto again = AlignDevices(trip.state, trip.at(u"C1.JPG"), trip.at(u"P1.HEIC"));
    ASSERT_TRUE(again.has_value());
    // This call returns zero, and the camera's stored correction keeps its -3:20.
    EXPECT_EQ(again->correction, seconds(0));
    EXPECT_EQ(trip.state.Corrections.at(u"NIKON Z 6_2"), -(minutes(3) + seconds(20)));

    // Two of one device, or a file without a time taken, never align.
    EXPECT_FALSE(AlignDevices(trip.state, trip.at(u"P1.HEIC"), trip.at(u"P2.HEIC")));
    EXPECT_FALSE(AlignDevices(trip.state, trip.at(u"C2.xmp"), trip.at(u"P2.HEIC")));
}

TEST(DeviceClocks, AlignmentAddsToTheCorrectionAndCrossesMidnight)
{
    FakeFileSystem files;
    FakePhotoDates dates;
    RenameState state;
    state.FolderPath = folder;
    // Each shot's reading on its own device's clock, and the device's key.
    const struct {
        const char16_t* name;
        WallClockTime taken;
        const char16_t* device;
    } shots[] = {
        {u"a.jpg", onMayFirst(0, 10), u"Phone"},
        // The camera's clock runs a day and 25 minutes behind, across midnight.
        {u"b.jpg", onMayFirst(0, 10) - hours(24) - minutes(25), u"Camera"},
        {u"c.jpg", onMayFirst(23, 50) - hours(48), u"Camera"},
        // One three days behind.
        {u"d.jpg", onMayFirst(0, 10) - hours(72), u"Old"},
    };
    for (const auto& shot : shots) {
        files.addFile(folder, shot.name);
        dates.setTaken(FullPath(folder, shot.name), shot.taken);
        dates.devices[FullPath(folder, shot.name)] = shot.device;
        state.CandidateList.push_back(shot.name);
    }
    MoveAllToChosen(state);
    ASSERT_TRUE(ReadHeldTimes(state, files, dates));
    // A correction already held for Camera before the alignment.
    state.Corrections[u"Camera"] = hours(1);

    const auto aligned = AlignDevices(state, 0, 1);
    ASSERT_TRUE(aligned.has_value());
    // b reads 23:45 two calendar days before a's 00:10, so a day and 25 minutes later it lands
    // exactly on a.
    EXPECT_EQ(aligned->correction, hours(24) + minutes(25));
    // c, at 23:50 on its clock two days before, was taken at 00:15 on May 1st.
    NumberFormat format;
    format.kind = NumberingKind::TimeTaken;
    ASSERT_TRUE(ReadStamps(state, files, dates, format, &DigitStamp));
    // b's stamp matches a's 00:10:00. c, five minutes after b on the same clock, lands at
    // 00:15:00.
    EXPECT_EQ(state.Stamps.at(u"b.jpg").text, u"20240501_001000");
    EXPECT_EQ(state.Stamps.at(u"c.jpg").text, u"20240501_001500");

    // Beyond 48 hours nothing is set.
    EXPECT_FALSE(AlignDevices(state, 0, 3));
    EXPECT_EQ(state.Corrections.count(u"Old"), 0u);
}

TEST(DeviceClocks, NamesInOneZoneFollowTheTimeline)
{
    Trip trip;
    // Set directly, the correction puts C1 level with P1, and equal moments fall back to name
    // order.
    trip.state.Corrections[u"NIKON Z 6_2"] = -(minutes(3) + seconds(20));
    EXPECT_EQ(trip.byTime(), (EntryList{u"C1.JPG", u"P1.HEIC", u"C2.JPG", u"C2.xmp", u"P2.HEIC"}));

    // Where taken: the camera's Shanghai clock, corrected, against the phone's Tokyo clock.
    EXPECT_EQ(trip.stamps(StampClock::WhereTaken),
              (EntryList{u"trip_20240501_110000.JPG", u"trip_20240501_120000.HEIC",
                         u"trip_20240501_110100.JPG", u"trip_20240501_110100.xmp",
                         u"trip_20240501_120200.HEIC"}));
    const StampOrder order = StampsAgainstTimeline(trip.state);
    EXPECT_EQ(order.outOfOrder, 2u); // C2 and its sidecar come before P1's name
    EXPECT_EQ(order.likelyZone, hours(9));

    // In Tokyo's zone, and on the computer's clock, the names sort as the timeline.
    EXPECT_EQ(trip.stamps(StampClock::OneZone, hours(9)),
              (EntryList{u"trip_20240501_120000.JPG", u"trip_20240501_120000-2.HEIC",
                         u"trip_20240501_120100.JPG", u"trip_20240501_120100.xmp",
                         u"trip_20240501_120200.HEIC"}));
    // With no zone given, the fixture's eight-hour clock applies: P1 reads 11:00 and meets C1
    // there.
    EXPECT_EQ(trip.stamps(StampClock::OneZone),
              (EntryList{u"trip_20240501_110000.JPG", u"trip_20240501_110000-2.HEIC",
                         u"trip_20240501_110100.JPG", u"trip_20240501_110100.xmp",
                         u"trip_20240501_110200.HEIC"}));
    // Uncorrected, the camera's names (11:03:20, 11:04:20) come before the phone's (12:00,
    // 12:02), though taken after them.
    trip.state.Corrections.clear();
    EXPECT_EQ(StampsAgainstTimeline(trip.state).outOfOrder, 3u);
}

TEST(DeviceClocks, TheDevicesOfTheChosenFiles)
{
    Trip trip;
    trip.state.Corrections[u"NIKON Z 6_2"] = seconds(-200);
    const std::vector<DeviceSummary> devices = SummarizeDevices(trip.state);
    ASSERT_EQ(devices.size(), 2u);
    // The camera's summary counts three files, the sidecar among them, though no device was set
    // for the sidecar. Its first and last times are the clock's own readings, uncorrected, with
    // the correction beside them.
    EXPECT_EQ(devices[0],
              (DeviceSummary{u"NIKON Z 6_2", u"NIKON Z 6_2", u"", 3, onMayFirst(11, 3, 20),
                             onMayFirst(11, 4, 20), seconds(-200)}));
    // The phone has nothing stored in Corrections, so its summary carries zero.
    EXPECT_EQ(devices[1], (DeviceSummary{u"Apple iPhone 15", u"Apple iPhone 15", u"", 2,
                                         onMayFirst(12, 0), onMayFirst(12, 2), seconds(0)}));
}

TEST(DeviceClocks, CorrectionsAsPeopleWriteThem)
{
    const struct {
        const char16_t* text;
        std::optional<seconds> correction;
    } cases[] = {
        {u"+0:00:00", seconds(0)},   {u"-0:03:20", -seconds(200)}, {u"1:02:03", seconds(3723)},
        {u" +48:00:00 ", hours(48)}, {u"+48:00:01", std::nullopt}, {u"-0:60:00", std::nullopt},
        {u"0:3:20", std::nullopt},   {u"+:00:00", std::nullopt},   {u"1:00", std::nullopt},
        {u"abc", std::nullopt},      {u"", std::nullopt},
    };
    // Accepted text has an optional sign, hours, and minutes and seconds of two digits each below
    // 60, with spaces around it allowed. Magnitudes up to 48:00:00 are accepted, that limit
    // included. A one-digit minute, a missing hour, two fields or empty text are refused.
    for (const auto& test : cases)
        EXPECT_EQ(ParseCorrection(test.text), test.correction)
            << std::string(test.text, test.text + std::char_traits<char16_t>::length(test.text));
    // Writing and reading back returns each value, up to 47:59:59.
    for (const seconds correction : {seconds(0), -seconds(200), hours(47) + seconds(59)})
        EXPECT_EQ(ParseCorrection(CorrectionText(correction)), correction);
    EXPECT_EQ(CorrectionText(-seconds(200)), u"-0:03:20");
    // Zero is written with a plus sign.
    EXPECT_EQ(CorrectionText(seconds(0)), u"+0:00:00");
}

} // namespace
} // namespace quorvane
