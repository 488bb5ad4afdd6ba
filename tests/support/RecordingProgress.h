#pragma once

#include "core/ports/Progress.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quorvane {

// A progress port that records what it is told and says stop by count, never by the clock.
// Free of any test framework, so GoogleTest and Qt Test suites both use it.
class RecordingProgress final : public Progress {
public:
    // Says stop at the first ask at or past this many entries.
    std::optional<std::size_t> stopAt;
    // Called at end(), to see what had happened by then.
    std::function<void()> onEnd;
    // The clock the work is paced by; the steady one when not set.
    const Clock* pace = nullptr;

    std::vector<std::pair<LongWork, std::optional<std::size_t>>> begun;
    std::vector<std::size_t> asked;
    std::size_t ended = 0;

    void begin(LongWork work, std::optional<std::size_t> total) override
    {
        begun.emplace_back(work, total);
    }

    bool keepGoing(std::size_t done) override
    {
        asked.push_back(done);
        return !(stopAt && done >= *stopAt);
    }

    void end() override
    {
        ++ended;
        if (onEnd)
            onEnd();
    }

    const Clock& clock() const override { return pace != nullptr ? *pace : SteadyClock(); }
};

} // namespace quorvane
