#include "core/state/ChosenOrder.h"

#include "core/state/ListMoves.h"
#include "core/state/NameOrder.h"
#include "core/state/ProgressGate.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace quorvane {

namespace {

// A time of either kind as one count, for comparing times of one kind.
using TimeKey = std::optional<std::int64_t>;

TimeKey timeKey(FileSystem& files, PhotoDates& dates, ChosenOrder order, const std::u16string& path)
{
    if (order == ChosenOrder::DateTaken) {
        if (const std::optional<WallClockTime> taken = dates.dateTaken(path))
            return taken->time_since_epoch().count();
    }
    const std::optional<FileTime> modified = files.modificationTime(path);
    if (!modified)
        return std::nullopt;
    if (order == ChosenOrder::DateTaken)
        return dates.onLocalWallClock(*modified).time_since_epoch().count();
    return modified->time_since_epoch().count();
}

} // namespace

bool SortChosen(RenameState& state, ChosenOrder order, FileSystem& files, PhotoDates& dates,
                Progress* progress)
{
    const std::size_t count = state.ChosenList.size();
    if (state.OldPathList.size() != count)
        return true;
    std::vector<TimeKey> times;
    if (order != ChosenOrder::Name) {
        times.reserve(count);
        ProgressGate gate(progress, LongWork::ReadDates, count);
        for (std::size_t i = 0; i < count; ++i) {
            times.push_back(timeKey(files, dates, order, state.OldPathList[i]));
            if (!gate.keepGoing(i + 1))
                return false;
        }
    }

    std::vector<std::size_t> positions(count);
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    const auto nameOf = [&state](std::size_t i) {
        return state.OldPathList.name(i);
    };
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        if (!times.empty() && times[a] != times[b]) {
            if (!times[a] || !times[b])
                return times[a].has_value(); // a file without a time goes last
            return *times[a] < *times[b];
        }
        return NameOrderLess(nameOf(a), nameOf(b));
    });
    ReorderChosen(state, positions);
    return true;
}

} // namespace quorvane
