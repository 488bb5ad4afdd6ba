// The core's costs beside the file system's own: each measurement at 1,000, 10,000 and 100,000
// files, next to a bare system-call loop over the same folder, in the same run.

#include "FileSets.h"
#include "core/filesystem/NativeFileSystem.h"
#include "core/filesystem/NativeText.h"
#include "core/renaming/NameRules.h"
#include "core/renaming/RenamePlan.h"
#include "core/renaming/RenameRun.h"
#include "core/state/ChosenOrder.h"
#include "core/state/FolderScan.h"
#include "core/state/ListMoves.h"
#include "support/FakeDesktop.h"
#include "support/FakePhotoDates.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
// renameat2's flag that makes the call fail when the target name already exists instead of
// replacing it.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

using namespace quorvane;
using quorvane::bench::Place;
using Clock = std::chrono::steady_clock;

// These file-system benchmarks stop at 100,000 files; the in-memory ones below also run at a
// million.
constexpr std::size_t sizes[] = {1000, 10000, 100000};
constexpr std::size_t memorySizes[] = {1000, 10000, 100000, 1000000};

// Each (place, size) file set is made once, on first use; main removes them at the end.
class FileSetCache {
public:
    // The key is the place's label and the count. A first call makes root + "/" + count (for 1000
    // on disk, "<disk root>/1000") with MakeFileSet; later calls return that same path. The
    // returned reference points into the map, whose nodes stay put when other keys are added.
    const std::string& folder(const Place& place, std::size_t count)
    {
        const auto key = std::make_pair(place.label, count);
        auto found = m_folders.find(key);
        if (found == m_folders.end()) {
            const std::string folder = place.root + "/" + std::to_string(count);
            bench::MakeFileSet(folder, count);
            found = m_folders.emplace(key, folder).first;
        }
        return found->second;
    }

private:
    std::map<std::pair<std::string, std::size_t>, std::string> m_folders;
};

FileSetCache& fileSets()
{
    // A function-local static, built on first use and shared by every benchmark of the run, so
    // each set is made once at most.
    static FileSetCache cache;
    return cache;
}

std::u16string text(const std::string& bytes)
{
    return TextFromNativeBytes(bytes);
}

std::string bytes(std::u16string_view text)
{
    std::string result;
    // The text is converted into result through the out parameter, and result is then returned by
    // value.
    NativeBytesFromText(text, result);
    return result;
}

void setSeconds(benchmark::State& state, Clock::time_point start)
{
    // Only the span from start counts. Every caller is registered with UseManualTime, so set-up
    // and clean-up around that span are left out.
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

// --- Scan -------------------------------------------------------------------------------------

std::size_t countByType(const char* folder)
{
    DIR* dir = ::opendir(folder);
    std::size_t count = 0;
    // readdir returns null at the end. The dot test drops "." and ".." along with hidden names,
    // and only entries whose d_type says regular file are counted.
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type == DT_REG && entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(dir);
    return count;
}

std::size_t countByStat(const char* folder)
{
    DIR* dir = ::opendir(folder);
    const int fd = ::dirfd(dir);
    std::size_t count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat status;
        // Flag 0 follows symbolic links. This pays one stat per entry, relative to the open
        // directory, which is the cost a scan that stats every name adds over readdir alone.
        if (entry->d_name[0] != '.' && ::fstatat(fd, entry->d_name, &status, 0) == 0 &&
            S_ISREG(status.st_mode))
            ++count;
    }
    ::closedir(dir);
    return count;
}

void scanReaddir(benchmark::State& state, Place place, std::size_t count)
{
    // The path is copied once, before the loop, so the cache lookup stays outside the measurement.
    const std::string folder = fileSets().folder(place, count);
    for (auto _ : state)
        benchmark::DoNotOptimize(countByType(folder.c_str()));
}

void scanFstatat(benchmark::State& state, Place place, std::size_t count)
{
    const std::string folder = fileSets().folder(place, count);
    for (auto _ : state)
        benchmark::DoNotOptimize(countByStat(folder.c_str()));
}

void loadFolder(benchmark::State& state, Place place, std::size_t count)
{
    NativeFileSystem fileSystem;
    RenameState renameState;
    renameState.FolderPath = text(fileSets().folder(place, count));
    for (auto _ : state) {
        LoadFolder(renameState, fileSystem);
        benchmark::DoNotOptimize(&renameState.CandidateList);
        // The size check and the freeing below run with the timer paused, so each timed load
        // starts from an empty candidate list.
        state.PauseTiming(); // a first load has nothing to free
        if (renameState.CandidateList.size() != count)
            state.SkipWithError("the scan missed files");
        // Swapping with an empty list gives the memory back, not just the size, so the next load
        // allocates anew as a first load would.
        EntryList().swap(renameState.CandidateList);
        state.ResumeTiming();
    }
}

// --- Moves and preview (memory only) ----------------------------------------------------------

EntryList syntheticNames(std::size_t count)
{
    EntryList names;
    names.reserve(count, count * 16);
    // Names only, in index order; no file is created or read.
    for (std::size_t i = 0; i < count; ++i)
        names.push_back(text(bench::FileSetName(i)));
    return names;
}

RenameState chosenState(std::size_t count)
{
    RenameState state;
    // The path is never read here; these states exist only in memory.
    state.FolderPath = u"/var/tmp/photos";
    state.CandidateList = syntheticNames(count);
    MoveAllToChosen(state);
    return state;
}

void moveAllToChosen(benchmark::State& state, std::size_t count)
{
    const EntryList names = syntheticNames(count);
    RenameState renameState;
    renameState.FolderPath = u"/var/tmp/photos";
    for (auto _ : state) {
        // Copied before start is taken, so the copy is not timed.
        renameState.CandidateList = names;
        const auto start = Clock::now();
        MoveAllToChosen(renameState);
        setSeconds(state, start);
        // The chosen list and the three path lists are emptied after the timed span, so every
        // iteration starts from the same state.
        EntryList().swap(renameState.ChosenList);
        renameState.OldPathList.release();
        renameState.ExtensionList.release();
        renameState.BaseList.release();
    }
}

void moveLastToChosen(benchmark::State& state, std::size_t count)
{
    RenameState renameState;
    renameState.FolderPath = u"/var/tmp/photos";
    renameState.CandidateList = syntheticNames(count);
    for (auto _ : state) {
        // The selection is set again each time, since the list is put back to count entries below.
        renameState.CandidateSelection = count - 1;
        const auto start = Clock::now();
        MoveSelectedToChosen(renameState);
        setSeconds(state, start);
        // The moved entry is put back at the end of the candidate list, so the same last entry is
        // selected next time.
        renameState.CandidateList.push_back(std::move(renameState.ChosenList.back()));
        renameState.ChosenList.clear();
    }
}

// The chosen list put in name order from a shuffled one (as after a sort by date), and
// reversed: each a whole reordering of the entries and their companions.
void sortByName(benchmark::State& state, std::size_t count)
{
    RenameState renameState = chosenState(count);
    NativeFileSystem files; // a sort by name reads no file
    FakePhotoDates dates;
    std::vector<std::size_t> shuffled(count);
    // Seed 7 gives the same permutation on every run, so each size is sorted from the same order.
    std::iota(shuffled.begin(), shuffled.end(), std::size_t{0});
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (auto _ : state) {
        state.PauseTiming();
        // The shuffle is untimed; only the sort by name from that order counts.
        ReorderChosen(renameState, shuffled);
        state.ResumeTiming();
        SortChosen(renameState, ChosenOrder::Name, files, dates, nullptr, nullptr);
    }
}

void reverseChosen(benchmark::State& state, std::size_t count)
{
    RenameState renameState = chosenState(count);
    // Each iteration reverses the list again, so the order alternates between two states.
    for (auto _ : state)
        ReverseChosen(renameState);
}

void moveUp(benchmark::State& state, std::size_t count)
{
    RenameState renameState = chosenState(count);
    renameState.ChosenSelection = count - 1;
    for (auto _ : state) {
        MoveSelectedUp(renameState);
        // Once the selection reaches row 0 it goes back to the last row, and the walk starts over.
        if (renameState.ChosenSelection == 0u)
            renameState.ChosenSelection = count - 1;
    }
}

void moveDown(benchmark::State& state, std::size_t count)
{
    RenameState renameState = chosenState(count);
    renameState.ChosenSelection = 0;
    for (auto _ : state) {
        MoveSelectedDown(renameState);
        // Mirrors moveUp: at the last row the selection goes back to row 0.
        if (renameState.ChosenSelection == count - 1)
            renameState.ChosenSelection = 0;
    }
}

void clearAll(benchmark::State& state, std::size_t count)
{
    const RenameState full = chosenState(count);
    for (auto _ : state) {
        // The copy comes before start and the destructor after setSeconds, so only ClearAll itself
        // is timed.
        RenameState renameState = full;
        const auto start = Clock::now();
        ClearAll(renameState);
        setSeconds(state, start);
    }
}

// Four numbering setups for the preview: per-file sequence numbers, numbers shared by sequence,
// numbers by time taken, and time taken with a clock correction and one zone.
enum class Numbers { Sequence, SharedBySequence, TimeTaken, TimeTakenCorrectedInOneZone };

void applyNamePreview(benchmark::State& state, std::size_t count, Numbers numbers)
{
    RenameState renameState = chosenState(count);
    // Shared numbers are on only for SharedBySequence; the other three kinds pass false.
    SetShareShotNumbers(renameState, numbers == Numbers::SharedBySequence);
    const bool corrected = numbers == Numbers::TimeTakenCorrectedInOneZone;
    if (numbers == Numbers::TimeTaken || corrected) {
        // A stamp a file, every tenth taken in the same second as the one before; with
        // corrections, half of them by a camera whose clock is set right.
        for (std::size_t i = 0; i < count; ++i) {
            FileStamp stamp;
            stamp.known = stamp.taken = true;
            // Every tenth index shares the previous index's second: i = 9 gives 100009, and i = 10
            // gives 100010 - 1, also 100009. Likewise 19 and 20 both give 100018.
            const std::string second = std::to_string(100000 + i - i / 10);
            // The ASCII digits are widened one char at a time into "20240501_" followed by those
            // six digits.
            stamp.text = u"20240501_" + std::u16string(second.begin(), second.end());
            stamp.written = true;
            // Only even indexes get a device, and only in the corrected case, so half the stamps
            // fall under the correction below.
            if (corrected && i % 2 == 0)
                stamp.device = stamp.deviceKey = u"Camera";
            // Each stamp is keyed by the entry's old name, which is how it matches a chosen file.
            renameState.Stamps.emplace(renameState.OldPathList.name(i), std::move(stamp));
        }
        NumberFormat byTime;
        byTime.kind = NumberingKind::TimeTaken;
        if (corrected) {
            // Files from "Camera" are shifted by -200 seconds, and the clock is read in a single
            // zone nine hours from UTC.
            renameState.Corrections[u"Camera"] = -std::chrono::seconds(200);
            byTime.clock = StampClock::OneZone;
            byTime.zone = std::chrono::hours(9);
        }
        SetNumberFormat(renameState, byTime);
    }
    bool longer = false;
    for (auto _ : state) {
        // One keystroke: a character typed, then taken back.
        longer = !longer;
        // The flag flips before use, so the first iteration sets "trip". After that the text
        // alternates with "tri", and every iteration is a real change that recomputes the preview.
        SetNewNameText(renameState, longer ? u"trip" : u"tri");
        benchmark::DoNotOptimize(&renameState.ChosenList);
    }
}

void planRename(benchmark::State& state, std::size_t count)
{
    RenameState renameState = chosenState(count);
    SetNewNameText(renameState, u"trip");
    for (auto _ : state) {
        // A fresh plan is built each iteration from a state that never changes.
        const RenamePlan plan = PlanRename(renameState);
        benchmark::DoNotOptimize(plan.verdicts.data());
    }
}

// --- Rename run -------------------------------------------------------------------------------

int renameNoReplace(int dir, const char* from, const char* to)
{
    // Both ends use the same directory descriptor. The raw syscall returns 0 on success and -1 on
    // failure, the latter including a target that already exists.
    return static_cast<int>(::syscall(SYS_renameat2, dir, from, dir, to, RENAME_NOREPLACE));
}

struct NamePair {
    std::string from;
    std::string to;
};

// What the Prefix run does to the set: the same names the floor loop renames.
std::vector<NamePair> prefixPairs(const std::string& folder)
{
    // Builds the same state as a Prefix run, with the same load, all moved to chosen and text
    // "trip". It then keeps each chosen entry's old and previewed name as native bytes.
    NativeFileSystem fileSystem;
    RenameState renameState;
    renameState.FolderPath = text(folder);
    LoadFolder(renameState, fileSystem);
    MoveAllToChosen(renameState);
    SetNewNameText(renameState, u"trip");
    std::vector<NamePair> pairs;
    for (std::size_t i = 0; i < renameState.ChosenList.size(); ++i) {
        pairs.push_back({bytes(renameState.OldPathList.name(i)), bytes(renameState.ChosenList[i])});
    }
    return pairs;
}

void renameFloor(benchmark::State& state, Place place, std::size_t count)
{
    const std::string folder = fileSets().folder(place, count);
    const std::vector<NamePair> pairs = prefixPairs(folder);
    // One descriptor serves the whole benchmark, so name lookups go relative to it instead of
    // through the full path.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (auto _ : state) {
        std::size_t failed = 0;
        const auto start = Clock::now();
        for (const NamePair& pair : pairs)
            failed += renameNoReplace(dir, pair.from.c_str(), pair.to.c_str()) != 0;
        setSeconds(state, start);
        // The names are put back and flushed with the timer already read, so writeback from this
        // iteration does not spill into the next one's timed loop.
        for (const NamePair& pair : pairs)
            ::renameat(dir, pair.to.c_str(), dir, pair.from.c_str());
        ::syncfs(dir);
        // The error is reported after the put-back, so a failed iteration still leaves the set
        // under its old names.
        if (failed != 0)
            state.SkipWithError("the floor loop failed to rename");
    }
    ::close(dir);
}

RenameState chosenFolder(const std::string& folder, RenameMode mode)
{
    NativeFileSystem fileSystem;
    RenameState renameState;
    renameState.FolderPath = text(folder);
    LoadFolder(renameState, fileSystem);
    MoveAllToChosen(renameState);
    renameState.RenameMode = mode;
    // The texts for all three modes are set together, so one state serves Prefix, Suffix and
    // Replace alike. Every FileSetName has a "_" in its base, so Replace changes every name.
    SetNewNameText(renameState, u"trip");
    renameState.NewSuffixText = u"bak";
    renameState.FindText = u"_";
    renameState.ReplaceText = u"-";
    return renameState;
}

// Puts every renamed file back under its old name, outside the timed region.
std::size_t putBack(const std::string& folder, const RenameReport& report)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    std::size_t renamed = 0;
    for (const RenameEntry& entry : report) {
        // Only entries reported Renamed are put back, and those are also what the count counts;
        // callers compare that count with the size of the set.
        if (entry.outcome == RenameOutcome::Renamed) {
            ++renamed;
            ::renameat(dir, bytes(entry.newName).c_str(), dir, bytes(entry.oldName).c_str());
        }
    }
    ::close(dir);
    // Flushed after the put-back, so its writeback stays out of the next measurement.
    bench::Settle(folder);
    return renamed;
}

// A progress port that always lets the run go on: what the window's costs the loop, less the
// dialog.
class GoOn final : public Progress {
public:
    void begin(LongWork, std::optional<std::size_t>) override {}
    bool keepGoing(std::size_t done) override
    {
        benchmark::DoNotOptimize(done);
        // Returning true on every call means the run never stops early. DoNotOptimize keeps the
        // call and its argument from being optimised away.
        return true;
    }
    void end() override {}
};

// The whole run: the pass, the question (answered Cancel) and the refresh.
void runRename(benchmark::State& state, Place place, std::size_t count, RenameMode mode,
               bool withProgress)
{
    GoOn goOn;
    const std::string folder = fileSets().folder(place, count);
    NativeFileSystem fileSystem;
    for (auto _ : state) {
        // A new state and a new desktop for each iteration; both are made before start, so their
        // set-up is not timed.
        RenameState renameState = chosenFolder(folder, mode);
        FakeDesktop desktop; // answers Cancel

        const auto start = Clock::now();
        const RenameReport report =
            RunRename(renameState, fileSystem, desktop, withProgress ? &goOn : nullptr);
        setSeconds(state, start);

        if (putBack(folder, report) != count)
            state.SkipWithError("the run left files unrenamed");
    }
}

// The pass alone, the loop that the bare renameat2 loop is the floor of.
void renameLoop(benchmark::State& state, Place place, std::size_t count, RenameMode mode,
                bool withProgress)
{
    GoOn goOn;
    const std::string folder = fileSets().folder(place, count);
    NativeFileSystem fileSystem;
    // Built once and const: the put-back restores the old names after every pass, so the same
    // state holds for the next one.
    const RenameState renameState = chosenFolder(folder, mode);
    for (auto _ : state) {
        const auto start = Clock::now();
        const RenameReport report =
            RenameEntries(renameState, fileSystem, withProgress ? &goOn : nullptr);
        setSeconds(state, start);
        if (putBack(folder, report) != count)
            state.SkipWithError("the pass left files unrenamed");
    }
}

// The refresh after a run: the folder read again and every file taken across.
void refresh(benchmark::State& state, Place place, std::size_t count)
{
    const std::string folder = fileSets().folder(place, count);
    NativeFileSystem fileSystem;
    for (auto _ : state) {
        state.PauseTiming();
        // Built with the timer paused. No run happens, so the refresh reads the set under its
        // original names.
        RenameState renameState = chosenFolder(folder, RenameMode::Prefix);
        state.ResumeTiming();
        RefreshAfterRun(renameState, fileSystem);
        benchmark::DoNotOptimize(&renameState.ChosenList);
        state.PauseTiming();
        if (renameState.ChosenList.size() != count)
            state.SkipWithError("the refresh missed files");
        // The old state is freed with the timer paused, so freeing is not part of the refresh's
        // cost.
        renameState = RenameState();
        state.ResumeTiming();
    }
}

// --- Registration -----------------------------------------------------------------------------

template <typename Function, typename... Args>
benchmark::internal::Benchmark* add(const std::string& name, Function function, Args... args)
{
    // The lambda keeps copies of the function and its arguments, so each registered benchmark owns
    // its Place and count.
    return benchmark::RegisterBenchmark(
        name.c_str(), [function, args...](benchmark::State& state) { function(state, args...); });
}

void registerAll()
{
    for (const std::size_t count : sizes) {
        const std::string n = std::to_string(count);
        for (const Place& place : bench::Places()) {
            // For example "/disk/1000"; every file-system benchmark name ends with this place and
            // size.
            const std::string at = "/" + place.label + "/" + n;
            add("LoadFolder/readdir" + at, scanReaddir, place, count)->MinTime(0.2)->Repetitions(5);
            add("LoadFolder/readdir+fstatat" + at, scanFstatat, place, count)
                ->MinTime(0.2)
                ->Repetitions(5);
            add("LoadFolder/Quorvane" + at, loadFolder, place, count)->MinTime(0.2)->Repetitions(5);

            // Every iteration renames the whole set and puts it back: few, fixed iterations.
            const int iterations = count >= 100000 ? 1 : count >= 10000 ? 3 : 20;
            const int repetitions = count >= 100000 ? 3 : 5;
            // Captures at, place, count and both numbers by reference; it is only called within
            // this loop body, while those are still alive.
            const auto renameBench = [&](const std::string& name, auto function, auto... args) {
                add("RunRename/" + name + at, function, place, count, args...)
                    ->UseManualTime()
                    ->Iterations(iterations)
                    ->Repetitions(repetitions);
            };
            // The bare system-call floor sits beside the three modes as full runs, and beside the
            // pass alone, once with the progress port.
            renameBench("renameat2", renameFloor);
            renameBench("Prefix", runRename, RenameMode::Prefix, false);
            renameBench("Suffix", runRename, RenameMode::Suffix, false);
            renameBench("Replace", runRename, RenameMode::Replace, false);
            renameBench("loop/Prefix", renameLoop, RenameMode::Prefix, false);
            renameBench("loop/Prefix+progress", renameLoop, RenameMode::Prefix, true);
            renameBench("loop/Suffix", renameLoop, RenameMode::Suffix, false);
            renameBench("loop/Replace", renameLoop, RenameMode::Replace, false);
            add("Refresh/Quorvane" + at, refresh, place, count)->MinTime(0.2)->Repetitions(5);
        }
    }
    // The work in memory alone, at a million entries too.
    for (const std::size_t count : memorySizes) {
        const std::string n = std::to_string(count);
        // Memory-only names carry no place, for example "/1000000".
        const std::string at = "/" + n;
        add("Moves/MoveAllToChosen" + at, moveAllToChosen, count)
            ->UseManualTime()
            ->MinTime(0.1)
            ->Repetitions(5);
        add("Moves/MoveSelectedToChosen(last)" + at, moveLastToChosen, count)
            ->UseManualTime()
            ->MinTime(0.1)
            ->Repetitions(5);
        add("Moves/MoveSelectedUp" + at, moveUp, count)->MinTime(0.1)->Repetitions(5);
        add("Moves/SortChosen(name)" + at, sortByName, count)->MinTime(0.1)->Repetitions(5);
        add("Moves/ReverseChosen" + at, reverseChosen, count)->MinTime(0.1)->Repetitions(5);
        add("Moves/MoveSelectedDown" + at, moveDown, count)->MinTime(0.1)->Repetitions(5);
        add("Moves/ClearAll" + at, clearAll, count)->UseManualTime()->MinTime(0.1)->Repetitions(5);
        // Shared numbers beside each file its own, on the same names.
        add("Preview/ApplyNamePreview" + at, applyNamePreview, count, Numbers::Sequence)
            ->MinTime(0.1)
            ->Repetitions(5);
        add("Preview/ApplyNamePreview(shared numbers)" + at, applyNamePreview, count,
            Numbers::SharedBySequence)
            ->MinTime(0.1)
            ->Repetitions(5);
        add("Preview/ApplyNamePreview(time taken)" + at, applyNamePreview, count,
            Numbers::TimeTaken)
            ->MinTime(0.1)
            ->Repetitions(5);
        add("Preview/ApplyNamePreview(time taken, corrected, one zone)" + at, applyNamePreview,
            count, Numbers::TimeTakenCorrectedInOneZone)
            ->MinTime(0.1)
            ->Repetitions(5);
        add("Preview/PlanRename" + at, planRename, count)->MinTime(0.1)->Repetitions(5);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Returns 1 when arguments are left that neither the library nor this program recognises.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const Place& place : bench::Places()) {
        // Each root is created before FileSystemType, since statfs needs a path that exists.
        std::filesystem::create_directories(place.root);
        benchmark::AddCustomContext("place:" + place.label,
                                    place.root + " (" + bench::FileSystemType(place.root) + ")");
    }
    // Registration happens after Initialize, and each file set is only made when its benchmark
    // first runs.
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Place& place : bench::Places())
        bench::RemoveFolder(place.root);
    return 0;
}
