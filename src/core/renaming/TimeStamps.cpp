/*
 * Turns the times held in RenameState::Stamps into written stamp text, into the stamp companion
 * used when numbering by time taken, and into a check of how those stamps follow the timeline.
 * StampTimeOf picks the clock a time is shown on. WriteStamps keeps each written text and rewrites
 * all of them only when the settings recorded in StampsWritten differ; ReadStamps first reads the
 * times still missing. DeriveStamps reads the written texts, so stamps must be written before it
 * runs. FollowRenames moves held times to their files' new names, so that later lookups by name
 * still find them.
 */
#include "core/renaming/TimeStamps.h"

#include "core/state/HeldTimes.h"
#include "core/state/ProgressGate.h"
#include "core/state/Shots.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

namespace quorvane {

FileStamp StampTimeOf(const RenameState& state, PhotoDates& dates, const FileStamp& time,
                      const NumberFormat& format)
{
    FileStamp shown = time;
    const std::chrono::seconds correction = CorrectionOf(state, time);
    // On the clock where it was taken, only the device's correction moves the wall clock, and the
    // zone stays as read.
    if (format.clock == StampClock::WhereTaken) {
        shown.wallClock += correction;
        return shown;
    }
    // Otherwise the corrected absolute moment is put on one zone; for example, a zone of +02:00
    // gives the moment since the epoch plus two hours.
    const Moment moment = time.moment + correction;
    if (format.zone) {
        shown.wallClock = WallClockTime{moment.time_since_epoch() + *format.zone};
        shown.zone = format.zone;
    } else {
        // With no zone chosen, the computer's local clock shows the time and no zone is kept.
        shown.wallClock = dates.onLocalWallClock(FileTime{moment});
        shown.zone.reset();
    }
    return shown;
}

void WriteStamps(RenameState& state, PhotoDates& dates, const NumberFormat& format,
                 const StampWriter& write)
{
    // Bundles everything that changes a stamp's text; any difference from StampsWritten makes
    // every cached text stale.
    StampWriting wanted{format.timeFormat, format.clock, format.zone, state.Corrections};
    const bool anew = state.StampsWritten != wanted;
    for (auto& [name, stamp] : state.Stamps) {
        // When nothing changed, only stamps not written yet are written, so newly read times cost
        // one call each.
        if (!anew && stamp.written)
            continue;
        // An unknown time gets empty text but is still marked written, so it is not tried again
        // until the settings change.
        stamp.text = stamp.known ? write(StampTimeOf(state, dates, stamp, format)) : u"";
        stamp.written = true;
    }
    if (anew)
        state.StampsWritten = std::move(wanted);
}

bool ReadStamps(RenameState& state, FileSystem& files, PhotoDates& dates,
                const NumberFormat& format, const StampWriter& write, Progress* progress)
{
    // Stamps are written even when the read was stopped, for the times read so far; the read's
    // answer is returned.
    const bool read = ReadHeldTimes(state, files, dates, progress);
    WriteStamps(state, dates, format, write);
    return read;
}

bool ReadStamps(RenameState& state, FileSystem& files, PhotoDates& dates,
                std::u16string_view timeFormat, const StampWriter& write, Progress* progress)
{
    // A copy of the state's numbering with only the time format replaced; state.Numbering itself
    // is left as it is.
    NumberFormat format = state.Numbering;
    format.timeFormat.assign(timeFormat);
    return ReadStamps(state, files, dates, format, write, progress);
}

namespace {

// The time that names a shot: the earliest time taken among its files, else the earliest
// modification.
bool namesShotBefore(const RenameState& state, const FileStamp& candidate, const FileStamp* held)
{
    // No naming file yet, so the first candidate names the shot.
    if (held == nullptr)
        return true;
    // A known time beats an unknown one, then a time taken beats a modification, then the earlier
    // corrected moment; equal moments keep the one already held.
    if (candidate.known != held->known)
        return candidate.known;
    if (candidate.taken != held->taken)
        return candidate.taken;
    return CorrectedMoment(state, candidate) < CorrectedMoment(state, *held);
}

void appendRepeat(std::u16string& text, std::uint32_t repeat)
{
    // The first use of a text takes no suffix; a repeat of 2 appends "-2".
    if (repeat < 2)
        return;
    // Twelve characters hold any 32-bit count, which has at most ten digits.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, repeat).ptr;
    text.push_back(u'-');
    text.append(digits, end);
}

} // namespace

void DeriveStamps(RenameState& state)
{
    // Cleared first, so every early return leaves the companion empty.
    state.StampList.clear();
    const std::size_t count = state.ChosenList.size();
    if (state.Numbering.kind != NumberingKind::TimeTaken || state.OldPathList.size() != count)
        return;
    std::vector<const FileStamp*> stamps(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto held = state.Stamps.find(state.OldPathList.name(i));
        // One chosen file without a held time leaves the whole companion empty.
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
            // ShotList values index a vector of `count`, so each shot number must be below the
            // number of entries.
            const FileStamp*& naming = ofShot[state.ShotList[i]];
            if (namesShotBefore(state, *stamps[i], naming))
                naming = stamps[i];
        }
    }
    std::unordered_map<std::u16string_view, std::uint32_t> repeats;
    std::vector<std::uint32_t> repeatOfShot(shared ? count : 0, 0);
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) {
        const FileStamp& stamp = shared ? *ofShot[state.ShotList[i]] : *stamps[i];
        std::uint32_t repeat = 0;
        // Later files of a shot reuse the repeat count given to its first file and do not raise
        // the counter.
        if (shared && repeatOfShot[state.ShotList[i]] != 0) {
            repeat = repeatOfShot[state.ShotList[i]];
        } else {
            // Counts by written text: three shots all writing text T get T, T-2 and T-3, and a
            // second file of the middle shot also gets T-2.
            repeat = ++repeats[stamp.text];
            if (shared)
                repeatOfShot[state.ShotList[i]] = repeat;
        }
        text.assign(stamp.text);
        appendRepeat(text, repeat);
        state.StampList.push_back(text);
    }
}

StampOrder StampsAgainstTimeline(const RenameState& state)
{
    StampOrder order;
    const std::size_t count = state.OldPathList.size();
    // Each file is named by its shot's time: its earliest time taken, else modification.
    const Shots shots = FindShots(state.OldPathList.names(), state.Naming.comparesFolded());
    std::vector<const FileStamp*> naming(shots.count, nullptr);
    std::vector<const FileStamp*> held(count, nullptr);
    std::map<ZoneOffset, std::size_t> zones;
    for (std::size_t i = 0; i < count; ++i) {
        const auto found = state.Stamps.find(state.OldPathList.name(i));
        // Files with no known time count neither for order nor for zone.
        if (found == state.Stamps.end() || !found->second.known)
            continue;
        held[i] = &found->second;
        const FileStamp*& shot = naming[shots.shotOf[i]];
        if (namesShotBefore(state, *held[i], shot))
            shot = held[i];
        // Only times taken that tell a zone vote for the likely zone.
        if (held[i]->taken && held[i]->zone)
            ++zones[*held[i]->zone];
    }
    struct Placed {
        Moment moment;
        WallClockTime wallClock;
    };
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < count; ++i) {
        if (held[i] == nullptr)
            continue;
        // Each file is placed by its shot's naming time, so files of one shot never count against
        // each other.
        const FileStamp& time = *naming[shots.shotOf[i]];
        const std::chrono::seconds correction = CorrectionOf(state, time);
        placed.push_back({time.moment + correction, time.wallClock + correction});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.moment < b.moment; });
    // A name is out of place when an earlier shot's name comes after it: written to the second,
    // as the stamps are.
    std::optional<WallClockTime> latest;
    for (const Placed& file : placed) {
        // Example: sorted by moment, wall clocks 10:00:05 then 09:59:59 count the second file out
        // of order, and `latest` stays at 10:00:05.
        const auto second = std::chrono::floor<std::chrono::seconds>(file.wallClock);
        if (latest && second < *latest)
            ++order.outOfOrder;
        else
            latest = second;
    }
    std::size_t most = 0;
    for (const auto& [zone, files] : zones) {
        // A strict comparison lets ties go to the zone that comes first in map order.
        if (files > most) {
            most = files;
            order.likelyZone = zone;
        }
    }
    return order;
}

void FollowRenames(RenameState& state, const RenameReport& report)
{
    if (state.Stamps.empty())
        return;
    // All are taken out before any goes back, so that a chain (a -> b, b -> c) keeps each.
    std::vector<std::pair<std::u16string, FileStamp>> moved;
    for (std::size_t i = 0; i < report.size(); ++i) {
        // Failed or skipped entries keep their times under their old names.
        if (report.outcome(i) != RenameOutcome::Renamed)
            continue;
        RenameEntry entry = report[i];
        // Removes the node; it is empty when no time was held for the old name.
        auto held = state.Stamps.extract(entry.oldName);
        if (!held.empty())
            moved.emplace_back(std::move(entry.newName), std::move(held.mapped()));
    }
    // Replaces anything held under the new name. Inserting during the first loop would let a->b's
    // time be extracted again by b->c and end up at c.
    for (auto& [name, stamp] : moved)
        state.Stamps.insert_or_assign(std::move(name), std::move(stamp));
}

} // namespace quorvane
