/*
 * Checks a queue that takes actions from several threads and runs them on the thread that calls
 * Drain. Drain runs them in the order posted, goes on until none are left, and returns how many it
 * ran.
 */
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueue, RunsInPostOrderAndActionsPostedDuringTheDrainRunInTheSameDrain) {
    engine::MainThreadQueue queue;
    std::vector<int> order;
    queue.Post([&] {
        order.push_back(1);
        queue.Post([&] {
            order.push_back(3);
            queue.Post([&] { order.push_back(4); });
        });
    });
    queue.Post([&] { order.push_back(2); });
    queue.Post({}); // ignored, not a crash at drain time
    // The nested posts have not happened yet and the empty action was dropped.
    EXPECT_EQ(queue.Size(), 2u);

    EXPECT_EQ(queue.Drain(), 4u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(queue.Drain(), 0u);
}

// A producer that posts while an action runs must not wait for the action: the lock is not held then.
TEST(MainThreadQueue, LockIsReleasedWhileAnActionRuns) {
    engine::MainThreadQueue queue;
    bool producerFinished = false;
    bool lateRan = false;
    queue.Post([&] {
        // The post has to come from another thread, since a recursive lock would let this one
        // through even while held.
        auto posted = std::async(std::launch::async, [&] { queue.Post([&] { lateRan = true; }); });
        producerFinished = posted.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    });
    queue.Drain();
    EXPECT_TRUE(producerFinished);
    EXPECT_TRUE(lateRan);
}

TEST(MainThreadQueue, ManyProducersLoseNothingAndKeepEachProducersOrder) {
    constexpr int producers = 8;
    constexpr int perProducer = 5000;
    engine::MainThreadQueue queue;
    // These need no lock, because only the draining thread runs the actions. Starting at -1 lets
    // each producer's first value, 0, pass the order check.
    std::vector<int> lastSeen(producers, -1);
    int total = 0;
    bool inOrder = true;
    std::atomic<int> done{0};

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i)
                queue.Post([&, p, i] {
                    inOrder = inOrder && lastSeen[p] == i - 1;
                    lastSeen[p] = i;
                    ++total;
                });
            done.fetch_add(1);
        });
    while (done.load() < producers)
        queue.Drain();
    for (std::thread& t : threads)
        t.join();
    // Producers may have posted their last actions after the loop's final Drain, so this one
    // collects the rest.
    queue.Drain();

    EXPECT_EQ(total, producers * perProducer);
    EXPECT_TRUE(inOrder);
}

} // namespace
