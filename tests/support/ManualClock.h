#pragma once

#include "core/ports/Clock.h"

namespace quorvane {

// A clock that stands still until the test moves it, so that what long work does at 50 or
// 500 ms follows from the work alone, however busy the machine.
class ManualClock final : public Clock {
public:
    TimePoint now() const override { return m_now; }
    void advance(std::chrono::steady_clock::duration by) { m_now += by; }

private:
    TimePoint m_now{};
};

} // namespace quorvane
