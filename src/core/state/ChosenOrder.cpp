/*
 * Reorders the chosen list by name, by modification time or by time taken, keeping the files of a
 * shot together. SortChosen reads one FileTimes per position: modification times come from the
 * file system, while times taken come from held stamps, which ReadHeldTimes reads first. It then
 * folds these into one ShotPlace per shot, stably sorts position indices, and passes the
 * permutation to ReorderChosen. A stopped read returns false before ReorderChosen, so the list
 * keeps its order. The optional placedBy output is filled in the new order from each shot's
 * placing file.
 */
#include "core/state/ChosenOrder.h"

#include "core/state/HeldTimes.h"
#include "core/state/ListMoves.h"
#include "core/state/NameOrder.h"
#include "core/state/ProgressGate.h"
#include "core/state/Shots.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace quorvane {

namespace {

using std::chrono::floor;
using std::chrono::microseconds;

// A file's times as the sort reads them: the moment it was taken (its device's correction
// applied), and when that is missing, the moment it was last modified.
struct FileTimes {
    std::optional<TimeTaken> taken;
    std::optional<Moment> modified;
    // Already added into `taken`; kept so PlacedBy can report it.
    std::chrono::seconds correction{0};
};

FileTimes modifiedTimes(FileSystem& files, const std::u16string& path)
{
    FileTimes times;
    // Cut to microseconds; a file with no modification time keeps `modified` empty and sorts among
    // files without a time.
    if (const std::optional<FileTime> modified = files.modificationTime(path))
        times.modified = floor<microseconds>(*modified);
    return times;
}

FileTimes heldTimes(const RenameState& state, std::u16string_view name)
{
    FileTimes times;
    const auto held = state.Stamps.find(name);
    if (held == state.Stamps.end() || !held->second.known)
        return times;
    const FileStamp& time = held->second;
    // A held time that is not a time taken is a modification moment and takes no correction.
    if (!time.taken) {
        times.modified = time.moment;
        return times;
    }
    times.correction = CorrectionOf(state, time);
    // The moment and the wall clock move by the same correction.
    times.taken = TimeTaken{time.moment + times.correction, time.wallClock + times.correction,
                            time.zone, time.source};
    return times;
}

// Where a shot goes: its earliest time of the kind that places it, and which file told it.
struct ShotPlace {
    std::optional<Moment> moment;
    bool taken = false;
    std::size_t placedBy = 0;
    std::size_t firstName = none; // its first file in name order, for ties

    static constexpr std::size_t none = SIZE_MAX;
};

} // namespace

bool SortChosen(RenameState& state, ChosenOrder order, FileSystem& files, PhotoDates& dates,
                Progress* progress, std::vector<std::optional<PlacedBy>>* placedBy)
{
    const std::size_t count = state.ChosenList.size();
    // Old paths not matching the chosen list leave the order untouched; the answer is still true,
    // as nothing was stopped.
    if (state.OldPathList.size() != count)
        return true;
    const auto nameOf = [&state](std::size_t i) {
        return state.OldPathList.name(i);
    };
    // positions[k] is the current index of the entry that moves to position k.
    std::vector<std::size_t> positions(count);
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    if (order == ChosenOrder::Name) {
        const std::vector<std::uint32_t> byName = NameOrderOf(state.OldPathList.names());
        std::copy(byName.begin(), byName.end(), positions.begin());
        // By name no times are read, so no entry has a time that placed it.
        ReorderChosen(state, positions);
        if (placedBy != nullptr)
            placedBy->assign(count, std::nullopt);
        return true;
    }

    std::vector<FileTimes> times;
    times.reserve(count);
    if (order == ChosenOrder::DateTaken) {
        // Read once and held: the devices' clocks and the names by the time taken use them too.
        if (!ReadHeldTimes(state, files, dates, progress))
            return false;
        for (std::size_t i = 0; i < count; ++i)
            times.push_back(heldTimes(state, nameOf(i)));
    } else {
        ProgressGate gate(progress, LongWork::ReadDates, count);
        for (std::size_t i = 0; i < count; ++i) {
            times.push_back(modifiedTimes(files, state.OldPathList[i]));
            // Checked after each file, with i + 1 files done; a stop returns before any
            // reordering.
            if (!gate.keepGoing(i + 1))
                return false;
        }
    }

    const Shots shots = FindShots(state.OldPathList.names(), state.Naming.comparesFolded());
    std::vector<ShotPlace> places(shots.count);
    for (std::size_t i = 0; i < count; ++i) {
        ShotPlace& place = places[shots.shotOf[i]];
        // Each shot's first file in name order is found whatever the times, for breaking ties
        // between shots.
        if (place.firstName == ShotPlace::none || NameOrderLess(nameOf(i), nameOf(place.firstName)))
            place.firstName = i;
        // A time taken places the shot before any modification time can.
        const FileTimes& file = times[i];
        const bool taken = file.taken.has_value();
        const std::optional<Moment> moment = taken ? file.taken->moment : file.modified;
        // Files with no time are skipped, and once a time taken places the shot, modification
        // times can no longer move it.
        if (!moment || (place.taken && !taken))
            continue;
        // Example: a shot with a.jpg modified at 10:00 and a.raw taken at 12:00 is placed at 12:00
        // by a.raw, as a time taken wins before moments are compared.
        if (!place.moment || (taken && !place.taken) || *moment < *place.moment ||
            (*moment == *place.moment && NameOrderLess(nameOf(i), nameOf(place.placedBy)))) {
            place.moment = moment;
            place.taken = taken;
            place.placedBy = i;
        }
    }

    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        const std::uint32_t shotA = shots.shotOf[a];
        const std::uint32_t shotB = shots.shotOf[b];
        if (shotA != shotB) {
            const ShotPlace& placeA = places[shotA];
            const ShotPlace& placeB = places[shotB];
            // Optional comparison: two shots without a time count as equal here.
            if (placeA.moment != placeB.moment) {
                if (!placeA.moment || !placeB.moment)
                    return placeA.moment.has_value(); // a shot without a time goes last
                return *placeA.moment < *placeB.moment;
            }
            if (placeA.firstName != placeB.firstName)
                return NameOrderLess(nameOf(placeA.firstName), nameOf(placeB.firstName));
            return shotA < shotB;
        }
        // Files of one shot keep name order among themselves.
        return NameOrderLess(nameOf(a), nameOf(b));
    });

    if (placedBy != nullptr) {
        placedBy->clear();
        placedBy->reserve(count);
        // Built in the new order; every file of a shot reports the time of the file that placed
        // the shot.
        for (const std::size_t from : positions) {
            const ShotPlace& place = places[shots.shotOf[from]];
            if (!place.moment) {
                placedBy->push_back(std::nullopt);
            } else if (place.taken) {
                const TimeTaken& taken = *times[place.placedBy].taken;
                placedBy->push_back(PlacedBy{PlacedBy::Kind::Taken, taken.wallClock, taken.zone,
                                             taken.source, times[place.placedBy].correction});
            } else {
                // A modification is shown on the computer's local clock, with no zone.
                placedBy->push_back(PlacedBy{PlacedBy::Kind::Modified,
                                             dates.onLocalWallClock(FileTime(*place.moment)),
                                             std::nullopt});
            }
        }
    }
    ReorderChosen(state, positions);
    return true;
}

} // namespace quorvane
