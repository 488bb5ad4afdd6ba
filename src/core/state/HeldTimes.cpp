/*
 * Gives each chosen file a time and a device. The time is what its metadata says it was taken,
 * else what its name says, else its modification time. Stamps are read in one batch for the
 * entries of OldPathList that Stamps does not hold yet, keyed by entry name. After each read,
 * every held stamp's device key is set afresh, and a key-less file takes the key of its shot.
 * CorrectionOf and CorrectedMoment then look up a device's correction by that key, so they see the
 * shot's key too.
 */
#include "core/state/HeldTimes.h"

#include "core/state/ProgressGate.h"
#include "core/state/Shots.h"

#include <vector>

namespace quorvane {

namespace {

// A file's time from what its metadata told (`taken`), else its name, else its modification.
FileStamp stampOf(std::optional<TimeTaken> taken, const std::u16string& path, FileSystem& files,
                  PhotoDates& dates, TimeTakenReader& reader)
{
    // The name is tried only when metadata gave nothing, so a metadata time always wins over one
    // in the name.
    if (!taken)
        taken = reader.fromName(path);
    FileStamp stamp;
    if (taken) {
        stamp.known = true;
        stamp.taken = true;
        stamp.moment = taken->moment;
        stamp.wallClock = taken->wallClock;
        stamp.zone = taken->zone;
        stamp.source = taken->source;
        stamp.device = std::move(taken->device);
        stamp.serial = std::move(taken->serial);
        stamp.deviceKey = DeviceKey(stamp.device, stamp.serial);
    } else if (const std::optional<FileTime> modified = files.modificationTime(path)) {
        stamp.known = true;
        // Cut to whole microseconds, which keeps the same precision as a moment taken from
        // metadata. If the file has no modification time either, the stamp is returned with known
        // left false.
        stamp.moment = std::chrono::floor<std::chrono::microseconds>(*modified);
        stamp.wallClock = dates.onLocalWallClock(*modified);
    }
    return stamp;
}

// A file that names no device (a sidecar, an edit without its metadata) belongs to the device
// of its shot's files.
void giveShotsTheirDevices(RenameState& state)
{
    const std::size_t count = state.OldPathList.size();
    if (count == 0)
        return;
    // Each entry gets a shot number in shotOf; whether names compare with case folded depends on
    // the folder's naming.
    const Shots shots = FindShots(state.OldPathList.names(), state.Naming.comparesFolded());
    std::vector<FileStamp*> held(count, nullptr);
    std::vector<const std::u16string*> shotDevice(shots.count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        const auto found = state.Stamps.find(state.OldPathList.name(i));
        if (found == state.Stamps.end())
            continue;
        // Pointers into the Stamps map stay valid, because nothing is inserted while this function
        // runs.
        held[i] = &found->second;
        const std::u16string own = DeviceKey(held[i]->device, held[i]->serial);
        // Resetting to the file's own key first drops a key it inherited on an earlier pass, so a
        // file that now names a device never keeps an old shot's key.
        held[i]->deviceKey = own;
    }
    // The first file in list order with a key gives its shot that key. Files with no held stamp
    // take no part.
    for (std::size_t i = 0; i < count; ++i) {
        if (held[i] != nullptr && !held[i]->deviceKey.empty() &&
            shotDevice[shots.shotOf[i]] == nullptr)
            shotDevice[shots.shotOf[i]] = &held[i]->deviceKey;
    }
    // For example, if IMG_1.jpg has the key "Cam" and its sidecar IMG_1.xmp names no device, the
    // sidecar also gets "Cam".
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string* device = shotDevice[shots.shotOf[i]];
        if (held[i] != nullptr && held[i]->deviceKey.empty() && device != nullptr)
            held[i]->deviceKey = *device;
    }
}

} // namespace

FileStamp ReadFileStamp(const std::u16string& path, FileSystem& files, PhotoDates& dates,
                        TimeTakenReader& reader)
{
    return stampOf(dates.timeTaken(path), path, files, dates, reader);
}

bool ReadHeldTimes(RenameState& state, FileSystem& files, PhotoDates& dates, Progress* progress)
{
    const std::size_t count = state.OldPathList.size();
    std::vector<std::size_t> missing;
    // Only files without a held stamp are read, so a repeated call skips those already done.
    for (std::size_t i = 0; i < count; ++i) {
        if (state.Stamps.find(state.OldPathList.name(i)) == state.Stamps.end())
            missing.push_back(i);
    }
    bool finished = true;
    if (!missing.empty()) {
        // Many at once: on a share, reading several files at a time saves most of the waiting.
        std::vector<std::u16string> paths;
        paths.reserve(missing.size());
        for (const std::size_t i : missing)
            paths.push_back(state.OldPathList[i]);
        ProgressGate gate(progress, LongWork::ReadDates, missing.size());
        std::vector<std::optional<TimeTaken>> times =
            dates.timesTaken(paths, [&gate, &finished](std::size_t done) {
                finished = gate.keepGoing(done);
                return finished;
            });
        // What was read before a stop is kept.
        TimeTakenReader reader(dates);
        for (std::size_t done = 0; done < times.size(); ++done) {
            const std::size_t i = missing[done];
            // Unwritten: the stamps' texts are written when a name asks for them.
            state.Stamps.insert_or_assign(
                std::u16string(state.OldPathList.name(i)),
                stampOf(std::move(times[done]), paths[done], files, dates, reader));
        }
        // When stopped, timesTaken returns only the times read so far. Only those are stored
        // above, and a shorter list also counts as unfinished.
        finished = finished && times.size() == missing.size();
    }
    // This runs even when nothing was missing or the read was stopped, so shot devices also cover
    // stamps held from before.
    giveShotsTheirDevices(state);
    return finished;
}

std::u16string DeviceKey(std::u16string_view device, std::u16string_view serial)
{
    // With no device name, a serial alone gives no key.
    if (device.empty())
        return {};
    std::u16string key(device);
    if (!serial.empty()) {
        // The unit separator (U+001F) joins the name and serial. For example, "Cam" with serial
        // "42" gives "Cam", U+001F, "42".
        key.push_back(u'\x1f');
        key.append(serial);
    }
    return key;
}

std::chrono::seconds CorrectionOf(const RenameState& state, const FileStamp& time)
{
    if (!time.taken || state.Corrections.empty())
        return std::chrono::seconds{0};
    // The key may be the one inherited from the file's shot, so a sidecar gets the same correction
    // as its camera file.
    const auto found = state.Corrections.find(time.deviceKey);
    return found == state.Corrections.end() ? std::chrono::seconds{0} : found->second;
}

Moment CorrectedMoment(const RenameState& state, const FileStamp& time)
{
    return time.moment + CorrectionOf(state, time);
}

} // namespace quorvane
