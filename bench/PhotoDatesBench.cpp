// The time taken of a card's worth of camera JPEGs, and of as many iPhone clips, each beside a
// bare loop that opens each file and reads the same bytes: with the files in the page cache, and
// with the cache dropped first. The port's list call beside today's one-by-one reads, on the disk
// and, where bench/share.sh gives one, on a share with latency, beside a bare read of each
// file's start 8 at a time and beside exiftool.

#include "FileSets.h"
#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/renaming/TimeStamps.h"
#include "core/state/ChosenOrder.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "core/state/TimeInName.h"
#include "gui/libexif/ExifPhotoDates.h"
#include "support/PhotoFiles.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace quorvane;
using namespace quorvane::photos;
using Clock = std::chrono::steady_clock;

constexpr std::size_t fileCount = 2000;
constexpr std::size_t fileSize = 256 * 1024;
// What the reader reads of a JPEG at least: its first read.
constexpr std::size_t firstRead = 16 * 1024;

// EXIF as a camera writes it: IFD 0 with its make and model, some thirty Exif tags (the offsets of
// its clock and the body's serial number among them) and a maker note that makes the block 8 to
// 16 KiB.
std::string cameraExif(std::size_t index)
{
    const std::vector<TiffField> ifd0 = {
        AsciiField(0x010F, "Quorvane Optics"),
        AsciiField(0x0110, "QV-100 Mark II"),
        ShortField(0x0112, 1),
        RationalField(0x011A, 72, 1),
        RationalField(0x011B, 72, 1),
        ShortField(0x0128, 2),
        AsciiField(0x0131, "Firmware 1.2.0"),
        AsciiField(0x0132, "2024:05:01 12:34:56"),
        ShortField(0x0213, 2),
    };
    char taken[32];
    std::snprintf(taken, sizeof taken, "2024:05:%02zu %02zu:%02zu:%02zu", 1 + index / 86400 % 28,
                  index / 3600 % 24, index / 60 % 60, index % 60);
    const std::string makerNote(7000 + index * 613 % 8000, static_cast<char>(index));
    const std::vector<TiffField> exif = {
        RationalField(0x829A, 1, 250),
        RationalField(0x829D, 28, 10),
        ShortField(0x8822, 2),
        ShortField(0x8827, 200),
        UndefinedField(0x9000, "0231"),
        AsciiField(0x9003, taken),
        AsciiField(0x9004, taken),
        AsciiField(0x9010, "+09:00"),
        AsciiField(0x9011, "+09:00"),
        AsciiField(0x9012, "+09:00"),
        UndefinedField(0x9101, std::string("\1\2\3\0", 4)),
        RationalField(0x9201, 797, 100),
        RationalField(0x9202, 297, 100),
        RationalField(0x9204, 0, 3),
        RationalField(0x9205, 297, 100),
        ShortField(0x9207, 5),
        ShortField(0x9209, 16),
        RationalField(0x920A, 350, 10),
        UndefinedField(0x927C, makerNote),
        UndefinedField(0x9286, std::string(264, '\0')),
        AsciiField(0x9290, "42"),
        AsciiField(0x9291, "42"),
        AsciiField(0x9292, "42"),
        UndefinedField(0xA000, "0100"),
        ShortField(0xA001, 1),
        ShortField(0xA002, 6000),
        ShortField(0xA003, 4000),
        RationalField(0xA20E, 6000000, 1434),
        RationalField(0xA20F, 4000000, 956),
        ShortField(0xA210, 2),
        ShortField(0xA401, 0),
        ShortField(0xA402, 0),
        ShortField(0xA403, 0),
        ShortField(0xA406, 0),
        AsciiField(0xA431, "QV" + std::to_string(3012345 + index % 4)), // four bodies
    };
    return TiffBytes(ByteOrder::Intel, ifd0, exif);
}

// The bytes the reader reads of a file, read again by the bare loop.
struct Read {
    std::size_t offset = 0;
    std::size_t size = 0;
};

struct Card {
    std::string folder;
    std::vector<std::string> paths;
    std::vector<std::u16string> texts;
    std::vector<std::vector<Read>> reads;
};

struct CardFile {
    std::string name;
    std::string bytes;
    std::vector<Read> reads;
};

Card makeCard(const std::string& name, CardFile (*make)(std::size_t index))
{
    Card card;
    card.folder = bench::Places().front().root + "/" + name;
    std::filesystem::create_directories(card.folder);
    for (std::size_t i = 0; i < fileCount; ++i) {
        const CardFile file = make(i);
        const std::string path = card.folder + "/" + file.name;
        std::ofstream(path, std::ios::binary) << file.bytes;
        card.paths.push_back(path);
        card.texts.push_back(TextFromNativeBytes(path));
        card.reads.push_back(file.reads);
    }
    bench::Settle(card.folder);
    return card;
}

std::string numbered(const char* extension, std::size_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04zu.%s", index + 1, extension);
    return name;
}

const Card& photoCard()
{
    static const Card made = makeCard("photo-dates", [](std::size_t i) {
        std::string jpeg = Jpeg(cameraExif(i));
        // The reader's bytes: its first read, then the rest of the EXIF segment, which Jpeg()
        // puts after SOI and the 18 bytes of JFIF.
        const std::size_t exifEnd =
            22 + ((std::size_t(std::uint8_t(jpeg[22])) << 8) | std::uint8_t(jpeg[23]));
        jpeg.resize(fileSize, '\x55');
        std::vector<Read> reads = {{0, firstRead}};
        if (exifEnd > firstRead)
            reads.push_back({firstRead, exifEnd - firstRead});
        return CardFile{numbered("JPG", i), std::move(jpeg), std::move(reads)};
    });
    return made;
}

// An iPhone's clips: the media data first, the movie box at the end with the tracks' headers and
// the keys and items of Apple's metadata (make, model, software, place, creation date).
const Card& clipCard()
{
    static const Card made = makeCard("clip-dates", [](std::size_t i) {
        char taken[32];
        std::snprintf(taken, sizeof taken, "2024-05-%02zuT%02zu:%02zu:%02zu+0900",
                      1 + i / 86400 % 28, i / 3600 % 24, i / 60 % 60, i % 60);
        const std::uint64_t created = 3797411696 + i; // 2024-05-01 12:34:56 UTC, from 1904
        std::string clip =
            Movie(created, {.mediaSize = fileSize - 1024,
                            .apple = AppleCreationDate{.value = taken, .keysBefore = 4}});
        // The reader's bytes: its first read, then the movie box, from its header to the end.
        const std::size_t moov = clip.rfind("moov") - 4;
        std::vector<Read> reads = {{0, firstRead}, {moov, clip.size() - moov}};
        return CardFile{numbered("MOV", i), std::move(clip), std::move(reads)};
    });
    return made;
}

// Drops the files' pages from the page cache, so that the next pass reads them from the disk.
void dropCache(const Card& card)
{
    for (const std::string& path : card.paths) {
        const int file = ::open(path.c_str(), O_RDONLY);
        if (file >= 0) {
            ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
            ::close(file);
        }
    }
}

// Each file's time taken and device; false when one of them had none.
bool readerPass(const Card& card)
{
    ExifPhotoDates dates;
    bool all = true;
    for (const std::u16string& path : card.texts) {
        const auto time = dates.timeTaken(path);
        all = all && time.has_value() && !time->device.empty();
        benchmark::DoNotOptimize(time);
    }
    return all;
}

// The times of the files as a name from the time taken reads them: every file of the card chosen,
// its time read and written as a stamp (the digits of "yyyyMMdd_HHmmss", written here without
// Qt), in a state that holds no time yet.
bool stampsPass(const Card& card)
{
    static NativeFileSystem files;
    static ExifPhotoDates dates;
    RenameState state;
    state.FolderPath = TextFromNativeBytes(card.folder);
    for (const std::u16string& path : card.texts)
        state.CandidateList.push_back(path.substr(path.rfind(u'/') + 1));
    MoveAllToChosen(state);
    const auto write = [](const FileStamp& time) {
        const auto day = std::chrono::floor<std::chrono::days>(time.wallClock);
        const std::chrono::year_month_day date{day};
        const std::chrono::hh_mm_ss clock{
            std::chrono::floor<std::chrono::seconds>(time.wallClock - day)};
        char text[24];
        const int length =
            std::snprintf(text, sizeof text, "%04d%02u%02u_%02d%02d%02d", int(date.year()),
                          unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                          int(clock.minutes().count()), int(clock.seconds().count()));
        return std::u16string(text, text + length);
    };
    const bool read = ReadStamps(state, files, dates, u"yyyyMMdd_HHmmss", write);
    benchmark::DoNotOptimize(state.Stamps.size());
    return read && state.Stamps.size() == card.texts.size() &&
           std::all_of(state.Stamps.begin(), state.Stamps.end(),
                       [](const auto& held) { return held.second.taken; });
}

// The floor: open, size and the same bytes in as few reads (the first 16 KiB, then the rest of a
// photo's EXIF segment or a clip's movie box), so that both loops leave the kernel the same
// read-ahead.
bool barePass(const Card& card)
{
    static std::vector<unsigned char> buffer(fileSize);
    bool all = true;
    for (std::size_t i = 0; i < card.paths.size(); ++i) {
        const int file = ::open(card.paths[i].c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        all = all && file >= 0 && ::fstat(file, &status) == 0;
        for (const Read& read : card.reads[i]) {
            all = all && ::pread(file, buffer.data(), read.size, static_cast<off_t>(read.offset)) ==
                             static_cast<ssize_t>(read.size);
        }
        ::close(file);
        benchmark::DoNotOptimize(buffer.data());
    }
    return all;
}

void perFile(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fileCount));
    state.counters["per_file"] = benchmark::Counter(static_cast<double>(fileCount),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void warm(benchmark::State& state, const Card& (*card)(), bool (*pass)(const Card&))
{
    const Card& files = card();
    if (!pass(files)) { // also fills the cache
        state.SkipWithError("a file gave no date or device, or could not be read");
        return;
    }
    for (auto _ : state)
        pass(files);
    perFile(state);
}

// The reader and the floor in turns, each after the cache is dropped and each first every other
// time, so that a busy spell of the shared disk falls on both. The time is the reader's; the
// floor's and the ratio are counters.
void cold(benchmark::State& state, const Card& (*card)())
{
    const Card& files = card();
    double readerSeconds = 0;
    double bareSeconds = 0;
    bool all = true;
    const auto timed = [&](bool (*pass)(const Card&)) {
        dropCache(files);
        const auto start = Clock::now();
        all = pass(files) && all;
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        const bool readerFirst = state.iterations() % 2 == 0;
        const double bare = readerFirst ? 0 : timed(barePass);
        const double reader = timed(readerPass);
        bareSeconds += readerFirst ? timed(barePass) : bare;
        readerSeconds += reader;
        state.SetIterationTime(reader);
    }
    if (!all) {
        state.SkipWithError("a file gave no date or device, or could not be read");
        return;
    }
    perFile(state);
    const double passes = static_cast<double>(state.iterations());
    state.counters["bare_per_file"] = bareSeconds / passes / fileCount;
    state.counters["reader_per_bare"] = readerSeconds / bareSeconds;
}

// The port's list call, with `inFlight` reads at once (0: the adapter's own count); false when a
// file had no time or device.
bool listPass(const Card& card, std::size_t inFlight)
{
    ExifPhotoDates dates(inFlight == 0 ? std::nullopt : std::optional<std::size_t>(inFlight));
    const auto times = dates.timesTaken(card.texts, {});
    benchmark::DoNotOptimize(times.data());
    return times.size() == card.texts.size() &&
           std::all_of(times.begin(), times.end(),
                       [](const auto& time) { return time && !time->device.empty(); });
}

double secondsOf(const Card& card, bool cold, bool& all, const std::function<bool()>& pass)
{
    if (cold)
        dropCache(card);
    const auto start = Clock::now();
    all = pass() && all;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The list call (range 0: its reads in flight, 0 the adapter's own count) beside today's reads one
// by one, in turns, each first every other time; cold, each after the cache is dropped. The time
// is the list call's; today's and the ratio are counters.
void listBesideOneByOne(benchmark::State& state, const Card& (*card)(), bool cold)
{
    const Card& files = card();
    const auto inFlight = static_cast<std::size_t>(state.range(0));
    bool all = cold || readerPass(files); // warm: fills the cache
    double listSeconds = 0;
    double oneSeconds = 0;
    const auto one = [&] {
        return secondsOf(files, cold, all, [&] { return readerPass(files); });
    };
    for (auto _ : state) {
        const bool listFirst = state.iterations() % 2 == 0;
        const double before = listFirst ? 0 : one();
        const double list = secondsOf(files, cold, all, [&] { return listPass(files, inFlight); });
        oneSeconds += listFirst ? one() : before;
        listSeconds += list;
        state.SetIterationTime(list);
    }
    if (!all) {
        state.SkipWithError("a file gave no date or device, or could not be read");
        return;
    }
    perFile(state);
    state.counters["one_by_one_per_file"] =
        oneSeconds / static_cast<double>(state.iterations()) / fileCount;
    state.counters["list_per_one_by_one"] = listSeconds / oneSeconds;
}

// --- On a share ------------------------------------------------------------------------------

// The start of a file that the floor reads: what a reader of dates could need at most.
constexpr std::size_t shareFloorRead = 64 * 1024;
constexpr std::size_t shareFloorInFlight = 8;

// A HEIF still with its EXIF, padded by a 'free' box to the size of the JPEGs.
std::string phoneHeif(std::size_t index)
{
    std::string heif = Heif(cameraExif(index), {.ilocVersion = 1, .baseOffsetSize = 4});
    const std::size_t padding = fileSize - heif.size();
    for (int shift = 24; shift >= 0; shift -= 8)
        heif.push_back(static_cast<char>(padding >> shift & 0xFF));
    heif += "free";
    heif.resize(fileSize, '\x55');
    return heif;
}

// The photos behind the share (bench/share.sh), JPEGs and HEIFs in turn, made once; every pass
// reads them through a folder of new links, names the share has never seen, so that it finds no
// attributes and no pages cached on this side of the line: a cold read, as of a share just
// mounted. The far side's own cache stays warm, as a NAS's would for photos it was just sent.
struct Share {
    std::string mount;
    std::string source;
    std::vector<std::string> names;
    std::size_t folders = 0;
};

Share& theShare()
{
    static Share share = [] {
        Share made;
        made.mount = std::getenv("QUORVANE_BENCH_SHARE");
        made.source = std::getenv("QUORVANE_BENCH_SHARE_SOURCE");
        std::filesystem::create_directories(made.source + "/photos");
        for (std::size_t i = 0; i < fileCount; ++i) {
            std::string bytes;
            if (i % 2 == 0) {
                bytes = Jpeg(cameraExif(i));
                bytes.resize(fileSize, '\x55');
                made.names.push_back(numbered("JPG", i));
            } else {
                bytes = phoneHeif(i);
                made.names.push_back(numbered("HEIC", i));
            }
            std::ofstream(made.source + "/photos/" + made.names.back(), std::ios::binary) << bytes;
        }
        bench::Settle(made.source);
        return made;
    }();
    return share;
}

Card freshFolderOnShare(Share& share)
{
    const std::string folder = "pass-" + std::to_string(++share.folders);
    std::filesystem::create_directories(share.source + "/" + folder);
    Card card;
    card.folder = share.mount + "/" + folder;
    for (const std::string& name : share.names) {
        const std::string link = "/" + folder + "/" + name;
        if (::link((share.source + "/photos/" + name).c_str(), (share.source + link).c_str()) != 0)
            std::perror("link");
        card.paths.push_back(share.mount + link);
        card.texts.push_back(TextFromNativeBytes(card.paths.back()));
    }
    return card;
}

// The floor on a share: each file opened, its first 64 KiB read and closed, 8 files at a time.
bool floorPass(const Card& card)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> all{true};
    std::vector<std::thread> readers;
    for (std::size_t t = 0; t < shareFloorInFlight; ++t) {
        readers.emplace_back([&] {
            std::vector<unsigned char> buffer(shareFloorRead);
            for (std::size_t i = next++; i < card.paths.size(); i = next++) {
                const int file = ::open(card.paths[i].c_str(), O_RDONLY | O_CLOEXEC);
                const bool read = file >= 0 && ::pread(file, buffer.data(), buffer.size(), 0) ==
                                                   static_cast<ssize_t>(buffer.size());
                if (file >= 0)
                    ::close(file);
                if (!read)
                    all = false;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    return all;
}

// The same after a listing of the folder, as the list call makes on a share: its names are then
// looked up without a round trip each, one after another.
bool listedFloorPass(const Card& card)
{
    if (DIR* entries = ::opendir(card.folder.c_str())) {
        while (::readdir(entries) != nullptr) {
        }
        ::closedir(entries);
    }
    return floorPass(card);
}

bool exiftoolFound()
{
    return std::system("command -v exiftool >/dev/null 2>&1") == 0;
}

// exiftool as its users run it over a folder for the dates taken, a process of its own: true
// when it printed a date for every file.
bool exiftoolPass(const Card& card)
{
    const std::string command =
        "exiftool -q -fast2 -DateTimeOriginal -s3 '" + card.folder + "' 2>/dev/null";
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr)
        return false;
    std::size_t dates = 0;
    char line[256];
    while (std::fgets(line, sizeof line, output) != nullptr)
        dates += std::strncmp(line, "2024:", 5) == 0 ? 1 : 0;
    return ::pclose(output) == 0 && dates == card.paths.size();
}

// The floor, the list call, today's reads one by one, exiftool and the floor after a listing,
// each on a fresh folder, in an order that turns by one each iteration, so that a busy spell falls
// on each alike. The time is the list call's; the others and the ratios are counters.
void onShare(benchmark::State& state)
{
    Share& share = theShare();
    const bool exiftool = exiftoolFound();
    const struct {
        const char* name;
        std::function<bool(const Card&)> pass;
    } passes[] = {
        {"floor", floorPass},
        {"list",
         [](const Card& card) {
             return listPass(card, 0);
         }},
        {"one_by_one", readerPass},
        {"exiftool", exiftool ? std::function<bool(const Card&)>(exiftoolPass) : nullptr},
        {"listed_floor", listedFloorPass},
    };
    constexpr std::size_t count = std::size(passes);
    double seconds[count] = {};
    std::string failed;
    for (auto _ : state) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t which = (static_cast<std::size_t>(state.iterations()) + k) % count;
            if (!passes[which].pass)
                continue;
            const Card card = freshFolderOnShare(share);
            bool all = true;
            const double taken =
                secondsOf(card, false, all, [&] { return passes[which].pass(card); });
            if (!all)
                failed = passes[which].name;
            seconds[which] += taken;
            if (which == 1)
                state.SetIterationTime(taken);
        }
    }
    if (!failed.empty()) {
        state.SkipWithError(
            ("a file gave no date or device, or could not be read: " + failed).c_str());
        return;
    }
    perFile(state);
    const double passesRun = static_cast<double>(state.iterations());
    for (std::size_t which = 0; which < count; ++which) {
        if (passes[which].pass && which != 1)
            state.counters[std::string(passes[which].name) + "_per_file"] =
                seconds[which] / passesRun / fileCount;
    }
    state.counters["list_per_floor"] = seconds[1] / seconds[0];
    state.counters["one_by_one_per_list"] = seconds[2] / seconds[1];
    if (exiftool)
        state.counters["exiftool_per_list"] = seconds[3] / seconds[1];
    state.counters["list_per_listed_floor"] = seconds[1] / seconds[4];
}

// Names as a phone folder holds them: chat apps', screenshots', cameras', and names that tell
// no time at all.
constexpr std::size_t nameCount = 100000;

std::u16string phoneName(std::size_t index)
{
    char name[64];
    const unsigned second = index % 60;
    const unsigned minute = index / 60 % 60;
    const unsigned hour = index / 3600 % 24;
    const unsigned day = 1 + index / 86400 % 28;
    switch (index % 6) {
    case 0:
        std::snprintf(name, sizeof name, "mmexport%013llu",
                      1714557600000ULL + static_cast<unsigned long long>(index) * 1000);
        break;
    case 1:
        std::snprintf(name, sizeof name,
                      "Screenshot_2024-05-%02u-%02u-%02u-%02u-123_com.tencent.mm", day, hour,
                      minute, second);
        break;
    case 2:
        std::snprintf(name, sizeof name, "IMG_202405%02u_%02u%02u%02u", day, hour, minute, second);
        break;
    case 3:
        std::snprintf(name, sizeof name, "PXL_202405%02u_%02u%02u%02u123", day, hour, minute,
                      second);
        break;
    case 4:
        std::snprintf(name, sizeof name, "IMG-202405%02u-WA%04zu", day, index % 10000);
        break;
    default:
        std::snprintf(name, sizeof name, "DSC_%05zu", index % 100000);
        break;
    }
    return std::u16string(name, name + std::strlen(name));
}

void parseNames(benchmark::State& state)
{
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < nameCount; ++i)
        names.push_back(phoneName(i));
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::u16string& name : names)
            found += TimeInName(name, 2027).has_value() ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    if (found != nameCount - nameCount / 6) {
        state.SkipWithError("a name that tells a time gave none");
        return;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nameCount));
    state.counters["per_name"] = benchmark::Counter(static_cast<double>(nameCount),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// A folder of pictures without EXIF (a JPEG's first and last marker), named as `name` says.
std::string noExifFolder(const char* kind, std::u16string (*name)(std::size_t))
{
    const std::string folder = bench::Places().front().root + "/" + kind;
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < nameCount; ++i) {
        const std::u16string text = name(i) + u".jpg";
        std::ofstream(folder + "/" + std::string(text.begin(), text.end()), std::ios::binary)
            << "\xFF\xD8\xFF\xD9";
    }
    return folder;
}

std::u16string timedName(std::size_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "IMG_202405%02zu_%02zu%02zu%02zu_%zu", 1 + index / 86400 % 28,
                  index / 3600 % 24, index / 60 % 60, index % 60, index);
    return std::u16string(name, name + std::strlen(name));
}

// As long as a timed name, with a letter where the time's separator stands: no time.
std::u16string untimedName(std::size_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "IMG_202405%02zux%02zu%02zu%02zu_%zu", 1 + index / 86400 % 28,
                  index / 3600 % 24, index / 60 % 60, index % 60, index);
    return std::u16string(name, name + std::strlen(name));
}

// The sort by the time taken of a folder whose times come from the names, beside the same sort
// of one whose times come from the modification times, in turns. The time is the first's.
void sortByNamesBesideModified(benchmark::State& state)
{
    static const std::string timed = noExifFolder("timed-names", timedName);
    static const std::string untimed = noExifFolder("untimed-names", untimedName);
    NativeFileSystem files;
    ExifPhotoDates dates;
    const auto sorted = [&](const std::string& folder) {
        RenameState rename;
        rename.FolderPath = TextFromNativeBytes(folder);
        LoadFolder(rename, files);
        MoveAllToChosen(rename);
        const auto start = Clock::now();
        SortChosen(rename, ChosenOrder::DateTaken, files, dates);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double namesSeconds = 0;
    double modifiedSeconds = 0;
    for (auto _ : state) {
        const bool namesFirst = state.iterations() % 2 == 0;
        const double modified = namesFirst ? 0 : sorted(untimed);
        const double names = sorted(timed);
        modifiedSeconds += namesFirst ? sorted(untimed) : modified;
        namesSeconds += names;
        state.SetIterationTime(names);
    }
    state.counters["per_file"] = benchmark::Counter(static_cast<double>(nameCount),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.counters["names_per_modified"] = namesSeconds / modifiedSeconds;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const bench::Place disk = bench::Places().front();
    std::filesystem::create_directories(disk.root);
    benchmark::AddCustomContext("place", disk.root + " (" + bench::FileSystemType(disk.root) + ")");

    const struct {
        const char* name;
        const Card& (*card)();
    } cards[] = {{"Photos", photoCard}, {"Clips", clipCard}};
    for (const auto& [name, card] : cards) {
        const std::string kind = std::string(name) + "/" + std::to_string(fileCount);
        benchmark::RegisterBenchmark(("PhotoDates/Warm/TimeTaken/" + kind).c_str(), warm, card,
                                     readerPass)
            ->MinTime(0.5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("PhotoDates/Warm/ReadStamps/" + kind).c_str(), warm, card,
                                     stampsPass)
            ->MinTime(0.5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("PhotoDates/Warm/BareRead/" + kind).c_str(), warm, card,
                                     barePass)
            ->MinTime(0.5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("PhotoDates/Cold/TimeTakenBesideBareRead/" + kind).c_str(),
                                     cold, card)
            ->UseManualTime()
            ->Iterations(4)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    for (const auto& [name, card] : cards) {
        const std::string kind = std::string(name) + "/" + std::to_string(fileCount);
        for (const bool cold : {false, true}) {
            // 0: the adapter's own count (8); the photos show what it was measured against.
            const auto list = benchmark::RegisterBenchmark((std::string("PhotoDates/") +
                                                            (cold ? "Cold" : "Warm") +
                                                            "/ListBesideOneByOne/" + kind)
                                                               .c_str(),
                                                           listBesideOneByOne, card, cold);
            list->ArgName("in_flight")
                ->Arg(0)
                ->UseManualTime()
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
            if (std::string(name) == "Photos")
                list->Arg(1)->Arg(2)->Arg(4);
            list->Iterations(cold ? 4 : 20);
        }
    }
    if (std::getenv("QUORVANE_BENCH_SHARE") != nullptr &&
        std::getenv("QUORVANE_BENCH_SHARE_SOURCE") != nullptr) {
        benchmark::AddCustomContext(
            "share", std::getenv("QUORVANE_BENCH_SHARE") + std::string(" (") +
                         bench::FileSystemType(std::getenv("QUORVANE_BENCH_SHARE")) + ")");
        benchmark::RegisterBenchmark(
            ("PhotoDates/Share/ListBesideFloorOneByOneExiftool/JpegAndHeif/" +
             std::to_string(fileCount))
                .c_str(),
            onShare)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark(("NameTimes/Parse/" + std::to_string(nameCount)).c_str(),
                                 parseNames)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(
        ("NameTimes/SortByDateTakenBesideModified/" + std::to_string(nameCount)).c_str(),
        sortByNamesBesideModified)
        ->UseManualTime()
        ->Iterations(2)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::RemoveFolder(disk.root);
    return 0;
}
