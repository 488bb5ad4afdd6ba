// The dates taken of files on disk, and moments on the local wall clock.
#include "gui/libexif/ExifPhotoDates.h"

#include "core/state/RenameState.h"
#include "support/PhotoFiles.h"
#include "support/TempFolder.h"
#include "support/TimeText.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <sstream>

#ifdef _WIN32
#include "core/filesystem/ExtendedPath.h"
#include "core/filesystem/NativeText.h"

#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace quorvane {
namespace {

using namespace std::chrono;
using namespace photos;

// Sets the process's time zone for one test, from a POSIX TZ text (which needs no zone files),
// and gives the old one back.
class LocalZone : public testing::Test {
protected:
    void TearDown() override
    {
        if (m_saved)
            setZone(m_saved->c_str());
        else
            setZone(nullptr);
    }

    void useZone(const char* zone)
    {
        if (!m_touched) {
            m_touched = true;
            if (const char* old = std::getenv("TZ"))
                m_saved = old;
        }
        setZone(zone);
    }

private:
    static void setZone(const char* zone)
    {
#ifdef _WIN32
        _putenv_s("TZ", zone ? zone : "");
        _tzset();
#else
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }

    bool m_touched = false;
    std::optional<std::string> m_saved;
};

std::uint64_t since1904(sys_seconds moment)
{
    return static_cast<std::uint64_t>((moment - sys_days{1904y / January / 1}).count());
}

const WallClockTime taken = local_days{2024y / May / 1} + 12h + 34min + 56s + 250ms;
const sys_seconds clipMade = sys_days{2024y / May / 1} + 12h + 34min + 56s;

// The Apple item's default value: half past five in Seoul, 08:30 UTC.
const WallClockTime appleTaken = local_days{2024y / May / 1} + 17h + 30min;
const Moment appleMoment = sys_days{2024y / May / 1} + 8h + 30min;

// The device CameraTiff's make and model name.
const std::u16string camera = u"Quorvane Optics QV-100";
constexpr TimeSource metadata = TimeSource::Metadata;

std::string cameraPhoto(std::optional<std::string> offset = std::nullopt)
{
    // A maker note as large as cameras write makes the EXIF block larger than the first read.
    return Jpeg(CameraTiff({.subSecTimeOriginal = "25",
                            .makerNoteSize = 20000,
                            .offsetTimeOriginal = std::move(offset)})) +
           std::string(300 * 1024, '\x33');
}

// A moment as UTC shows it.
Moment utc(WallClockTime wallClock)
{
    return Moment{wallClock.time_since_epoch()};
}

// Failures read as times rather than as bytes.
std::string describe(const std::optional<TimeTaken>& time)
{
    if (!time)
        return "no time";
    const auto show = [](auto moment) {
        return TimeText(moment);
    };
    std::string text = show(time->moment) + " UTC, " + show(time->wallClock) + " on the clock";
    if (time->zone)
        text += " at UTC" + std::to_string(time->zone->count()) + "min";
    return text + ", by " + testing::PrintToString(time->device) + " serial " +
           testing::PrintToString(time->serial);
}

struct NameCase {
    const char* label;
    std::u16string name;
};

void PrintTo(const NameCase& name, std::ostream* out)
{
    *out << name.label;
}

class PhotoOnDisk : public testing::TestWithParam<NameCase> {};

TEST_P(PhotoOnDisk, IsReadUnderItsOwnName)
{
    TempFolder folder;
    folder.write(GetParam().name, cameraPhoto());
    ExifPhotoDates dates;
    const auto time = dates.timeTaken(FullPath(folder.text(), GetParam().name));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->wallClock, taken);
}

std::vector<NameCase> names()
{
    std::vector<NameCase> cases = {{"Plain", u"IMG_0001.JPG"},
                                   {"Chinese", u"旅行照片 2024-05-01.jpg"},
                                   {"Emoji", u"\U0001F4F7 photo.jpg"}};
#ifndef _WIN32
    // The byte 0xFF, which is no UTF-8, held as U+DCFF.
    cases.push_back({"NotUtf8", u"photo\xdcff.jpg"});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Names, PhotoOnDisk, testing::ValuesIn(names()),
                         [](const auto& info) { return std::string(info.param.label); });

#ifdef _WIN32
// A photo in a folder deeper than 260 characters, made through the long form; the reader is
// handed its plain path, as the window holds it.
TEST(ExifPhotoDates, APhotoDeeperThanTheOldLimitIsRead)
{
    TempFolder root;
    std::u16string folder = root.text();
    while (folder.size() <= 300) {
        folder += u"\\照片 " + std::u16string(40, u'd');
        ASSERT_TRUE(::CreateDirectoryW(WideFromText(ExtendedLengthPath(folder)).c_str(), nullptr));
    }
    const std::u16string photo = folder + u"\\IMG_0001.JPG";
    const std::string bytes = cameraPhoto();
    const HANDLE file = ::CreateFileW(WideFromText(ExtendedLengthPath(photo)).c_str(),
                                      GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    const bool wrote =
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    ::CloseHandle(file);
    ASSERT_TRUE(wrote);

    const auto time = ExifPhotoDates().timeTaken(photo);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->wallClock, taken);

    ::DeleteFileW(WideFromText(ExtendedLengthPath(photo)).c_str());
    while (folder.size() > root.text().size()) {
        ::RemoveDirectoryW(WideFromText(ExtendedLengthPath(folder)).c_str());
        folder.resize(folder.find_last_of(u'\\'));
    }
}
#endif

TEST_F(LocalZone, EveryKindIsReadFromDisk)
{
    useZone("CST-8"); // China Standard Time, UTC+8
    const std::string tiff = CameraTiff({"2024:05:01 12:34:56", "25", 0, ByteOrder::Motorola});
    const TimeTaken inChina{utc(taken - 8h), taken, std::nullopt, metadata, camera};
    const struct {
        const char* label;
        std::u16string name;
        std::string bytes;
        TimeTaken taken;
    } files[] = {
        {"photo.jpg", u"photo.jpg", cameraPhoto(), inChina},
        {"photo.heic", u"photo.heic", Heif(tiff, {.ilocVersion = 1, .baseOffsetSize = 4}), inChina},
        {"photo.dng",
         u"photo.dng",
         CameraTiff({.subSecTimeOriginal = "25",
                     .order = ByteOrder::Motorola,
                     .bodySerialNumber = "QV0001"}) +
             std::string(200000, '\0'),
         {utc(taken - 8h), taken, std::nullopt, metadata, camera, u"QV0001"}},
        {"photo.jpg with its offset",
         u"offset.jpg",
         cameraPhoto("+09:00"),
         {utc(taken - 9h), taken, 9h, metadata, camera}},
        // A clip's header says when in UTC; the list shows it on the wall clock.
        {"clip.mp4",
         u"clip.mp4",
         Movie(since1904(clipMade)),
         {clipMade, local_days{2024y / May / 1} + 20h + 34min + 56s, std::nullopt}},
        {"clip.mov from an iPhone",
         u"clip.mov",
         Movie(since1904(clipMade),
               {.withFtyp = false, .apple = AppleCreationDate{.keysBefore = 2}}),
         {appleMoment, appleTaken, 9h, metadata, u"Apple iPhone 15"}},
    };
    TempFolder folder;
    ExifPhotoDates dates;
    for (const auto& file : files) {
        folder.write(file.name, file.bytes);
        const auto time = dates.timeTaken(FullPath(folder.text(), file.name));
        EXPECT_EQ(time, file.taken) << "a file named like " << file.label << " read as "
                                    << describe(time) << ", expected " << describe(file.taken);
    }
}

struct ComputerZone {
    const char* label;
    const char* zone;
    ZoneOffset offset; // on 2024-05-01
};

void PrintTo(const ComputerZone& zone, std::ostream* out)
{
    *out << zone.label;
}

class TakenInAnyZone : public LocalZone, public testing::WithParamInterface<ComputerZone> {};

// What the file tells of its zone places it; the computer's zone places only what tells none.
TEST_P(TakenInAnyZone, IsTheMomentTheFileTells)
{
    useZone(GetParam().zone);
    const ZoneOffset here = GetParam().offset;
    const struct {
        const char* label;
        std::string bytes;
        TimeTaken taken;
    } files[] = {
        {"a photo with its offset",
         cameraPhoto("+09:00"),
         {utc(taken - 9h), taken, 9h, metadata, camera}},
        {"a photo without",
         cameraPhoto(),
         {utc(taken - here), taken, std::nullopt, metadata, camera}},
        {"a clip with Apple's item",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{}}),
         {appleMoment, appleTaken, 9h}},
        {"a clip with Apple's item in UTC",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.value = "2024-05-01T08:30:00Z"}}),
         {appleMoment, appleTaken - 9h, 0min}},
        {"a clip with Apple's item without offset",
         Movie(since1904(clipMade), {.apple = AppleCreationDate{.value = "2024-05-01T17:30:00"}}),
         {utc(appleTaken - here), appleTaken, std::nullopt}},
        {"a clip with its header alone",
         Movie(since1904(clipMade)),
         {clipMade, WallClockTime{clipMade.time_since_epoch() + here}, std::nullopt}},
    };
    TempFolder folder;
    ExifPhotoDates dates;
    for (const auto& file : files) {
        folder.write(u"file", file.bytes);
        const auto time = dates.timeTaken(FullPath(folder.text(), u"file"));
        EXPECT_EQ(time, file.taken)
            << file.label << " read as " << describe(time) << ", expected " << describe(file.taken);
    }
}

std::vector<ComputerZone> computerZones()
{
    std::vector<ComputerZone> cases = {
        {"Utc", "UTC0", 0min},
        {"China", "CST-8", 8h},
        {"India", "IST-5:30", 5h + 30min},
        {"Bolivia", "BOT4", -4h},
    };
#ifndef _WIN32
    // New York in May keeps summer time, four hours behind UTC rather than five.
    cases.push_back({"NewYorkSummer", "EST5EDT,M3.2.0,M11.1.0", -4h});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Zones, TakenInAnyZone, testing::ValuesIn(computerZones()),
                         [](const auto& info) { return std::string(info.param.label); });

#ifndef _WIN32
// The computer's summer time is the rule of the day the photo was taken, not of today's.
TEST_F(LocalZone, APhotoWithoutOffsetTakesTheComputersRuleOfItsDay)
{
    useZone("EST5EDT,M3.2.0,M11.1.0");
    const WallClockTime winter = local_days{2024y / January / 15} + 9h + 500ms;
    TempFolder folder;
    folder.write(u"winter.jpg", Jpeg(CameraTiff({.dateTimeOriginal = "2024:01:15 09:00:00",
                                                 .subSecTimeOriginal = "5"})));
    const auto time = ExifPhotoDates().timeTaken(FullPath(folder.text(), u"winter.jpg"));
    const std::optional<TimeTaken> expected =
        TimeTaken{utc(winter + 5h), winter, std::nullopt, metadata, camera};
    EXPECT_EQ(time, expected) << "read as " << describe(time);
}
#endif

TEST(ExifPhotoDates, AFileThatCannotBeReadHasNoDate)
{
    TempFolder folder;
    folder.makeFolder(u"folder.jpg");
    folder.write(u"empty.jpg");
    ExifPhotoDates dates;
    EXPECT_FALSE(dates.timeTaken(FullPath(folder.text(), u"missing.jpg")));
    EXPECT_FALSE(dates.timeTaken(FullPath(folder.text(), u"folder.jpg")));
    EXPECT_FALSE(dates.timeTaken(FullPath(folder.text(), u"empty.jpg")));
#ifndef _WIN32
    // A pipe named like a photo: opening it must not wait for a writer that never comes.
    ASSERT_EQ(mkfifo(folder.pathOf(u"pipe.jpg").c_str(), 0600), 0);
    EXPECT_FALSE(dates.timeTaken(FullPath(folder.text(), u"pipe.jpg")));
#endif
}

struct ZoneCase {
    const char* label;
    const char* zone;
    FileTime moment;
    WallClockTime shown;
};

void PrintTo(const ZoneCase& zone, std::ostream* out)
{
    *out << zone.label;
}

class LocalWallClock : public LocalZone, public testing::WithParamInterface<ZoneCase> {};

TEST_P(LocalWallClock, ShowsTheMomentAsTheZoneDoesToTheMicrosecond)
{
    useZone(GetParam().zone);
    EXPECT_EQ(ExifPhotoDates().onLocalWallClock(GetParam().moment), GetParam().shown);
}

std::vector<ZoneCase> zones()
{
    std::vector<ZoneCase> cases = {
        {"Utc", "UTC0", sys_days{2024y / May / 1} + 12h + 123456789ns,
         local_days{2024y / May / 1} + 12h + 123456us},
        {"China", "CST-8", sys_days{2024y / December / 31} + 20h + 5ms,
         local_days{2025y / January / 1} + 4h + 5ms},
        // Before 1970 the nanoseconds round down to the microsecond too.
        {"Before1970", "UTC0", sys_days{1970y / January / 1} - 500000500ns,
         local_days{1969y / December / 31} + 23h + 59min + 59s + 499999us},
    };
#ifndef _WIN32
    // New York in summer is four hours behind UTC, in winter five. (Windows' C library takes
    // no daylight-saving rules from TZ.)
    cases.push_back({"NewYorkSummer", "EST5EDT,M3.2.0,M11.1.0", sys_days{2024y / July / 1} + 12h,
                     local_days{2024y / July / 1} + 8h});
    cases.push_back({"NewYorkWinter", "EST5EDT,M3.2.0,M11.1.0", sys_days{2024y / January / 1} + 12h,
                     local_days{2024y / January / 1} + 7h});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalWallClock, testing::ValuesIn(zones()),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane
