// The times of a list of files read together: the same as one by one, in the list's order, and
// a stop that keeps what was read and leaves nothing running.
#include "core/state/RenameState.h"
#include "gui/libexif/ExifPhotoDates.h"
#include "gui/libexif/ReadInOrder.h"
#include "support/PhotoFiles.h"
#include "support/TempFolder.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quorvane {
namespace {

using namespace photos;

std::string photoTakenAt(int second)
{
    char taken[24];
    std::snprintf(taken, sizeof taken, "2024:05:01 12:34:%02d", second % 60);
    return Jpeg(CameraTiff({.dateTimeOriginal = taken, .makerNoteSize = 20000}));
}

// Bytes that start as a photo and then lie: every byte of the EXIF block after its TIFF header
// turned over, which makes its counts and offsets point anywhere.
std::string garbledExif()
{
    std::string photo = photoTakenAt(0);
    for (std::size_t i = 2 + 18 + 4 + 6 + 8; i < 2 + 18 + 4 + 6 + 400; ++i)
        photo[i] = static_cast<char>(~photo[i]);
    return photo;
}

struct ListedFile {
    std::u16string name;
    std::string bytes;
    bool dated;
};

// A folder of photos and clips among files that tell no time, say one that cannot be read, or
// are not there at all: the paths in the list's order.
std::vector<std::u16string> mixedFolder(const TempFolder& folder, std::size_t rounds)
{
    const std::string tiff = CameraTiff({.dateTimeOriginal = "2024:05:02 08:00:00"});
    std::vector<std::u16string> paths;
    for (std::size_t round = 0; round < rounds; ++round) {
        const std::u16string at = u"_" + std::u16string(1, char16_t(u'a' + round));
        const int second = static_cast<int>(round * 7);
        const ListedFile files[] = {
            {u"IMG_1" + at + u".JPG", photoTakenAt(second), true},
            {u"IMG_2" + at + u".HEIC", Heif(tiff), true},
            {u"CLIP" + at + u".MP4", Movie(3797411696 + round), true},
            {u"IMG_3" + at + u".JPG", photoTakenAt(second + 1), true},
            {u"no-exif" + at + u".jpg", Jpeg(""), false},
            {u"cut" + at + u".jpg", photoTakenAt(second).substr(0, 2 + 18 + 4 + 100), false},
            {u"garbled" + at + u".jpg", garbledExif(), false},
            {u"heif-cut" + at + u".heic", Heif(tiff).substr(0, 60), false},
            {u"empty" + at + u".jpg", "", false},
        };
        for (const ListedFile& file : files) {
            folder.write(file.name, file.bytes);
            paths.push_back(FullPath(folder.text(), file.name));
        }
        // A folder named like a photo, and a photo that is not there.
        folder.makeFolder(u"folder" + at + u".jpg");
        paths.push_back(FullPath(folder.text(), u"folder" + at + u".jpg"));
        paths.push_back(FullPath(folder.text(), u"missing" + at + u".jpg"));
#ifndef _WIN32
        // A pipe: root opens any file, but a pipe is no photo however it opens.
        EXPECT_EQ(mkfifo(folder.pathOf(u"pipe" + at + u".jpg").c_str(), 0600), 0);
        paths.push_back(FullPath(folder.text(), u"pipe" + at + u".jpg"));
#endif
    }
    return paths;
}

std::vector<std::optional<TimeTaken>> oneByOne(const std::vector<std::u16string>& paths)
{
    ExifPhotoDates dates;
    std::vector<std::optional<TimeTaken>> times;
    for (const std::u16string& path : paths)
        times.push_back(dates.timeTaken(path));
    return times;
}

class TimesTaken : public testing::TestWithParam<std::size_t> {};

TEST_P(TimesTaken, AreWhatEachFileGivesAloneInTheListsOrder)
{
    TempFolder folder;
    const std::vector<std::u16string> paths = mixedFolder(folder, 4);
    const auto alone = oneByOne(paths);
    const auto dated =
        std::count_if(alone.begin(), alone.end(), [](auto& t) { return t.has_value(); });
    ASSERT_EQ(dated, 4 * 4) << "the photos and clips have their times, the others none";

    std::size_t lastDone = 0;
    const auto together = ExifPhotoDates(GetParam()).timesTaken(paths, [&](std::size_t done) {
        EXPECT_GT(done, lastDone);
        lastDone = done;
        return true;
    });
    EXPECT_EQ(lastDone, paths.size());
    ASSERT_EQ(together.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(together[i], alone[i]) << "entry " << i;
}

TEST_P(TimesTaken, StoppedKeepTheStartReadSoFar)
{
    TempFolder folder;
    std::vector<std::u16string> paths;
    for (int i = 0; i < 64; ++i) {
        // Digits: names that every file system keeps apart, Windows' too.
        const std::string digits = std::to_string(1000 + i);
        const std::u16string name =
            u"IMG_" + std::u16string(digits.begin(), digits.end()) + u".JPG";
        folder.write(name, photoTakenAt(i));
        paths.push_back(FullPath(folder.text(), name));
    }
    const auto alone = oneByOne(paths);
    const std::thread::id caller = std::this_thread::get_id();
    std::size_t stoppedAt = 0;
    const auto together = ExifPhotoDates(GetParam()).timesTaken(paths, [&](std::size_t done) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(stoppedAt, 0u) << "asked again after a stop";
        if (done < 20)
            return true;
        stoppedAt = done;
        return false;
    });
    ASSERT_GE(stoppedAt, 20u);
    ASSERT_EQ(together.size(), stoppedAt);
    for (std::size_t i = 0; i < stoppedAt; ++i)
        EXPECT_EQ(together[i], alone[i]) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(ReadsInFlight, TimesTaken, testing::Values(1, 8),
                         [](const auto& info) { return std::to_string(info.param); });

// Counts the threads that have read and not yet ended: a thread's own objects are destroyed as it
// ends, before a join of it returns.
std::atomic<int> readingThreads{0};

struct ReadingThread {
    ReadingThread() { ++readingThreads; }
    ~ReadingThread() { --readingThreads; }
};

// The reads behind the stop are held until it is said, so that they are still under way when
// it is: the call must wait for them, and for their threads, before it returns.
TEST(ReadInOrder, AStopWaitsForTheReadsUnderWayAndTheirThreads)
{
    constexpr std::size_t stopAt = 10;
    std::mutex mutex;
    std::condition_variable said;
    bool stopSaid = false;
    std::vector<std::atomic<int>> reads(1000);
    const std::size_t done = ReadInOrder(
        reads.size(), 8,
        [&](std::size_t index) {
            thread_local ReadingThread thread;
            ++reads[index];
            if (index >= stopAt) {
                std::unique_lock lock(mutex);
                said.wait(lock, [&] { return stopSaid; });
            }
        },
        [&](std::size_t done) {
            if (done < stopAt)
                return true;
            std::lock_guard lock(mutex);
            stopSaid = true;
            said.notify_all();
            return false;
        });
    EXPECT_EQ(done, stopAt);
    EXPECT_EQ(readingThreads.load(), 0) << "a thread still runs after the call returned";
    for (std::size_t i = 0; i < reads.size(); ++i) {
        if (i < stopAt)
            EXPECT_EQ(reads[i].load(), 1) << "file " << i;
        else
            EXPECT_LE(reads[i].load(), 1) << "file " << i;
    }
}

} // namespace
} // namespace quorvane
