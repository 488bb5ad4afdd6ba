// The date taken of a card's worth of camera JPEGs, beside a bare loop that opens each file and
// reads the same bytes: with the files in the page cache, and with the cache dropped first.

#include "FileSets.h"
#include "core/filesystem/NativeText.h"
#include "gui/libexif/ExifPhotoDates.h"
#include "support/PhotoFiles.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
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

// EXIF as a camera writes it: IFD 0, some thirty Exif tags and a maker note that makes the
// block 8 to 16 KiB.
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
    };
    return TiffBytes(ByteOrder::Intel, ifd0, exif);
}

struct Card {
    std::string folder;
    std::vector<std::string> paths;
    std::vector<std::u16string> texts;
    std::vector<std::size_t> readSizes; // the bytes the reader reads of each file
};

const Card& card()
{
    static const Card made = [] {
        Card card;
        card.folder = bench::Places().front().root + "/photo-dates";
        std::filesystem::create_directories(card.folder);
        for (std::size_t i = 0; i < fileCount; ++i) {
            std::string jpeg = Jpeg(cameraExif(i));
            // The reader's bytes: its first read, or up to the end of the EXIF segment, which
            // Jpeg() puts after SOI and the 18 bytes of JFIF.
            const std::size_t exifEnd =
                22 + ((std::size_t(std::uint8_t(jpeg[22])) << 8) | std::uint8_t(jpeg[23]));
            jpeg.resize(fileSize, '\x55');
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04zu.JPG", i + 1);
            const std::string path = card.folder + "/" + name;
            std::ofstream(path, std::ios::binary) << jpeg;
            card.paths.push_back(path);
            card.texts.push_back(TextFromNativeBytes(path));
            card.readSizes.push_back(std::max(firstRead, exifEnd));
        }
        bench::Settle(card.folder);
        return card;
    }();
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

// Each file's date taken; false when one of them had none.
bool readerPass(const Card& card)
{
    ExifPhotoDates dates;
    bool all = true;
    for (const std::u16string& path : card.texts) {
        const auto date = dates.dateTaken(path);
        all = all && date.has_value();
        benchmark::DoNotOptimize(date);
    }
    return all;
}

// The floor: open, size and the same reads of the same bytes (the first 16 KiB, then the rest of
// the EXIF segment where it is longer), so that both loops leave the kernel the same read-ahead.
bool barePass(const Card& card)
{
    static std::vector<unsigned char> buffer(
        *std::max_element(card.readSizes.begin(), card.readSizes.end()));
    bool all = true;
    for (std::size_t i = 0; i < card.paths.size(); ++i) {
        const int file = ::open(card.paths[i].c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        const std::size_t rest = card.readSizes[i] - firstRead;
        all = all && file >= 0 && ::fstat(file, &status) == 0 &&
              ::pread(file, buffer.data(), firstRead, 0) == static_cast<ssize_t>(firstRead) &&
              (rest == 0 || ::pread(file, buffer.data() + firstRead, rest, firstRead) ==
                                static_cast<ssize_t>(rest));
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

void warm(benchmark::State& state, bool (*pass)(const Card&))
{
    const Card& files = card();
    if (!pass(files)) { // also fills the cache
        state.SkipWithError("a file gave no date or could not be read");
        return;
    }
    for (auto _ : state)
        pass(files);
    perFile(state);
}

// The reader and the floor in turns, each after the cache is dropped and each first every other
// time, so that a busy spell of the shared disk falls on both. The time is the reader's; the
// floor's and the ratio are counters.
void cold(benchmark::State& state)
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
        state.SkipWithError("a file gave no date or could not be read");
        return;
    }
    perFile(state);
    const double passes = static_cast<double>(state.iterations());
    state.counters["bare_per_file"] = bareSeconds / passes / fileCount;
    state.counters["reader_per_bare"] = readerSeconds / bareSeconds;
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

    benchmark::RegisterBenchmark("PhotoDates/Warm/DateTaken/2000", warm, readerPass)
        ->MinTime(0.5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("PhotoDates/Warm/BareRead/2000", warm, barePass)
        ->MinTime(0.5)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("PhotoDates/Cold/DateTakenBesideBareRead/2000", cold)
        ->UseManualTime()
        ->Iterations(4)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::RemoveFolder(disk.root);
    return 0;
}
