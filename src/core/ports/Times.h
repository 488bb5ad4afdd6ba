#pragma once

#include <chrono>

namespace quorvane {

// A moment in time, as the file system stamps files.
using FileTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// A time as a wall clock shows it, with no zone: cameras write the time they were taken so.
using WallClockTime = std::chrono::local_time<std::chrono::microseconds>;

} // namespace quorvane
