#pragma once

#include "core/renaming/RenamePlan.h"
#include "core/state/RenameState.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

namespace quorvane {

// The parts of the state that a plan reads, as a copy for another thread: the lists share their
// blocks with the state's, and the held times (which no plan reads) stay behind. The state is
// left as it was.
RenameState PlanInputOf(RenameState& state);

// Works out plans on a thread of its own, one at a time. A new start replaces the work in hand,
// which stops within a thousand entries; each plan finished goes to `deliver`, on the worker's
// thread, with the ticket of the start it answers.
class PlanWorker {
public:
    using Delivery = std::function<void(std::uint64_t ticket, RenamePlan plan)>;

    explicit PlanWorker(Delivery deliver);
    ~PlanWorker();
    PlanWorker(const PlanWorker&) = delete;
    PlanWorker& operator=(const PlanWorker&) = delete;

    // Plans `state`, the worker's own copy (PlanInputOf); returns the plan's ticket.
    std::uint64_t start(RenameState state);
    // Drops the work in hand and waits until the worker has let go of its copy: no plan is
    // delivered after this returns until the next start.
    void stop();
    // Waits until the work in hand is delivered, at most `longest`; false if it is not yet.
    bool waitFor(std::chrono::milliseconds longest);

private:
    void work(std::stop_token quit);

    Delivery m_deliver;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::optional<std::pair<std::uint64_t, RenameState>> m_next;
    std::stop_source m_current;
    bool m_working = false;
    std::uint64_t m_tickets = 0;
    std::jthread m_thread; // last: it starts once the rest is ready, and stops first
};

} // namespace quorvane
