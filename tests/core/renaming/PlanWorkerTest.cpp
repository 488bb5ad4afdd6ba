#include "core/renaming/PlanWorker.h"

#include "core/renaming/NameRules.h"
#include "core/state/ListMoves.h"
#include "support/States.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stop_token>
#include <vector>

namespace quorvane {
namespace {

// Enough entries that a plan is still being worked out when the next start comes.
RenameState largeState(std::size_t count, const std::u16string& newName)
{
    RenameState state;
    state.FolderPath = u"f";
    for (std::size_t i = 0; i < count; ++i)
        state.CandidateList.push_back(u"IMG_" + std::u16string(1, u'a' + i % 26) +
                                      std::u16string(i / 26 % 7 + 1, u'x') + u"_" +
                                      std::u16string(1, u'0' + i % 10) + u".jpg");
    MoveAllToChosen(state);
    state.NewNameText = newName;
    DeferNamePreview(state);
    return state;
}

// The plans a worker delivered, waited for as they arrive.
class Deliveries {
public:
    PlanWorker::Delivery sink()
    {
        return [this](std::uint64_t ticket, RenamePlan plan) {
            const std::lock_guard lock(m_mutex);
            m_plans.emplace_back(ticket, std::move(plan));
            m_arrived.notify_all();
        };
    }
    // Waits for the plan of `ticket`; the limit only keeps a broken worker from hanging.
    bool waitFor(std::uint64_t ticket)
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::minutes(2), [&] {
            for (const auto& [delivered, plan] : m_plans)
                if (delivered == ticket)
                    return true;
            return false;
        });
    }
    std::vector<std::pair<std::uint64_t, RenamePlan>> plans()
    {
        const std::lock_guard lock(m_mutex);
        return m_plans;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::pair<std::uint64_t, RenamePlan>> m_plans;
};

TEST(PlanWorker, DeliversThePlanOfTheLatestStartAndEachPlanFitsItsOwnState)
{
    Deliveries deliveries;
    PlanWorker worker(deliveries.sink());
    RenameState state = largeState(20000, u"a");
    std::vector<RenamePlan> expected;
    std::uint64_t last = 0;
    // Keys typed faster than the plans are made: every start but the last may be dropped.
    for (const std::u16string text : {u"a", u"IMG_a", u"", u"x"}) {
        state.NewNameText = text;
        DeferNamePreview(state);
        expected.push_back(PlanRename(state));
        last = worker.start(PlanInputOf(state));
    }
    ASSERT_TRUE(deliveries.waitFor(last));
    // Idle once the last plan is out; the limit only keeps a broken worker from hanging.
    EXPECT_TRUE(worker.waitFor(std::chrono::minutes(2)));
    for (const auto& [ticket, plan] : deliveries.plans()) { // a copy, held for the loop
        ASSERT_GE(ticket, 1u);
        ASSERT_LE(ticket, expected.size());
        const RenamePlan& wanted = expected[ticket - 1];
        EXPECT_EQ(plan.verdicts, wanted.verdicts) << ticket;
        EXPECT_EQ(plan.refusal, wanted.refusal) << ticket;
    }
    const auto plans = deliveries.plans();
    const RenamePlan& final = plans.back().second;
    ASSERT_EQ(final.newNames.size(), state.ChosenList.size());
    EXPECT_EQ(final.newNames[0], u"x1.jpg");
    // The worker's copy shared the lists; the window's state is untouched by it.
    EXPECT_EQ(state.ChosenList[0], state.OldPathList.name(0));
}

TEST(PlanWorker, AfterAStopOnlyTheNextStartIsDelivered)
{
    Deliveries deliveries;
    PlanWorker worker(deliveries.sink());
    RenameState state = largeState(20000, u"trip");
    const std::uint64_t stopped = worker.start(PlanInputOf(state));
    worker.stop();
    EXPECT_TRUE(worker.waitFor(std::chrono::milliseconds(0))) << "nothing in hand";
    const std::size_t before = deliveries.plans().size();
    EXPECT_LE(before, 1u);
    const std::uint64_t next = worker.start(PlanInputOf(state));
    EXPECT_NE(next, stopped);
    ASSERT_TRUE(deliveries.waitFor(next));
    const auto plans = deliveries.plans();
    ASSERT_EQ(plans.size(), before + 1);
    EXPECT_EQ(plans.back().first, next);
    EXPECT_EQ(plans.back().second.verdicts, PlanRename(state).verdicts);
}

TEST(PlanRename, AskedToStopGivesNoPlan)
{
    const RenameState state = largeState(3000, u"trip");
    std::stop_source stop;
    EXPECT_TRUE(PlanRename(state, stop.get_token()).has_value());
    stop.request_stop();
    EXPECT_FALSE(PlanRename(state, stop.get_token()).has_value());
}

// The copy for the worker holds everything a plan reads, and nothing it does not.
TEST(PlanWorker, TheCopyForAPlanLeavesTheHeldTimesBehind)
{
    RenameState state = largeState(30, u"t");
    state.Stamps.emplace(u"IMG_a.jpg", FileStamp{});
    const RenameState input = PlanInputOf(state);
    EXPECT_TRUE(input.Stamps.empty());
    EXPECT_EQ(state.Stamps.size(), 1u);
    EXPECT_TRUE(input.ChosenList.sharesBlocksWith(state.ChosenList));
    EXPECT_EQ(PlanRename(input).verdicts, PlanRename(state).verdicts);
    EXPECT_EQ(input.NewNameText, state.NewNameText);
}

} // namespace
} // namespace quorvane
