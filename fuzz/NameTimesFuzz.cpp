// Any name gives a time or none, never an impossible date: read as the name on a POSIX disk
// (UTF-8, stray bytes kept) and as raw UTF-16 units.
#include "core/filesystem/NativeText.h"
#include "core/state/TimeInName.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace std::chrono;

constexpr int latestYear = 2027;

void check(std::u16string_view name)
{
    const std::optional<quorvane::NameTime> time = quorvane::TimeInName(name, latestYear);
    if (!time)
        return;
    const auto day = floor<days>(time->wallClock);
    const year_month_day date{day};
    if (!date.ok() || int(date.year()) < 1990 || int(date.year()) > latestYear)
        std::abort();
    const auto sinceMidnight = time->wallClock - day;
    if (sinceMidnight < microseconds{0} || sinceMidnight >= hours{24})
        std::abort();
    if (time->order > 9999)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(
        quorvane::TextFromNativeBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    check(units);
    return 0;
}
