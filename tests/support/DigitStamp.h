/*
 * Formats a file stamp's wall-clock time as zero-padded year, month, day, an underscore, then
 * hour, minute and second, through snprintf into ASCII that is widened unit by unit to UTF-16.
 */
#pragma once

#include "core/state/RenameState.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace quorvane {

// "yyyyMMdd_HHmmss", as the window writes the default time format, without Qt.
inline std::u16string DigitStamp(const FileStamp& time)
{
    using namespace std::chrono;
    const auto day = floor<days>(time.wallClock);
    const year_month_day date{day};
    // The time since the floored day lies in [0, 24h), so the hour, minute and second fields are
    // never negative.
    const hh_mm_ss clock{floor<seconds>(time.wallClock - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02u_%02d%02d%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return std::u16string(text, text + std::strlen(text));
}

} // namespace quorvane
