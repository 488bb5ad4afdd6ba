/*
 * Checks ProgressGate, which a long loop calls with its running count through keepGoing. The gate
 * begins the work once on its port with the kind and total, and asks the port once 256 entries or
 * about 50 ms have passed. It ends the work once when destroyed, and after a stop it answers false
 * without asking again. RecordingProgress logs the begin, the asks and the end, and ManualClock
 * supplies the time.
 */
#include "core/state/ProgressGate.h"

#include "support/ManualClock.h"
#include "support/RecordingProgress.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// However fast the entries, the port hears of them at least every 256 entries, with counts
// that only rise, and nothing is owed at the end.
TEST(ProgressGate, AsksAtLeastEvery256EntriesWithRisingCounts)
{
    for (const std::size_t total : {0u, 1u, 255u, 256u, 257u, 1000u, 5000u}) {
        SCOPED_TRACE(total);
        RecordingProgress progress;
        {
            // The inner scope destroys the gate before the checks below, which is when the end is
            // reported: 0 inside the scope, 1 after it.
            ProgressGate gate(&progress, LongWork::Rename, total);
            for (std::size_t done = 1; done <= total; ++done)
                ASSERT_TRUE(gate.keepGoing(done));
            EXPECT_EQ(progress.ended, 0u);
        }
        ASSERT_EQ(progress.begun.size(), 1u);
        EXPECT_EQ(progress.begun[0].first, LongWork::Rename);
        EXPECT_EQ(progress.begun[0].second, total);
        EXPECT_EQ(progress.ended, 1u);
        // Asks must strictly rise and be at most entriesBetweenAsks apart, leaving fewer than that
        // many entries unasked at the end.
        std::size_t previous = 0;
        for (const std::size_t done : progress.asked) {
            EXPECT_GT(done, previous);
            EXPECT_LE(done - previous, ProgressGate::entriesBetweenAsks);
            previous = done;
        }
        EXPECT_LE(previous, total);
        EXPECT_LT(total - previous, ProgressGate::entriesBetweenAsks);
    }
}

// Entries that take time are asked about every 50 ms; entries that take none, every 256.
TEST(ProgressGate, AsksByTimeWhenEntriesAreSlowAndByCountWhenFast)
{
    using std::chrono::milliseconds;
    struct Case {
        std::chrono::microseconds perEntry;
        std::size_t total;
        std::vector<std::size_t> asked;
    };
    // At 20 ms per entry the third entry reaches 60 ms, past 50, so asks fall at 3, 6 and 9. At 0
    // ms only the count triggers, at 256 and 512, and 600 is never asked about.
    const Case cases[] = {
        {milliseconds(0), 600, {256, 512}},
        {milliseconds(1), 200, {50, 100, 150, 200}},
        {milliseconds(20), 10, {3, 6, 9}},
        {milliseconds(60), 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perEntry.count());
        ManualClock clock;
        RecordingProgress progress;
        // The gate reads time through the port's pace, here the manual clock advanced once per
        // entry.
        progress.pace = &clock;
        ProgressGate gate(&progress, LongWork::Rename, c.total);
        for (std::size_t done = 1; done <= c.total; ++done) {
            clock.advance(c.perEntry);
            ASSERT_TRUE(gate.keepGoing(done));
        }
        EXPECT_EQ(progress.asked, c.asked);
    }
}

TEST(ProgressGate, AStopIsFinalAndAskedOnce)
{
    RecordingProgress progress;
    // The port answers stop at its first ask, so the loop ends there, within 256 entries. Later
    // calls return false without a second ask.
    progress.stopAt = 1;
    ProgressGate gate(&progress, LongWork::FolderRead, std::nullopt);
    std::size_t done = 0;
    while (gate.keepGoing(++done))
        ASSERT_LE(done, ProgressGate::entriesBetweenAsks);
    EXPECT_EQ(progress.asked, std::vector<std::size_t>{done});
    EXPECT_FALSE(gate.keepGoing(done + 1));
    EXPECT_FALSE(gate.keepGoing(done + 1000));
    EXPECT_EQ(progress.asked.size(), 1u);
    // FolderRead begins with no known total.
    EXPECT_EQ(progress.begun.at(0).second, std::nullopt);
}

TEST(ProgressGate, WithoutAPortGoesOnForever)
{
    // With no port there is nothing to ask, so every call returns true.
    ProgressGate gate(nullptr, LongWork::Undo, 10);
    for (std::size_t done = 1; done <= 100000; ++done)
        ASSERT_TRUE(gate.keepGoing(done));
}

} // namespace
} // namespace quorvane
