// What the bytes of photos and clips say of when they were taken, read from memory.
#include "gui/libexif/DateTaken.h"

#include "support/PhotoFiles.h"
#include "support/TimeText.h"

#include <gtest/gtest.h>
#include <sstream>

namespace quorvane {

// Failures read as texts rather than as bytes.
void PrintTo(const Device& device, std::ostream* out)
{
    *out << testing::PrintToString(device.name) << " serial "
         << testing::PrintToString(device.serial);
}

namespace {

using namespace std::chrono;
using namespace photos;

// The source reads straight from the string's storage and does not own it; bytes stays alive until
// ReadDateTaken has returned.
std::optional<DateAndDevice> readOf(const std::string& bytes)
{
    MemoryByteSource source(
        std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    return ReadDateTaken(source);
}

// Drops the device and keeps only the date, or nothing when no date was read.
std::optional<TakenDate> dateOf(const std::string& bytes)
{
    const auto read = readOf(bytes);
    return read ? std::optional(read->date) : std::nullopt;
}

// A local_days time carries no zone. For example, 2024-05-01 with 12h 34min 56s gives the wall
// clock 12:34:56 on that day.
WallClockTime wallClock(year_month_day day, hours hour, minutes minute, seconds second,
                        microseconds fraction = {})
{
    return local_days{day} + hour + minute + second + fraction;
}

// A wall clock as a file tells it, with its zone or without.
WallClockReading reading(WallClockTime wallClock, std::optional<ZoneOffset> zone = std::nullopt)
{
    // Without a zone, the reading says only what the clock showed, not which instant that was.
    return {wallClock, zone};
}

// Seconds from midnight UTC on 1904-01-01, the count that movie headers store. For example, one
// minute past that midnight gives 60.
std::uint64_t since1904(sys_seconds moment)
{
    return static_cast<std::uint64_t>((moment - sys_days{1904y / January / 1}).count());
}

// Failures read as dates rather than as bytes.
std::string describe(const std::optional<TakenDate>& date)
{
    // A missing date is shown as such, so a wrong nullopt is readable in the failure message.
    if (!date)
        return "no date";
    const auto show = [](auto moment) {
        return TimeText(moment);
    };
    // TakenDate holds either a wall-clock reading or a UTC instant; anything that is not a reading
    // is taken to be the instant.
    const auto* wall = std::get_if<WallClockReading>(&*date);
    if (!wall)
        return "UTC " + show(std::get<sys_seconds>(*date));
    if (!wall->zone)
        return "wall clock " + show(wall->wallClock) + " in no zone";
    // The sign and the size of the offset are printed apart. For example, -3h -30min prints as "at
    // UTC-210min".
    return "wall clock " + show(wall->wallClock) + " at UTC" + (*wall->zone < 0min ? "-" : "+") +
           std::to_string(abs(*wall->zone).count()) + "min";
}

// A JPEG with Intel byte order, a maker note of the given size, and segmentsBefore placed ahead of
// the EXIF segment.
std::string cameraJpeg(std::optional<std::string> date, std::optional<std::string> subSeconds,
                       std::size_t makerNote = 0, const std::string& segmentsBefore = {})
{
    // CameraTiff's fields are in order: the date, the sub-seconds, the maker note's size and the
    // byte order.
    return Jpeg(CameraTiff({date, subSeconds, makerNote, ByteOrder::Intel}), segmentsBefore);
}

// The wall clock that the camera-style TIFF's date text stands for.
const WallClockTime taken = wallClock(2024y / May / 1, 12h, 34min, 56s);
// The Apple item's default value, in Seoul.
const WallClockTime appleTaken = wallClock(2024y / May / 1, 17h, 30min, 0s);
// The same numbers as taken, but as a UTC instant, because a movie header counts seconds without a
// zone.
const sys_seconds clipMade = sys_days{2024y / May / 1} + 12h + 34min + 56s;
// After 2040 the seconds from 1904 need the 64 bits of a version 1 header.
const sys_seconds laterClipMade = sys_days{2041y / March / 2} + 3h + 4min + 5s;

// Sets only the value text; every other field of the creation-date item keeps its default.
AppleCreationDate apple(std::string value)
{
    return {.value = std::move(value)};
}

// A file's bytes, with the date expected from them or nothing.
struct FileCase {
    const char* name;
    std::string bytes;
    std::optional<TakenDate> taken;
};

// gtest prints the case's name instead of dumping its bytes.
void PrintTo(const FileCase& file, std::ostream* out)
{
    *out << file.name;
}

// Each case's bytes are built once, when the suite is instantiated.
std::vector<FileCase> fileCases()
{
    // A shared TIFF with a 2000-byte maker note, used by the HEIF and raw cases; its "789"
    // sub-seconds give taken plus 789ms.
    const std::string tiff = CameraTiff({"2024:05:01 12:34:56", "789", 2000, ByteOrder::Intel});
    // 100 KiB of filler after the raw TIFF, so the TIFF is followed by data as in a real file.
    const std::string rawData(100 * 1024, '\x5A');
    // Sub-seconds are digits of a fraction. "5" gives 500ms, "04  " gives 40ms with its blanks
    // ignored, "1234567" is cut to 123456us, and "12a" adds nothing. For the movie across the
    // first read, 40 bytes plus 16340 of media end at 16380, so the movie box's 8-byte header
    // spans the 16384 boundary. A movie created at zero, or no readable date, gives nothing. A bad
    // creation-date item falls back to clipMade.
    return {
        {"JpegIntel", cameraJpeg("2024:05:01 12:34:56", "789"), reading(taken + 789ms)},
        {"JpegMotorolaWithMakerNote",
         Jpeg(CameraTiff({"2024:05:01 12:34:56", "5", 12000, ByteOrder::Motorola})),
         reading(taken + 500ms)},
        {"JpegWithoutSubSeconds", cameraJpeg("2024:05:01 12:34:56", std::nullopt), reading(taken)},
        {"JpegSubSecondsFinerThanMicroseconds", cameraJpeg("2024:05:01 12:34:56", "1234567"),
         reading(taken + 123456us)},
        {"JpegSubSecondsPadded", cameraJpeg("2024:05:01 12:34:56", "04  "), reading(taken + 40ms)},
        {"JpegSubSecondsNotDigits", cameraJpeg("2024:05:01 12:34:56", "12a"), reading(taken)},
        {"JpegExifBeyondTheFirstRead", cameraJpeg("2024:05:01 12:34:56", "25", 40000),
         reading(taken + 250ms)},
        {"JpegExifAfterAnIccProfile",
         cameraJpeg("2024:05:01 12:34:56", "1", 0, JpegSegment(0xE2, 30000)),
         reading(taken + 100ms)},
        {"JpegExifAfterFillBytes", cameraJpeg("2024:05:01 12:34:56", "2", 0, "\xFF\xFF\xFF"),
         reading(taken + 200ms)},
        {"JpegWithoutExif", Jpeg(""), std::nullopt},
        // IFD 0's DateTime tells when the file last changed, not when it was taken.
        {"JpegExifWithoutDateTimeOriginal", cameraJpeg(std::nullopt, "5"), std::nullopt},

        {"HeifItemLocationVersion0", Heif(tiff), reading(taken + 789ms)},
        {"HeifItemLocationVersion1WithBaseOffset",
         Heif(tiff, {.ilocVersion = 1, .baseOffsetSize = 4, .indexSize = 4}),
         reading(taken + 789ms)},
        {"HeifItemLocationVersion2EightByteFields",
         Heif(tiff, {.ilocVersion = 2,
                     .iinfVersion = 1,
                     .infeVersion = 3,
                     .offsetSize = 8,
                     .lengthSize = 8,
                     .baseOffsetSize = 8}),
         reading(taken + 789ms)},
        {"HeifExifInTwoExtents", Heif(tiff, {.ilocVersion = 1, .splitExif = true}),
         reading(taken + 789ms)},
        {"HeifExifToTheEndOfTheFile", Heif(tiff, {.lengthSize = 0}), reading(taken + 789ms)},
        {"HeifTiffRightAfterItsOffset", Heif(tiff, {.tiffHeaderOffset = 0}),
         reading(taken + 789ms)},
        {"HeifTiffAfterPadding", Heif(tiff, {.tiffHeaderOffset = 11}), reading(taken + 789ms)},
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

        // Apple's item tells the wall clock where the clip was shot, and its zone.
        {"AppleDateInQuickTimeMeta", Movie(since1904(clipMade), {.apple = AppleCreationDate{}}),
         reading(appleTaken, 9h)},
        {"AppleDateInIsoMeta",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.isoMeta = true}}),
         reading(appleTaken, 9h)},
        {"AppleDateInUserData",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.inUserData = true}}),
         reading(appleTaken, 9h)},
        {"AppleDateInIsoMetaInUserData",
         Movie(since1904(clipMade),
               {.apple = AppleCreationDate{.isoMeta = true, .inUserData = true}}),
         reading(appleTaken, 9h)},
        {"AppleDateAfterOtherKeys",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.keysBefore = 4}}),
         reading(appleTaken, 9h)},
        {"AppleDateBeyondTheFirstRead",
         Movie(since1904(clipMade), {.mediaSize = 40000, .apple = AppleCreationDate{}}),
         reading(appleTaken, 9h)},
        {"AppleDateInUtc", Movie(since1904(clipMade), {.apple = apple("2024-05-01T08:30:00.250Z")}),
         reading(local_days{2024y / May / 1} + 8h + 30min + 250ms, 0min)},
        {"AppleDateWithoutOffset",
         Movie(since1904(clipMade), {.apple = apple("2024-05-01T17:30:00")}), reading(appleTaken)},
        {"AppleDateMalformed", Movie(since1904(clipMade), {.apple = apple("2024-05-01 17:30")}),
         clipMade},
        {"AppleDateNotText",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.valueType = 23}}), clipMade},
        // A value no date is as long as is not read, whatever follows it.
        {"AppleDateOfAMegabyte",
         Movie(since1904(clipMade),
               {.apple = apple("2024-05-01T17:30:00+0900" + std::string(1 << 20, '\0'))}),
         clipMade},
        {"AppleKeysFewerThanTheyCount",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.keyCount = 0xFFFFFFFF}}),
         clipMade},
        {"AppleKeyPastTheCount",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.keysBefore = 2, .keyCount = 2}}),
         clipMade},
        {"AppleKeySizeBelowItsHeader",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.keySize = 4}}), clipMade},
        {"AppleKeySizePastTheBox",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.keySize = 0xFFFFFFF8}}), clipMade},
        {"AppleItemForAKeyPastTheEnd",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.itemIndex = 7}}), clipMade},
        {"AppleItemForAnotherKey",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.keysBefore = 2, .itemIndex = 1}}),
         clipMade},
        {"AppleDataSizePastTheFile",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.dataSize = 0xFFFFFFFF}}),
         clipMade},
        {"AppleDataSizeBelowItsHeader",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.dataSize = 4}}), clipMade},

        {"TiffRawIntel", tiff + rawData, reading(taken + 789ms)},
        {"TiffRawMotorola",
         CameraTiff({"2024:05:01 12:34:56", "5", 0, ByteOrder::Motorola}) + rawData,
         reading(taken + 500ms)},

        {"Empty", "", std::nullopt},
        {"Png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), std::nullopt},
        {"Text", "2024:05:01 12:34:56\n", std::nullopt},
        {"JpegStartOnly", "\xFF\xD8\xFF", std::nullopt},
    };
}

// Each FileCase runs as a named instance of IsTheOneItsLayoutHolds.
class DateTakenFile : public testing::TestWithParam<FileCase> {};

TEST_P(DateTakenFile, IsTheOneItsLayoutHolds)
{
    const auto date = dateOf(GetParam().bytes);
    // On failure, both dates are printed through describe.
    EXPECT_EQ(date, GetParam().taken)
        << "read " << describe(date) << ", expected " << describe(GetParam().taken);
}

// Each case is named after its name field, so names must be valid gtest names and unique.
INSTANTIATE_TEST_SUITE_P(Layouts, DateTakenFile, testing::ValuesIn(fileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file's bytes with the device expected from its metadata.
struct DeviceCase {
    const char* name;
    std::string bytes;
    // An empty Device means no make, model or serial was found.
    Device device;
};

void PrintTo(const DeviceCase& file, std::ostream* out)
{
    *out << file.name;
}

std::vector<DeviceCase> deviceCases()
{
    // A JPEG naming only the given make, model and body serial, with the CameraTiff defaults for
    // everything else.
    const auto photo = [](std::optional<std::string> make, std::optional<std::string> model,
                          std::optional<std::string> serial = std::nullopt) {
        return Jpeg(
            CameraTiff({.make = std::move(make), .model = model, .bodySerialNumber = serial}));
    };
    // A clip whose creation-date item has keysBefore keys ahead of it and the given key/value
    // pairs after it.
    const auto clip = [](int keysBefore,
                         std::vector<std::pair<std::string, std::string>> keysAfter = {}) {
        return Movie(since1904(clipMade),
                     {.apple = AppleCreationDate{.keysBefore = keysBefore,
                                                 .keysAfter = std::move(keysAfter)}});
    };
    const std::string make = "com.apple.quicktime.make";
    const std::string model = "com.apple.quicktime.model";
    // 64 is the length that every long value is cut to.
    const std::u16string x64(64, u'X');
    // When the model starts with the make's first word, or its first letters, in any case, the
    // model stands alone; otherwise the make is put before it. Control characters become blanks,
    // blanks are trimmed, text ends at its first NUL, and bytes that are not UTF-8 are read as
    // Latin-1. The serial is the second field.
    return {
        {"ModelStartsWithTheMakesFirstWord",
         photo("NIKON CORPORATION", "NIKON Z 6_2"),
         {u"NIKON Z 6_2"}},
        {"ModelStartsWithTheMake", photo("Canon", "Canon EOS R5"), {u"Canon EOS R5"}},
        {"ModelStartsWithTheMakeInOtherCase",
         photo("samsung", "SAMSUNG SM-S918B"),
         {u"SAMSUNG SM-S918B"}},
        {"MakeBeforeModel", photo("Apple", "iPhone 15 Pro"), {u"Apple iPhone 15 Pro"}},
        {"MakeInCapitalsBeforeModel", photo("SONY", "ILCE-7M3"), {u"SONY ILCE-7M3"}},
        {"ModelStartsWithTheMakesFirstLetters", photo("OM Digital Solutions", "OM-1"), {u"OM-1"}},
        {"MakeOfSeveralWordsBeforeModel",
         photo("OLYMPUS IMAGING CORP.", "E-M1"),
         {u"OLYMPUS IMAGING CORP. E-M1"}},
        {"MakeAlone", photo("Quorvane Optics", std::nullopt), {u"Quorvane Optics"}},
        {"ModelAlone", photo(std::nullopt, "QV-100"), {u"QV-100"}},
        {"WithSerial",
         photo("NIKON CORPORATION", "NIKON Z 6_2", "3012345"),
         {u"NIKON Z 6_2", u"3012345"}},
        {"SerialWithoutMakeOrModel",
         photo(std::nullopt, std::nullopt, "3012345"),
         {u"", u"3012345"}},
        {"PaddedWithBlanksAndNuls",
         photo(std::string("  Canon\0\0\0", 10), "Canon EOS R5     ", std::string("\0 0123 \0", 8)),
         {u"Canon EOS R5", u"0123"}},
        {"TextEndsAtItsFirstNul",
         photo(std::string("SONY\0junk", 9), "ILCE-7M3"),
         {u"SONY ILCE-7M3"}},
        {"ControlCharactersAreBlanks",
         photo("Quorvane\tOptics", "\x01QV\n100\r\n\x7F"),
         {u"Quorvane Optics QV 100"}},
        {"Utf8", photo("小米", "Xiaomi 14 \xF0\x9F\x93\xB7"), {u"小米 Xiaomi 14 \U0001F4F7"}},
        {"NotUtf8IsLatin1",
         photo("K\xF6nig", "Kamera \xC4\x80\xE9"),
         {u"K\u00F6nig Kamera \u00C4\u0080\u00E9"}},
        {"OverlongUtf8IsLatin1", photo("Quorvane", "\xC0\xAFQV"), {u"Quorvane \u00C0\u00AFQV"}},
        {"TruncatedUtf8IsLatin1", photo("Quorvane", "QV\xE5\xB0"), {u"Quorvane QV\u00E5\u00B0"}},
        {"VeryLongValuesAreCut",
         photo(std::string(1000, 'X'), std::string(3000, 'Y'), std::string(500, '7')),
         {x64 + u' ' + std::u16string(64, u'Y'), std::u16string(64, u'7')}},
        {"VeryLongUtf8IsCutBetweenCharacters",
         photo("QV",
               [] {
                   // 100 four-byte UTF-8 characters, 400 bytes in all.
                   std::string text;
                   for (int i = 0; i < 100; ++i)
                       text += "\xF0\x9F\x93\xB7";
                   return text;
               }()),
         {u"QV " +
          [] {
              // 64 characters take 128 UTF-16 units, so the cut counts characters and never splits
              // one.
              std::u16string text;
              for (int i = 0; i < 64; ++i)
                  text += u"\U0001F4F7";
              return text;
          }()}},
        {"ManyBlanksBeforeTheText", photo("QV", std::string(300, ' ') + "Model"), {u"QV Model"}},
        {"PhotoWithoutMakeOrModel", photo(std::nullopt, std::nullopt), {}},
        {"PhotoWithBlankMakeAndModel", photo("    ", std::string("\0\0\0", 3), "\x01\t\x7F"), {}},
        {"HeifFromAnIphone",
         Heif(CameraTiff({.make = "Apple", .model = "iPhone 15 Pro"})),
         {u"Apple iPhone 15 Pro"}},
        {"TiffRaw",
         CameraTiff({.order = ByteOrder::Motorola,
                     .make = "NIKON CORPORATION",
                     .model = "NIKON Z 6_2",
                     .bodySerialNumber = "3012345"}) +
             std::string(1000, '\0'),
         {u"NIKON Z 6_2", u"3012345"}},

        // The Live Photo's clip names the device as its photo does.
        {"ClipMakeAndModelAfterTheDate",
         clip(0, {{make, "Apple"}, {model, "iPhone 15 Pro"}}),
         {u"Apple iPhone 15 Pro"}},
        {"ClipMakeAndModelBeforeTheDate", clip(4), {u"Apple iPhone 15"}},
        {"ClipModelAlone", clip(0, {{model, "iPhone 15 Pro"}}), {u"iPhone 15 Pro"}},
        {"ClipMakeAndModelInUserData",
         Movie(since1904(clipMade),
               {.apple = AppleCreationDate{.isoMeta = true, .inUserData = true, .keysBefore = 2}}),
         {u"Apple iPhone 15"}},
        {"ClipPaddedAndLong",
         clip(0, {{make, " Apple\0"}, {model, std::string(5000, 'i')}}),
         {u"Apple " + std::u16string(64, u'i')}},
        // Items too large to read at once are walked in the file.
        {"ClipItemsLargerThanOneRead",
         clip(0, {{"com.apple.quicktime.artwork", std::string(70000, 'a')},
                  {make, "Apple"},
                  {model, "iPhone 15 Pro"}}),
         {u"Apple iPhone 15 Pro"}},
        // The movie header's date, with the device the keys name.
        {"ClipWithAMalformedDate",
         Movie(since1904(clipMade),
               {.apple = AppleCreationDate{.value = "2024-05-01 17:30", .keysBefore = 2}}),
         {u"Apple iPhone 15"}},
        {"ClipWithoutMakeOrModel", clip(0, {{"com.apple.quicktime.software", "17.4.1"}}), {}},
        {"ClipWithItsHeaderAlone", Movie(since1904(clipMade)), {}},
    };
}

// Each DeviceCase runs as a named instance of IsTheOneItsMetadataNames.
class DeviceOfFile : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceOfFile, IsTheOneItsMetadataNames)
{
    const auto read = readOf(GetParam().bytes);
    // ASSERT stops the test before read is dereferenced, so every device case must also carry a
    // date.
    ASSERT_TRUE(read) << "the file has a date";
    EXPECT_EQ(read->device, GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(Metadata, DeviceOfFile, testing::ValuesIn(deviceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// An EXIF date text, and the wall clock it should give or nothing.
struct DateCase {
    const char* text;
    std::optional<WallClockTime> taken;
};

// Prints the text in quotes, so blanks at its ends are visible.
void PrintTo(const DateCase& date, std::ostream* out)
{
    *out << '"' << date.text << '"';
}

class ExifDateText : public testing::TestWithParam<DateCase> {};

TEST_P(ExifDateText, CountsOnlyWhenAClockCouldShowIt)
{
    // Sub-seconds of "5", so an accepted date is expected plus 500ms.
    const auto date = dateOf(cameraJpeg(GetParam().text, "5"));
    const std::optional<TakenDate> expected =
        GetParam().taken ? std::optional<TakenDate>(reading(*GetParam().taken + 500ms))
                         : std::nullopt;
    EXPECT_EQ(date, expected) << '"' << GetParam().text << "\" read as " << describe(date);
}

// 2000 is a leap year but 2100 and 2023 are not. Hours reach only 23 and minutes and seconds only
// 59, the separators must be exactly ':' and ' ', and only trailing blanks are allowed.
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

// The three EXIF offset tags of one photo, and the zone expected from them.
struct OffsetTags {
    const char* name;
    std::optional<std::string> offsetTime;
    std::optional<std::string> offsetTimeOriginal;
    std::optional<std::string> offsetTimeDigitized;
    std::optional<ZoneOffset> zone;
};

void PrintTo(const OffsetTags& tags, std::ostream* out)
{
    *out << tags.name;
}

class ExifZone : public testing::TestWithParam<OffsetTags> {};

// The tags are tried in order: the original's, the digitized one's, then the file time's. The
// first well-formed one wins.
TEST_P(ExifZone, IsTheFirstWellFormedOfTheOriginalsTheDigitizedsAndTheFiles)
{
    const OffsetTags& tags = GetParam();
    const auto date = dateOf(Jpeg(CameraTiff({.subSecTimeOriginal = "789",
                                              .offsetTime = tags.offsetTime,
                                              .offsetTimeOriginal = tags.offsetTimeOriginal,
                                              .offsetTimeDigitized = tags.offsetTimeDigitized})));
    // The zone changes nothing but the reading's zone; the wall clock stays taken plus 789ms.
    const std::optional<TakenDate> expected = reading(taken + 789ms, tags.zone);
    EXPECT_EQ(date, expected) << "read " << describe(date) << ", expected " << describe(expected);
}

// A blank, empty or malformed tag is passed over in favour of the next one; when none is well
// formed, no zone results.
INSTANTIATE_TEST_SUITE_P(
    Tags, ExifZone,
    testing::Values(OffsetTags{"None", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                    OffsetTags{"OriginalAlone", std::nullopt, "+09:00", std::nullopt, 9h},
                    OffsetTags{"DigitizedAlone", std::nullopt, std::nullopt, "-05:00", -5h},
                    OffsetTags{"FileTimeAlone", "+05:45", std::nullopt, std::nullopt, 5h + 45min},
                    OffsetTags{"OriginalFirst", "+01:00", "+09:00", "+02:00", 9h},
                    OffsetTags{"DigitizedBeforeFileTime", "+01:00", std::nullopt, "+02:00", 2h},
                    OffsetTags{"BlankOriginalFallsThrough", "+01:00", "   :  ", "-03:30",
                               -3h - 30min},
                    OffsetTags{"EmptyOriginalFallsThrough", "+01:00", "", std::nullopt, 1h},
                    OffsetTags{"MalformedOriginalFallsThrough", "+01:00", "+25:00", "ab:cd", 1h},
                    OffsetTags{"AllMalformed", "+9:00", "+25:00", "   :  ", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// An offset text and the zone it should give, or nothing.
struct OffsetText {
    const char* text;
    std::optional<ZoneOffset> zone;
};

void PrintTo(const OffsetText& offset, std::ostream* out)
{
    *out << '"' << offset.text << '"';
}

class ExifOffsetText : public testing::TestWithParam<OffsetText> {};

// Accepted offsets run from -12:00 to +14:00, so "+14:01" and "-12:30" fail.
TEST_P(ExifOffsetText, CountsOnlyWithinTheZonesOfTheWorld)
{
    EXPECT_EQ(ExifOffset(GetParam().text), GetParam().zone) << '"' << GetParam().text << '"';
}

// A sign, two hour digits, ':' and two minute digits are required; only trailing blanks are
// allowed.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExifOffsetText,
    testing::Values(OffsetText{"+09:00", 9h}, OffsetText{"-05:30", -5h - 30min},
                    OffsetText{"+00:00", 0min}, OffsetText{"-00:00", 0min},
                    OffsetText{"+05:45", 5h + 45min}, OffsetText{"+14:00", 14h},
                    OffsetText{"-12:00", -12h}, OffsetText{"+09:00  ", 9h}, // padded
                    OffsetText{"+14:01", std::nullopt}, OffsetText{"-12:30", std::nullopt},
                    OffsetText{"+25:00", std::nullopt}, OffsetText{"+09:60", std::nullopt},
                    OffsetText{"ab:cd", std::nullopt}, OffsetText{"+ab:cd", std::nullopt},
                    OffsetText{"   :  ", std::nullopt}, OffsetText{"", std::nullopt},
                    OffsetText{"09:00", std::nullopt}, OffsetText{" 09:00", std::nullopt},
                    OffsetText{"+0900", std::nullopt}, OffsetText{"+9:00", std::nullopt},
                    OffsetText{"+09:00:00", std::nullopt}, OffsetText{"+09-00", std::nullopt},
                    OffsetText{"*09:00", std::nullopt}));

// An ISO date text and the reading it should give.
struct IsoText {
    const char* text;
    std::optional<WallClockReading> reading;
};

void PrintTo(const IsoText& iso, std::ostream* out)
{
    *out << '"' << iso.text << '"';
}

class IsoDateText : public testing::TestWithParam<IsoText> {};

TEST_P(IsoDateText, ReadsAsAppleWritesIt)
{
    // The offset may be written as +hhmm, +hh:mm or +hh, or as a capital Z for zero. Without one,
    // the reading has no zone.
    const auto read = IsoDateTime(GetParam().text);
    const auto shown = [](const std::optional<WallClockReading>& wall) {
        // Wraps the reading as a TakenDate so that describe can print it.
        return describe(wall ? std::optional<TakenDate>(*wall) : std::nullopt);
    };
    EXPECT_EQ(read, GetParam().reading) << '"' << GetParam().text << "\" read as " << shown(read);
}

const WallClockTime halfPastFive = wallClock(2024y / May / 1, 17h, 30min, 0s);

// Fractions are cut to microseconds, and offsets up to +14:00 are accepted while +1500 is not.
// Seconds are required, the separator must be a capital T, and no trailing text is allowed.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsoDateText,
    testing::Values(IsoText{"2024-05-01T17:30:00+0900", reading(halfPastFive, 9h)},
                    IsoText{"2024-05-01T17:30:00+09:00", reading(halfPastFive, 9h)},
                    IsoText{"2024-05-01T17:30:00+09", reading(halfPastFive, 9h)},
                    IsoText{"2024-05-01T17:30:00-0330", reading(halfPastFive, -3h - 30min)},
                    IsoText{"2024-05-01T17:30:00Z", reading(halfPastFive, 0min)},
                    IsoText{"2024-05-01T17:30:00", reading(halfPastFive)},
                    IsoText{"2024-05-01T17:30:00.123+0900", reading(halfPastFive + 123ms, 9h)},
                    IsoText{"2024-05-01T17:30:00.1234567Z", reading(halfPastFive + 123456us, 0min)},
                    IsoText{"2024-05-01T17:30:00.5", reading(halfPastFive + 500ms)},
                    IsoText{"2024-02-29T23:59:59+14:00",
                            reading(wallClock(2024y / February / 29, 23h, 59min, 59s), 14h)},
                    IsoText{"", std::nullopt}, IsoText{"2024-05-01", std::nullopt},
                    IsoText{"2024-05-01T17:30+0900", std::nullopt},
                    IsoText{"2024-05-01 17:30:00+0900", std::nullopt},
                    IsoText{"2024:05:01T17:30:00+0900", std::nullopt},
                    IsoText{"2024-05-01T17:30:00 +0900", std::nullopt},
                    IsoText{"2024-05-01T17:30:00+", std::nullopt},
                    IsoText{"2024-05-01T17:30:00+9", std::nullopt},
                    IsoText{"2024-05-01T17:30:00+090", std::nullopt},
                    IsoText{"2024-05-01T17:30:00+09:0", std::nullopt},
                    IsoText{"2024-05-01T17:30:00+1500", std::nullopt},
                    IsoText{"2024-05-01T17:30:00+09:60", std::nullopt},
                    IsoText{"2024-05-01T17:30:00z", std::nullopt},
                    IsoText{"2024-05-01T17:30:00ZZ", std::nullopt},
                    IsoText{"2024-05-01T17:30:00+0900x", std::nullopt},
                    IsoText{"2024-05-01T17:30:00.+0900", std::nullopt},
                    IsoText{"2024-05-01T17:30:00.12a", std::nullopt},
                    IsoText{"2023-02-29T10:00:00Z", std::nullopt},
                    IsoText{"0000-00-00T00:00:00Z", std::nullopt},
                    IsoText{"2024-05-01T24:00:00Z", std::nullopt}));

// A whole file and the number of its leading bytes that every cut must lack to fail.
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

// Cutting a file anywhere before the needed bytes must give no date, and must never read past the
// shortened end.
TEST_P(DateTakenCut, GivesNoDateWhereverTheFileEnds)
{
    const std::string& whole = GetParam().whole;
    ASSERT_TRUE(dateOf(whole)) << "the whole file has a date";
    // Every size from 0 to needed - 1 is tried, one byte at a time.
    for (std::size_t size = 0; size < GetParam().needed; ++size)
        EXPECT_FALSE(dateOf(whole.substr(0, size))) << "cut to " << size << " bytes";
}

std::vector<CutCase> cutCases()
{
    // A 300-byte maker note keeps the TIFF small enough for a byte-by-byte sweep.
    const std::string tiff = CameraTiff({"2024:05:01 12:34:56", "789", 300, ByteOrder::Intel});
    // SOI and the JFIF segment, then the EXIF segment's marker, length and header.
    const std::size_t exifSegmentEnd = 2 + 18 + 4 + 6 + tiff.size();
    // IFD 0: its count, 5 entries (the last one points to the Exif directory).
    const std::size_t pointerEnd = 8 + 2 + 5 * 12;
    // A movie with its header date alone, and one with a creation-date item as well.
    const std::string movie = Movie(since1904(clipMade));
    const std::string appleMovie = Movie(since1904(clipMade), {.apple = AppleCreationDate{}});
    const std::string heif = Heif(tiff, {.ilocVersion = 1, .baseOffsetSize = 4});
    // For HEIF and both movies the needed size is the whole file, so a cut anywhere must lose the
    // date.
    return {{"Jpeg", Jpeg(tiff), exifSegmentEnd},
            {"Heif", heif, heif.size()},
            {"Mp4", movie, movie.size()},
            {"Mp4WithAppleDate", appleMovie, appleMovie.size()},
            {"TiffRaw", tiff, pointerEnd}};
}

INSTANTIATE_TEST_SUITE_P(Kinds, DateTakenCut, testing::ValuesIn(cutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane
