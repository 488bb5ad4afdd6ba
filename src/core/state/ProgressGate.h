#pragma once

#include "core/ports/Progress.h"

#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>

namespace quorvane {

// Stands between a loop and its Progress: asks it after 256 entries or about 50 ms, whichever
// comes first, and otherwise costs the loop one comparison an entry. The port's clock is read
// only every few entries; how few follows the loop's pace, so that slow entries are watched
// closely.
// Begins the work on the port when made and ends it when destroyed; without a port it does
// nothing.
class ProgressGate {
public:
    static constexpr std::size_t entriesBetweenAsks = 256;
    static constexpr std::chrono::milliseconds timeBetweenAsks{50};

    ProgressGate(Progress* progress, LongWork work, std::optional<std::size_t> total);
    ~ProgressGate();
    ProgressGate(const ProgressGate&) = delete;
    ProgressGate& operator=(const ProgressGate&) = delete;

    // After `done` entries: false once the port has said stop.
    bool keepGoing(std::size_t done) { return done < m_nextLook || look(done); }

private:
    bool look(std::size_t done);

    Progress* m_progress;
    const Clock* m_clock = nullptr;
    std::size_t m_nextLook = std::numeric_limits<std::size_t>::max();
    std::size_t m_stride = 1;
    bool m_stopped = false;
    std::size_t m_lastAsked = 0;
    Clock::TimePoint m_lastAskedAt;
    Clock::TimePoint m_lastLookAt;
};

} // namespace quorvane
