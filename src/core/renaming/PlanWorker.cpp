/*
 * Plans renames on a thread of its own, one at a time, from copies that PlanInputOf makes without
 * the held stamps. start queues the latest state under m_mutex and stops the run in hand. work
 * takes the queued state, plans it outside the lock, delivers only runs that were not stopped, and
 * clears m_working, on which stop and waitFor wait.
 */
#include "core/renaming/PlanWorker.h"

namespace quorvane {

RenameState PlanInputOf(RenameState& state)
{
    decltype(state.Stamps) stamps;
    // The stamps are swapped out around the copy, so the copy gets none and the state gets them
    // back.
    stamps.swap(state.Stamps);
    RenameState copy = state;
    stamps.swap(state.Stamps);
    return copy;
}

PlanWorker::PlanWorker(Delivery deliver)
    : m_deliver(std::move(deliver)), m_thread([this](std::stop_token quit) { work(quit); })
{
}

PlanWorker::~PlanWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        // Under the lock, because work replaces m_current.
        m_current.request_stop();
    }
    m_thread.request_stop();
    m_thread.join();
}

std::uint64_t PlanWorker::start(RenameState state)
{
    const std::lock_guard lock(m_mutex);
    m_current.request_stop();
    m_next.emplace(++m_tickets, std::move(state));
    m_changed.notify_all();
    return m_tickets;
}

void PlanWorker::stop()
{
    // Declared before the lock, so the dropped state is destroyed after the lock is released.
    std::optional<std::pair<std::uint64_t, RenameState>> dropped;
    std::unique_lock lock(m_mutex);
    dropped.swap(m_next);
    m_current.request_stop();
    m_changed.wait(lock, [this] { return !m_working; });
    // `dropped` lets go of its copy after the lock, as the worker does.
}

bool PlanWorker::waitFor(std::chrono::milliseconds longest)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, longest, [this] { return !m_working && !m_next; });
}

void PlanWorker::work(std::stop_token quit)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_changed.wait(lock, quit, [this] { return m_next.has_value(); }))
            return;
        auto [ticket, state] = std::move(*m_next);
        m_next.reset();
        // Each run gets its own stop source, so a stop meant for an earlier run cannot reach this
        // one.
        m_current = std::stop_source();
        const std::stop_token stop = m_current.get_token();
        m_working = true;
        lock.unlock();
        std::optional<RenamePlan> plan = PlanRename(state, stop);
        if (plan && !stop.stop_requested())
            m_deliver(ticket, std::move(*plan));
        plan.reset();
        state = RenameState(); // lets go of the shared lists before the window may change them
        lock.lock();
        m_working = false;
        m_changed.notify_all();
    }
}

} // namespace quorvane
