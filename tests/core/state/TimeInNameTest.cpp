#include "core/state/TimeInName.h"

#include "support/FakePhotoDates.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using namespace std::chrono;

constexpr int latestYear = 2027;

WallClockTime at(year_month_day date, int hour, int minute, int second, int millis = 0)
{
    return local_days(date) + hours(hour) + minutes(minute) + seconds(second) +
           milliseconds(millis);
}

struct NameCase {
    const char16_t* name;
    std::optional<NameTime> time;
};

const NameTime::Clock onComputer = NameTime::Clock::Computer;

const NameCase nameCases[] = {
    // WeChat's instants: 1714557600000 ms is 2024-05-01 10:00:00 UTC.
    {u"mmexport1714557600000", NameTime{at(2024y / May / 1, 10, 0, 0), NameTime::Clock::Instant}},
    {u"wx_camera_1714557600123",
     NameTime{at(2024y / May / 1, 10, 0, 0, 123), NameTime::Clock::Instant}},
    {u"microMsg.1714557600000", NameTime{at(2024y / May / 1, 10, 0, 0), NameTime::Clock::Instant}},
    {u"MMEXPORT1714557600000", NameTime{at(2024y / May / 1, 10, 0, 0), NameTime::Clock::Instant}},
    {u"mmexport171455760000", std::nullopt},   // 12 digits
    {u"mmexport17145576000001", std::nullopt}, // 14 digits
    {u"mmexport0000000000000", std::nullopt},  // 1970
    {u"mmexport1900000000000", std::nullopt},  // 2030, after next year
    // A Pixel's names are in UTC, with milliseconds.
    {u"PXL_20240611_013512345",
     NameTime{at(2024y / June / 11, 1, 35, 12, 345), NameTime::Clock::Utc}},
    {u"PXL_20240611_013512345.PORTRAIT",
     NameTime{at(2024y / June / 11, 1, 35, 12, 345), NameTime::Clock::Utc}},
    // Date and time, with _, - or nothing between, anywhere in the name; further digits ignored.
    {u"IMG_20240601_090000", NameTime{at(2024y / June / 1, 9, 0, 0), onComputer}},
    {u"VID_20240601_093000_1", NameTime{at(2024y / June / 1, 9, 30, 0), onComputer}},
    {u"Screenshot_20240601-092000", NameTime{at(2024y / June / 1, 9, 20, 0), onComputer}},
    {u"微信图片_20240611093000", NameTime{at(2024y / June / 11, 9, 30, 0), onComputer}},
    {u"20240501_181000", NameTime{at(2024y / May / 1, 18, 10, 0), onComputer}},
    {u"MVIMG_20240501_181000123", NameTime{at(2024y / May / 1, 18, 10, 0), onComputer}},
    {u"trip IMG_20240501_181000 edited", NameTime{at(2024y / May / 1, 18, 10, 0), onComputer}},
    {u"202406110930", std::nullopt},       // 12 digits: no seconds
    {u"id_120240611093000", std::nullopt}, // never read out of the middle of a number
    // Spelled out, with an optional -SSS.
    {u"Screenshot_2024-06-11-09-35-12-456_com.tencent.mm",
     NameTime{at(2024y / June / 11, 9, 35, 12, 456), onComputer}},
    {u"Screenrecorder-2024-06-11-09-35-12", NameTime{at(2024y / June / 11, 9, 35, 12), onComputer}},
    {u"2024-06-11 09.35.12", NameTime{at(2024y / June / 11, 9, 35, 12), onComputer}},
    {u"2024-06-11 09-35-12", std::nullopt}, // the separators do not match
    {u"2024-06-11", std::nullopt},
    // WhatsApp: the day only, its counter ordering the day's files.
    {u"IMG-20240501-WA0007", NameTime{at(2024y / May / 1, 0, 0, 0), onComputer, 7}},
    {u"VID-20240501-WA0012", NameTime{at(2024y / May / 1, 0, 0, 0), onComputer, 12}},
    // Plausible dates only: 1990 through next year, real months and days, a clock's hours.
    {u"IMG_19900101_000000", NameTime{at(1990y / January / 1, 0, 0, 0), onComputer}},
    {u"IMG_19891231_235959", std::nullopt},
    {u"IMG_20271231_235959", NameTime{at(2027y / December / 31, 23, 59, 59), onComputer}},
    {u"IMG_20280101_000000", std::nullopt},
    {u"IMG_20240230_120000", std::nullopt},
    {u"IMG_20240229_120000", NameTime{at(2024y / February / 29, 12, 0, 0), onComputer}},
    {u"IMG_20230229_120000", std::nullopt},
    {u"IMG_20241301_120000", std::nullopt},
    {u"IMG_20240100_120000", std::nullopt},
    {u"IMG_20240101_240000", std::nullopt},
    {u"IMG_20240101_236000", std::nullopt},
    {u"IMG_20240101_235960", std::nullopt},
    {u"PXL_20241301_013512345", std::nullopt},
    {u"IMG-20240532-WA0001", std::nullopt},
    // The first match counts, even where a later one would be plausible.
    {u"IMG_20241301_120000_20240101_120000", std::nullopt},
    {u"2024-06-01 trip IMG_20240601_090000", NameTime{at(2024y / June / 1, 9, 0, 0), onComputer}},
    // No time at all.
    {u"IMG_0001", std::nullopt},
    {u"", std::nullopt},
    {u"报告 (2)", std::nullopt},
};

TEST(TimeInName, ReadsEachShapeAndOnlyPlausibleTimes)
{
    for (const NameCase& test : nameCases) {
        const std::u16string name(test.name);
        EXPECT_EQ(TimeInName(name, latestYear), test.time)
            << std::string(name.begin(), name.end()); // the ASCII names read well enough
    }
}

// Metadata first, then the name; the name's clock decides how its time is placed.
TEST(TimeInName, ATimeTakenComesFromTheMetadataElseTheName)
{
    FakePhotoDates dates;
    dates.zone = hours(8); // Shanghai
    const WallClockTime exif = at(2024y / June / 1, 9, 0, 0);
    dates.setTaken(u"trip/IMG_20240601_120000.jpg", exif, hours(9));

    struct Case {
        const char16_t* path;
        Moment moment;
        WallClockTime wallClock;
        std::optional<ZoneOffset> zone;
        TimeSource source;
    };
    const sys_days june1 = 2024y / June / 1;
    const Case cases[] = {
        {u"trip/IMG_20240601_120000.jpg", Moment(june1) + hours(0), exif, hours(9),
         TimeSource::Metadata},
        {u"trip/IMG_20240601_094000.jpg", Moment(june1) + hours(1) + minutes(40),
         at(2024y / June / 1, 9, 40, 0), std::nullopt, TimeSource::FileName},
        // 1717204200000 ms: 01:10 UTC, 09:10 on the computer's clock.
        {u"trip/mmexport1717204200000.jpg", Moment(june1) + hours(1) + minutes(10),
         at(2024y / June / 1, 9, 10, 0), std::nullopt, TimeSource::FileName},
        {u"trip/PXL_20240601_013512345.jpg",
         Moment(june1) + hours(1) + minutes(35) + seconds(12) + milliseconds(345),
         at(2024y / June / 1, 1, 35, 12, 345), minutes(0), TimeSource::FileName},
        {u"trip/IMG-20240601-WA0003.jpg", Moment(june1) - hours(8) + microseconds(3),
         at(2024y / June / 1, 0, 0, 0), std::nullopt, TimeSource::FileName},
        // The base only: a folder's or an extension's digits are no time.
        {u"20240601_094000/IMG_0001.jpg", {}, {}, std::nullopt, TimeSource::Metadata},
    };
    TimeTakenReader reader(dates);
    for (const Case& test : cases) {
        const std::optional<TimeTaken> taken = reader.read(test.path);
        const std::u16string path(test.path);
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        if (test.moment == Moment{}) {
            EXPECT_FALSE(taken.has_value());
            continue;
        }
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(*taken, (TimeTaken{test.moment, test.wallClock, test.zone, test.source}));
    }
}

} // namespace
} // namespace quorvane
