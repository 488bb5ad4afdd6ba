// Any bytes give a date taken or none: no crash, no hang, no read outside them, never a date
// that no calendar shows, nor a zone that no place keeps; and a device's name and serial are
// whole UTF-16 text on one line, without blanks around it, and bounded however long the value.
#include "gui/libexif/DateTaken.h"

#include <cstdint>
#include <cstdlib>

namespace {

// At most 64 characters of up to two code units each: a make and a model with a blank between.
bool isDeviceText(const std::u16string& text, std::size_t parts)
{
    if (text.size() > parts * 2 * 64 + (parts - 1))
        return false;
    if (!text.empty() && (text.front() == u' ' || text.back() == u' '))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x20 || unit == 0x7F || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace std::chrono;
    quorvane::MemoryByteSource source(std::span(data, size));
    const auto read = quorvane::ReadDateTaken(source);
    if (!read)
        return 0;
    year_month_day day;
    if (const auto* reading = std::get_if<quorvane::WallClockReading>(&read->date)) {
        day = year_month_day{floor<days>(reading->wallClock)};
        if (reading->zone && (*reading->zone < -12h || *reading->zone > 14h))
            std::abort();
    } else {
        day = year_month_day{floor<days>(std::get<sys_seconds>(read->date))};
    }
    if (!day.ok() || day.year() < year{1} || day.year() > year{9999})
        std::abort();
    if (!isDeviceText(read->device.name, 2) || !isDeviceText(read->device.serial, 1))
        std::abort();
    return 0;
}
