#include "core/renaming/TimeStamps.h"

#include "core/state/ProgressGate.h"
#include "core/state/TimeInName.h"

#include <charconv>
#include <vector>

namespace quorvane {

FileStamp ReadFileStamp(const std::u16string& path, FileSystem& files, PhotoDates& dates,
                        TimeTakenReader& reader)
{
    FileStamp stamp;
    if (const std::optional<TimeTaken> taken = reader.read(path)) {
        stamp.known = true;
        stamp.taken = true;
        stamp.moment = taken->moment;
        stamp.wallClock = taken->wallClock;
        stamp.zone = taken->zone;
    } else if (const std::optional<FileTime> modified = files.modificationTime(path)) {
        stamp.known = true;
        stamp.moment = std::chrono::floor<std::chrono::microseconds>(*modified);
        stamp.wallClock = dates.onLocalWallClock(*modified);
    }
    return stamp;
}

bool ReadStamps(RenameState& state, FileSystem& files, PhotoDates& dates,
                std::u16string_view format, const StampWriter& write, Progress* progress)
{
    const auto written = [&write](const FileStamp& stamp) {
        return stamp.known ? write(stamp) : std::u16string();
    };
    if (state.StampsFormat != format) {
        for (auto& [name, stamp] : state.Stamps)
            stamp.text = written(stamp);
        state.StampsFormat.assign(format);
    }
    const std::size_t count = state.OldPathList.size();
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < count; ++i) {
        if (state.Stamps.find(state.OldPathList.name(i)) == state.Stamps.end())
            missing.push_back(i);
    }
    if (missing.empty())
        return true;
    ProgressGate gate(progress, LongWork::ReadDates, missing.size());
    TimeTakenReader reader(dates);
    for (std::size_t done = 0; done < missing.size(); ++done) {
        const std::size_t i = missing[done];
        FileStamp stamp = ReadFileStamp(state.OldPathList[i], files, dates, reader);
        stamp.text = written(stamp);
        state.Stamps.insert_or_assign(std::u16string(state.OldPathList.name(i)), std::move(stamp));
        if (!gate.keepGoing(done + 1))
            return false;
    }
    return true;
}

namespace {

// The time that names a shot: the earliest time taken among its files, else the earliest
// modification.
bool namesShotBefore(const FileStamp& candidate, const FileStamp* held)
{
    if (held == nullptr)
        return true;
    if (candidate.known != held->known)
        return candidate.known;
    if (candidate.taken != held->taken)
        return candidate.taken;
    return candidate.moment < held->moment;
}

void appendRepeat(std::u16string& text, std::uint32_t repeat)
{
    if (repeat < 2)
        return;
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, repeat).ptr;
    text.push_back(u'-');
    text.append(digits, end);
}

} // namespace

void DeriveStamps(RenameState& state)
{
    state.StampList.clear();
    const std::size_t count = state.ChosenList.size();
    if (state.Numbering.kind != NumberingKind::TimeTaken || state.OldPathList.size() != count)
        return;
    std::vector<const FileStamp*> stamps(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto held = state.Stamps.find(state.OldPathList.name(i));
        if (held == state.Stamps.end())
            return;
        stamps[i] = &held->second;
    }

    // A shot is one unit: one stamp, one repeat count.
    const bool shared = state.ShotList.size() == count;
    std::vector<const FileStamp*> ofShot;
    if (shared) {
        ofShot.assign(count, nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            const FileStamp*& naming = ofShot[state.ShotList[i]];
            if (namesShotBefore(*stamps[i], naming))
                naming = stamps[i];
        }
    }
    std::unordered_map<std::u16string_view, std::uint32_t> repeats;
    std::vector<std::uint32_t> repeatOfShot(shared ? count : 0, 0);
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) {
        const FileStamp& stamp = shared ? *ofShot[state.ShotList[i]] : *stamps[i];
        std::uint32_t repeat = 0;
        if (shared && repeatOfShot[state.ShotList[i]] != 0) {
            repeat = repeatOfShot[state.ShotList[i]];
        } else {
            repeat = ++repeats[stamp.text];
            if (shared)
                repeatOfShot[state.ShotList[i]] = repeat;
        }
        text.assign(stamp.text);
        appendRepeat(text, repeat);
        state.StampList.push_back(text);
    }
}

void FollowRenames(RenameState& state, const RenameReport& report)
{
    if (state.Stamps.empty())
        return;
    // All are taken out before any goes back, so that a chain (a -> b, b -> c) keeps each.
    std::vector<std::pair<std::u16string, FileStamp>> moved;
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report.outcome(i) != RenameOutcome::Renamed)
            continue;
        RenameEntry entry = report[i];
        auto held = state.Stamps.extract(entry.oldName);
        if (!held.empty())
            moved.emplace_back(std::move(entry.newName), std::move(held.mapped()));
    }
    for (auto& [name, stamp] : moved)
        state.Stamps.insert_or_assign(std::move(name), std::move(stamp));
}

} // namespace quorvane
