/*
 * Drives the scheduler with a manual clock, so that tasks fall due when a test advances the time,
 * and checks how an event keeps its subscribers. The scheduler tests post work, move the clock and
 * call WaitIdle before they read what the worker thread wrote. The event test needs neither thread
 * nor clock.
 */
#include "sdk/common/ManualSdkClock.h"
#include "sdk/common/Scheduler.h"
#include "sdk/common/SdkEvent.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

TEST(Scheduler, RunsByDueTimeThenPostingOrderOnItsOwnThread) {
    auto clock = std::make_shared<sdk::ManualSdkClock>();
    sdk::Scheduler scheduler("test", clock);
    std::mutex mutex;
    std::string order;
    bool offCaller = true;
    auto task = [&](char c) {
        return [&, c] {
            std::lock_guard lock(mutex);
            order += c;
            offCaller = offCaller && scheduler.IsSchedulerThread();
        };
    };
    // Posted out of due order on purpose: c is due at 20, a and b tie at 10 and keep their posting
    // order.
    scheduler.PostAfter(20, task('c'));
    scheduler.PostAfter(10, task('a'));
    scheduler.PostAfter(10, task('b'));
    // A negative delay counts as due now, so 0 runs before the clock has moved at all.
    scheduler.PostAfter(-5, task('0'));
    ASSERT_TRUE(scheduler.WaitIdle());
    clock->Advance(15);
    ASSERT_TRUE(scheduler.WaitIdle());
    {
        // The inner scope gives the mutex back before the next tasks run; holding it longer would
        // block them and WaitIdle with them.
        std::lock_guard lock(mutex);
        EXPECT_EQ(order, "0ab");
    }
    // A task's own posts count from when it was due (15), not from the clock (20): d runs before c.
    // WaitIdle waits for the posted task too.
    scheduler.Post([&] { scheduler.Post(task('d')); });
    clock->Advance(5);
    ASSERT_TRUE(scheduler.WaitIdle());
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, "0abdc");
    EXPECT_TRUE(offCaller);
}

TEST(Scheduler, ShutdownDropsWhatIsPendingAndJoins) {
    auto clock = std::make_shared<sdk::ManualSdkClock>();
    bool ran = false;
    {
        sdk::Scheduler scheduler("test", clock);
        scheduler.PostAfter(10, [&] { ran = true; });
        EXPECT_EQ(scheduler.PendingCount(), 1u);
        scheduler.Shutdown();
        // A post after Shutdown is dropped without an error: the pending count stays 0.
        scheduler.Post([&] { ran = true; });
        EXPECT_EQ(scheduler.PendingCount(), 0u);
    }
    clock->Advance(100); // the scheduler left the clock's listeners
    EXPECT_FALSE(ran);
}

TEST(SdkEvent, HandlersRunInOrderAndMayUnsubscribeDuringARaise) {
    sdk::SdkEvent<int> event;
    std::vector<std::string> calls;
    // Declared before the handler, which captures it by reference and reads the real token when it
    // runs, after Subscribe has returned.
    sdk::SdkEvent<int>::Token first = 0;
    first = event.Subscribe([&](const int& v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(first);
    });
    event.Subscribe([&](const int& v) { calls.push_back("second " + std::to_string(v)); });
    // An empty handler is not stored: it gets token 0 and is missing from the subscriber count at
    // the end.
    EXPECT_EQ(event.Subscribe({}), 0u);
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

} // namespace
