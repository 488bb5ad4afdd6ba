/*
 * Summarizes held times by device and sets, parses and writes each device's clock correction.
 * SummarizeDevices folds each position's held stamp into one DeviceSummary per deviceKey, then
 * sorts the summaries. AlignDevices derives a correction from two chosen files taken on different
 * devices that are meant to share a moment, and stores it in state.Corrections, which CorrectionOf
 * reads. ParseCorrection and CorrectionText convert between seconds and the signed
 * hours:minutes:seconds text.
 */
#include "core/state/DeviceClocks.h"

#include "core/state/HeldTimes.h"

#include <algorithm>
#include <map>

namespace quorvane {

namespace {

const FileStamp* heldAt(const RenameState& state, std::size_t position)
{
    // A position past the old path list has no time.
    if (position >= state.OldPathList.size())
        return nullptr;
    const auto held = state.Stamps.find(state.OldPathList.name(position));
    return held == state.Stamps.end() ? nullptr : &held->second;
}

} // namespace

std::vector<DeviceSummary> SummarizeDevices(const RenameState& state)
{
    std::map<std::u16string, DeviceSummary> devices;
    for (std::size_t i = 0; i < state.OldPathList.size(); ++i) {
        const FileStamp* time = heldAt(state, i);
        if (time == nullptr)
            continue;
        DeviceSummary& device = devices[time->deviceKey];
        device.key = time->deviceKey;
        ++device.files;
        // A sidecar counts for its shot's device but names none itself.
        if (device.device.empty() && !time->device.empty()) {
            device.device = time->device;
            device.serial = time->serial;
        }
        // Only times taken whose own device matches the key set the range, so sidecars counted for
        // a shot's device do not stretch it.
        if (time->taken && time->deviceKey == DeviceKey(time->device, time->serial)) {
            if (!device.earliest || time->wallClock < *device.earliest)
                device.earliest = time->wallClock;
            if (!device.latest || time->wallClock > *device.latest)
                device.latest = time->wallClock;
        }
    }
    std::map<std::u16string, std::size_t> named;
    for (const auto& [key, device] : devices)
        ++named[device.device];
    std::vector<DeviceSummary> listed;
    for (auto& [key, device] : devices) {
        // The serial is kept only when two or more keys share a device name, as it then tells them
        // apart.
        if (named[device.device] < 2)
            device.serial.clear();
        const auto correction = state.Corrections.find(key);
        if (correction != state.Corrections.end())
            device.correction = correction->second;
        listed.push_back(std::move(device));
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const DeviceSummary& a, const DeviceSummary& b) {
                         // An empty key goes last, then devices with no earliest time; stable
                         // sorting keeps key order on ties.
                         if (a.key.empty() != b.key.empty())
                             return b.key.empty();
                         if (a.earliest.has_value() != b.earliest.has_value())
                             return a.earliest.has_value();
                         return a.earliest < b.earliest;
                     });
    return listed;
}

std::optional<std::u16string> DeviceAt(const RenameState& state, std::size_t position)
{
    const FileStamp* time = heldAt(state, position);
    // Only a time taken has a device clock that a correction applies to.
    if (time == nullptr || !time->taken)
        return std::nullopt;
    return time->deviceKey;
}

std::optional<Alignment> AlignDevices(RenameState& state, std::size_t reference, std::size_t other)
{
    const FileStamp* fixed = heldAt(state, reference);
    const FileStamp* moved = heldAt(state, other);
    if (fixed == nullptr || moved == nullptr || !fixed->taken || !moved->taken ||
        fixed->deviceKey == moved->deviceKey)
        return std::nullopt;
    // Whole seconds, as people write a correction.
    const auto gap = std::chrono::round<std::chrono::seconds>(CorrectedMoment(state, *fixed) -
                                                              CorrectedMoment(state, *moved));
    const std::chrono::seconds correction = CorrectionOf(state, *moved) + gap;
    // Beyond the largest allowed correction nothing is changed.
    if (correction > LargestCorrection || correction < -LargestCorrection)
        return std::nullopt;
    Alignment alignment{moved->deviceKey, correction};
    // A zero correction removes the device's entry instead of storing zero.
    if (correction == std::chrono::seconds{0})
        state.Corrections.erase(alignment.key);
    else
        state.Corrections[alignment.key] = correction;
    return alignment;
}

std::optional<std::chrono::seconds> ParseCorrection(std::u16string_view text)
{
    const auto trimmed = [](std::u16string_view view) {
        while (!view.empty() && view.front() == u' ')
            view.remove_prefix(1);
        while (!view.empty() && view.back() == u' ')
            view.remove_suffix(1);
        return view;
    };
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    // Hours, minutes and seconds; the first may have one or two digits, the others two.
    long fields[3] = {0, 0, 0};
    std::size_t field = 0;
    std::size_t digits = 0;
    for (const char16_t unit : text) {
        if (unit == u':') {
            // A colon is refused after an empty field, after a minutes field without two digits,
            // or as a third colon.
            if (digits == 0 || (field > 0 && digits != 2) || ++field > 2)
                return std::nullopt;
            digits = 0;
        } else if (unit >= u'0' && unit <= u'9' && digits < 2) {
            fields[field] = fields[field] * 10 + (unit - u'0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    // Exactly three fields are needed: " -1:30:00 " gives 5400 s, returned as -5400 s.
    if (field != 2 || digits != 2 || fields[1] > 59 || fields[2] > 59)
        return std::nullopt;
    const std::chrono::seconds magnitude = std::chrono::hours{fields[0]} +
                                           std::chrono::minutes{fields[1]} +
                                           std::chrono::seconds{fields[2]};
    // Two-digit hours can still exceed the largest correction.
    if (magnitude > LargestCorrection)
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

std::u16string CorrectionText(std::chrono::seconds correction)
{
    const bool negative = correction < std::chrono::seconds{0};
    const long total = static_cast<long>(negative ? -correction.count() : correction.count());
    const long hours = total / 3600;
    const long minutes = total / 60 % 60;
    const long seconds = total % 60;
    // Example: -5400 s writes "-1:30:00": hours in as many digits as needed, minutes and seconds
    // in two.
    std::u16string text(1, negative ? u'-' : u'+');
    for (const char c : std::to_string(hours))
        text.push_back(static_cast<char16_t>(c));
    for (const long part : {minutes, seconds}) {
        text.push_back(u':');
        text.push_back(static_cast<char16_t>(u'0' + part / 10));
        text.push_back(static_cast<char16_t>(u'0' + part % 10));
    }
    return text;
}

} // namespace quorvane
