/*
 * Pins down the rules of the event type: call order, removal, changes made during a raise, and
 * subscribers that are destroyed. Handlers append numbers to a shared log, so one vector
 * comparison checks both who ran and in what order.
 */
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Logs id * 100 + value, so listener 2 receiving 5 leaves 205.
struct Listener {
    std::vector<int>* log = nullptr;
    int id = 0;
    Event<int>* source = nullptr;
    void OnValue(int v) { log->push_back(id * 100 + v); }
    void RemoveSelf(int v) {
        log->push_back(id * 100 + v);
        source->Remove(this, &Listener::RemoveSelf);
    }
};

TEST(Event, RunsInSubscriptionOrderAndRemovesByIdentityTheLastMatch) {
    Event<int> e;
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2};
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Raise(5);
    EXPECT_EQ(log, (std::vector<int>{105, 205, 105}));
    log.clear();
    // The list is a, b, a. Dropping the last match leaves a, b and logs 106, 206; dropping the
    // first would log 206, 106.
    e.Remove(&a, &Listener::OnValue);
    e.Remove(&b, &Listener::RemoveSelf); // not subscribed that way: no effect
    e.Raise(6);
    EXPECT_EQ(log, (std::vector<int>{106, 206}));
}

TEST(Event, ClearDropsEveryHandler) {
    Event<int> e;
    int calls = 0;
    for (int i = 0; i < 3; ++i)
        e.Add([&calls](int) { ++calls; });
    e.Clear();
    e.Raise(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(Event, HandlerRemovingItselfOrOthersMidRaiseTakesEffectFromTheNextRaise) {
    Event<int> e;
    std::vector<int> log;
    Listener self{&log, 1, &e}, other{&log, 2};
    e.Add(&self, &Listener::RemoveSelf);
    // Subscribed between the other two, so it removes a handler whose turn in this raise is still
    // to come.
    auto removeOther = e.Add([&](int) { e.Remove(&other, &Listener::OnValue); });
    e.Add(&other, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<int>{101, 201})); // both still ran in the raise that removed them
    log.clear();
    e.Raise(2);
    EXPECT_TRUE(log.empty());
    e.Remove(removeOther);
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(Event, HandlersAddedMidRaiseWaitAndReentrantRaisesSeeTheLiveList) {
    Event<int> e;
    std::vector<int> log;
    int depth = 0;
    e.Add([&](int v) {
        log.push_back(v);
        // Only the first call adds and raises, which stops the recursion. The nested raise logs 2
        // and 1002; the outer one does not reach the new handler, so 1001 is absent.
        if (depth++ == 0) {
            e.Add([&](int w) { log.push_back(1000 + w); });
            e.Raise(v + 1); // nested raise includes the new handler
        }
    });
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1002}));
}

class Sub : public Component {
public:
    int calls = 0;
    void Hit(int) { ++calls; }
};

TEST(Event, DestroyedSubscriberIsSkippedAndPruned) {
    World world;
    Event<int> e;
    GameObject* go = GameObject::Create("Sub");
    auto* sub = go->AddComponent<Sub>();
    e.Add(sub, &Sub::Hit);
    int lambdaCalls = 0;
    // Passing the component ties the lambda's life to it, although the lambda itself never touches
    // it.
    e.Add([&](int) { ++lambdaCalls; }, sub);
    e.Raise(0);
    EXPECT_EQ(sub->calls, 1);
    Destroy(go);
    e.Raise(0); // memory still alive until the end of the step: must not be called anyway
    EXPECT_EQ(sub->calls, 1);
    EXPECT_EQ(lambdaCalls, 1);
    // The raise after the destruction also dropped both dead entries.
    EXPECT_EQ(e.HandlerCount(), 0u);
}

struct StaticHost {
    static inline Event<bool> Changed;
};

TEST(Event, StaticEventsBehaveTheSame) {
    std::vector<bool> seen;
    auto id = StaticHost::Changed.Add([&](bool v) { seen.push_back(v); });
    StaticHost::Changed.Raise(true);
    // The event is static and outlives this test, while the handler refers to a local vector, so
    // it must be removed before the test returns.
    StaticHost::Changed.Remove(id);
    StaticHost::Changed.Raise(false);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
}

} // namespace
