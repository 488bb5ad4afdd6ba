// What the bytes of photos and clips say of when they were taken, read from memory.
#include "gui/libexif/DateTaken.h"

#include "support/PhotoFiles.h"

#include <gtest/gtest.h>
#include <sstream>

namespace quorvane {
namespace {

using namespace std::chrono;
using namespace photos;

std::optional<TakenDate> dateOf(const std::string& bytes)
{
    MemoryByteSource source(
        std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    return ReadDateTaken(source);
}

WallClockTime wallClock(year_month_day day, hours hour, minutes minute, seconds second,
                        microseconds fraction = {})
{
    return local_days{day} + hour + minute + second + fraction;
}

std::uint64_t since1904(sys_seconds moment)
{
    return static_cast<std::uint64_t>((moment - sys_days{1904y / January / 1}).count());
}

// Failures read as dates rather than as bytes.
std::string describe(const std::optional<TakenDate>& date)
{
    if (!date)
        return "no date";
    const auto show = [](auto moment) {
        const auto day = floor<days>(moment);
        const year_month_day calendar{local_days{day.time_since_epoch()}};
        const hh_mm_ss time{floor<microseconds>(moment - day)};
        std::ostringstream out;
        out << int(calendar.year()) << '-' << unsigned(calendar.month()) << '-'
            << unsigned(calendar.day()) << ' ' << time.hours().count() << ':'
            << time.minutes().count() << ':' << time.seconds().count() << '.'
            << time.subseconds().count();
        return out.str();
    };
    if (const auto* wall = std::get_if<WallClockTime>(&*date))
        return "wall clock " + show(*wall);
    return "UTC " + show(std::get<sys_seconds>(*date));
}

std::string cameraJpeg(std::optional<std::string> date, std::optional<std::string> subSeconds,
                       std::size_t makerNote = 0, const std::string& segmentsBefore = {})
{
    return Jpeg(CameraTiff({date, subSeconds, makerNote, ByteOrder::Intel}), segmentsBefore);
}

const WallClockTime taken = wallClock(2024y / May / 1, 12h, 34min, 56s);
const sys_seconds clipMade = sys_days{2024y / May / 1} + 12h + 34min + 56s;
// After 2040 the seconds from 1904 need the 64 bits of a version 1 header.
const sys_seconds laterClipMade = sys_days{2041y / March / 2} + 3h + 4min + 5s;

struct FileCase {
    const char* name;
    std::string bytes;
    std::optional<TakenDate> taken;
};

void PrintTo(const FileCase& file, std::ostream* out)
{
    *out << file.name;
}

std::vector<FileCase> fileCases()
{
    const std::string tiff = CameraTiff({"2024:05:01 12:34:56", "789", 2000, ByteOrder::Intel});
    const std::string rawData(100 * 1024, '\x5A');
    return {
        {"JpegIntel", cameraJpeg("2024:05:01 12:34:56", "789"), taken + 789ms},
        {"JpegMotorolaWithMakerNote",
         Jpeg(CameraTiff({"2024:05:01 12:34:56", "5", 12000, ByteOrder::Motorola})), taken + 500ms},
        {"JpegWithoutSubSeconds", cameraJpeg("2024:05:01 12:34:56", std::nullopt), taken},
        {"JpegSubSecondsFinerThanMicroseconds", cameraJpeg("2024:05:01 12:34:56", "1234567"),
         taken + 123456us},
        {"JpegSubSecondsPadded", cameraJpeg("2024:05:01 12:34:56", "04  "), taken + 40ms},
        {"JpegSubSecondsNotDigits", cameraJpeg("2024:05:01 12:34:56", "12a"), taken},
        {"JpegExifBeyondTheFirstRead", cameraJpeg("2024:05:01 12:34:56", "25", 40000),
         taken + 250ms},
        {"JpegExifAfterAnIccProfile",
         cameraJpeg("2024:05:01 12:34:56", "1", 0, JpegSegment(0xE2, 30000)), taken + 100ms},
        {"JpegExifAfterFillBytes", cameraJpeg("2024:05:01 12:34:56", "2", 0, "\xFF\xFF\xFF"),
         taken + 200ms},
        {"JpegWithoutExif", Jpeg(""), std::nullopt},
        // IFD 0's DateTime tells when the file last changed, not when it was taken.
        {"JpegExifWithoutDateTimeOriginal", cameraJpeg(std::nullopt, "5"), std::nullopt},

        {"HeifItemLocationVersion0", Heif(tiff), taken + 789ms},
        {"HeifItemLocationVersion1WithBaseOffset",
         Heif(tiff, {.ilocVersion = 1, .baseOffsetSize = 4, .indexSize = 4}), taken + 789ms},
        {"HeifItemLocationVersion2EightByteFields",
         Heif(tiff, {.ilocVersion = 2,
                     .iinfVersion = 1,
                     .infeVersion = 3,
                     .offsetSize = 8,
                     .lengthSize = 8,
                     .baseOffsetSize = 8}),
         taken + 789ms},
        {"HeifExifInTwoExtents", Heif(tiff, {.ilocVersion = 1, .splitExif = true}), taken + 789ms},
        {"HeifExifToTheEndOfTheFile", Heif(tiff, {.lengthSize = 0}), taken + 789ms},
        {"HeifTiffRightAfterItsOffset", Heif(tiff, {.tiffHeaderOffset = 0}), taken + 789ms},
        {"HeifTiffAfterPadding", Heif(tiff, {.tiffHeaderOffset = 11}), taken + 789ms},
        {"HeifExifInTheItemDataBox", Heif(tiff, {.ilocVersion = 1, .constructionMethod = 1}),
         std::nullopt},
        {"HeifOffsetsOfTwoBytes", Heif(tiff, {.offsetSize = 2}), std::nullopt},
        {"HeifWithoutExifItem", Heif(tiff, {.withExifItem = false}), std::nullopt},

        {"Mp4MovieAfterMediaData", Movie(since1904(clipMade)), clipMade},
        {"Mp4Version1AfterLargeMediaData",
         Movie(since1904(laterClipMade), {.mvhdVersion = 1, .largeMdat = true}), laterClipMade},
        {"Mp4MovieToTheEnd", Movie(since1904(clipMade), {.moovToTheEnd = true}), clipMade},
        // 'ftyp' and the 'mdat' header take 40 bytes: the movie box's header lies across the
        // end of the first 16 KiB read.
        {"Mp4MovieAcrossTheFirstRead", Movie(since1904(clipMade), {.mediaSize = 16384 - 40 - 4}),
         clipMade},
        {"Mp4MovieBeyondTheFirstRead", Movie(since1904(clipMade), {.mediaSize = 40000}), clipMade},
        {"Mp4HeaderAfterUserData", Movie(since1904(clipMade), {.udtaBeforeMvhd = true}), clipMade},
        {"QuickTimeWithoutFileType", Movie(since1904(clipMade), {.withFtyp = false}), clipMade},
        {"Mp4CreatedAtZero", Movie(0), std::nullopt},

        {"TiffRawIntel", tiff + rawData, taken + 789ms},
        {"TiffRawMotorola",
         CameraTiff({"2024:05:01 12:34:56", "5", 0, ByteOrder::Motorola}) + rawData, taken + 500ms},

        {"Empty", "", std::nullopt},
        {"Png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), std::nullopt},
        {"Text", "2024:05:01 12:34:56\n", std::nullopt},
        {"JpegStartOnly", "\xFF\xD8\xFF", std::nullopt},
    };
}

class DateTakenFile : public testing::TestWithParam<FileCase> {};

TEST_P(DateTakenFile, IsTheOneItsLayoutHolds)
{
    const auto date = dateOf(GetParam().bytes);
    EXPECT_EQ(date, GetParam().taken)
        << "read " << describe(date) << ", expected " << describe(GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DateTakenFile, testing::ValuesIn(fileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct DateCase {
    const char* text;
    std::optional<WallClockTime> taken;
};

void PrintTo(const DateCase& date, std::ostream* out)
{
    *out << '"' << date.text << '"';
}

class ExifDateText : public testing::TestWithParam<DateCase> {};

TEST_P(ExifDateText, CountsOnlyWhenAClockCouldShowIt)
{
    const auto date = dateOf(cameraJpeg(GetParam().text, "5"));
    const std::optional<TakenDate> expected =
        GetParam().taken ? std::optional<TakenDate>(*GetParam().taken + 500ms) : std::nullopt;
    EXPECT_EQ(date, expected) << '"' << GetParam().text << "\" read as " << describe(date);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ExifDateText,
    testing::Values(
        DateCase{"2024:02:29 23:59:59", wallClock(2024y / February / 29, 23h, 59min, 59s)},
        DateCase{"2000:02:29 00:00:00", wallClock(2000y / February / 29, 0h, 0min, 0s)},
        DateCase{"1999:12:31 00:00:01", wallClock(1999y / December / 31, 0h, 0min, 1s)},
        DateCase{"2024:05:01 12:34:56  ", taken}, // padded with blanks
        DateCase{"", std::nullopt}, DateCase{"                   ", std::nullopt},
        DateCase{"    :  :     :  :  ", std::nullopt},
        DateCase{"0000:00:00 00:00:00", std::nullopt},
        DateCase{"0000:05:01 12:34:56", std::nullopt},
        DateCase{"2024-05-01 12:34:56", std::nullopt},
        DateCase{"2024/05/01 12:34:56", std::nullopt},
        DateCase{"2024:05:01T12:34:56", std::nullopt}, DateCase{"2024:05:01", std::nullopt},
        DateCase{"2024:05:01 12:34", std::nullopt}, DateCase{"2024:05:01 12:34:56.5", std::nullopt},
        DateCase{"2024:05:01 12:34:5x", std::nullopt},
        DateCase{"+024:05:01 12:34:56", std::nullopt},
        DateCase{"2024:13:01 10:00:00", std::nullopt},
        DateCase{"2024:00:10 10:00:00", std::nullopt},
        DateCase{"2024:05:00 10:00:00", std::nullopt},
        DateCase{"2024:04:31 10:00:00", std::nullopt},
        DateCase{"2023:02:29 10:00:00", std::nullopt},
        DateCase{"2100:02:29 10:00:00", std::nullopt},
        DateCase{"2024:05:01 24:00:00", std::nullopt},
        DateCase{"2024:05:01 12:60:00", std::nullopt},
        DateCase{"2024:05:01 12:34:60", std::nullopt}));

struct CutCase {
    const char* name;
    std::string whole;
    std::size_t needed; // the bytes without which the date cannot be read
};

void PrintTo(const CutCase& cut, std::ostream* out)
{
    *out << cut.name;
}

class DateTakenCut : public testing::TestWithParam<CutCase> {};

TEST_P(DateTakenCut, GivesNoDateWhereverTheFileEnds)
{
    const std::string& whole = GetParam().whole;
    ASSERT_TRUE(dateOf(whole)) << "the whole file has a date";
    for (std::size_t size = 0; size < GetParam().needed; ++size)
        EXPECT_FALSE(dateOf(whole.substr(0, size))) << "cut to " << size << " bytes";
}

std::vector<CutCase> cutCases()
{
    const std::string tiff = CameraTiff({"2024:05:01 12:34:56", "789", 300, ByteOrder::Intel});
    // SOI and the JFIF segment, then the EXIF segment's marker, length and header.
    const std::size_t exifSegmentEnd = 2 + 18 + 4 + 6 + tiff.size();
    // IFD 0: its count, 5 entries (the last one points to the Exif directory).
    const std::size_t pointerEnd = 8 + 2 + 5 * 12;
    const std::string movie = Movie(since1904(clipMade));
    const std::string heif = Heif(tiff, {.ilocVersion = 1, .baseOffsetSize = 4});
    return {{"Jpeg", Jpeg(tiff), exifSegmentEnd},
            {"Heif", heif, heif.size()},
            {"Mp4", movie, movie.size()},
            {"TiffRaw", tiff, pointerEnd}};
}

INSTANTIATE_TEST_SUITE_P(Kinds, DateTakenCut, testing::ValuesIn(cutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane
