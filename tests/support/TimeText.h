/*
 * Writes a chrono time as year-month-day hours:minutes:seconds.microseconds, with no zero padding,
 * so failure messages read the same for any clock.
 */
#pragma once

#include <chrono>
#include <sstream>
#include <string>

namespace quorvane {

// A time as a test's failure shows it: "2024-5-1 12:34:56.789000", whatever its clock.
template <typename Time> std::string TimeText(Time time)
{
    using namespace std::chrono;
    const auto day = floor<days>(time);
    const year_month_day calendar{local_days{day.time_since_epoch()}};
    // floor keeps times before the epoch on the right day; 12:34:56.789 since midnight prints its
    // subseconds as 789000.
    const hh_mm_ss clock{floor<microseconds>(time - day)};
    std::ostringstream out;
    out << int(calendar.year()) << '-' << unsigned(calendar.month()) << '-'
        << unsigned(calendar.day()) << ' ' << clock.hours().count() << ':'
        << clock.minutes().count() << ':' << clock.seconds().count() << '.'
        << clock.subseconds().count();
    return out.str();
}

} // namespace quorvane
