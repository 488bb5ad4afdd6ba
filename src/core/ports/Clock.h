#pragma once

#include <chrono>

namespace quorvane {

// The time that paces long work: when to ask whether to go on, when to show how far it has
// come. The program reads the steady clock; a test moves a clock of its own.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

// The steady clock, shared.
inline const Clock& SteadyClock()
{
    struct Steady final : Clock {
        TimePoint now() const override { return std::chrono::steady_clock::now(); }
    };
    static const Steady clock;
    return clock;
}

} // namespace quorvane
