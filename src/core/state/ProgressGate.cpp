#include "core/state/ProgressGate.h"

#include <algorithm>

namespace quorvane {

namespace {

// The clock is looked at about once in this span: often enough to keep the 50 ms, rarely
// enough to cost nothing when entries take microseconds.
constexpr std::chrono::microseconds shortestLookGap{1000};
constexpr std::chrono::microseconds longestLookGap{10000};

} // namespace

ProgressGate::ProgressGate(Progress* progress, LongWork work, std::optional<std::size_t> total)
    : m_progress(progress)
{
    if (m_progress == nullptr)
        return;
    m_clock = &m_progress->clock();
    m_progress->begin(work, total);
    m_lastAskedAt = m_lastLookAt = m_clock->now();
    m_nextLook = 1;
}

ProgressGate::~ProgressGate()
{
    if (m_progress != nullptr)
        m_progress->end();
}

bool ProgressGate::look(std::size_t done)
{
    if (m_stopped)
        return false;
    const Clock::TimePoint now = m_clock->now();
    const auto sinceLook = now - m_lastLookAt;
    m_lastLookAt = now;
    if (sinceLook < shortestLookGap)
        m_stride = std::min(m_stride * 2, entriesBetweenAsks);
    else if (sinceLook > longestLookGap)
        m_stride = std::max<std::size_t>(m_stride / 2, 1);
    if (done - m_lastAsked >= entriesBetweenAsks || now - m_lastAskedAt >= timeBetweenAsks) {
        m_lastAsked = done;
        m_lastAskedAt = now;
        if (!m_progress->keepGoing(done)) {
            m_stopped = true;
            m_nextLook = 0; // every later call says stop too
            return false;
        }
        // The port may have taken its time (a repaint): that is not the loop's pace.
        m_lastLookAt = m_clock->now();
    }
    m_nextLook = std::min(done + m_stride, m_lastAsked + entriesBetweenAsks);
    return true;
}

} // namespace quorvane
