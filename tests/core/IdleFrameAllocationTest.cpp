// Counts heap allocations made while idle frames run (the shared counter replaces operator new here).
#include "tests/common/CountingAllocator.h"

#include "Recorder.h"

#include "engine/core/Event.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class Busy : public Component {
public:
    Event<int> changed;
    int sum = 0;
    void OnChanged(int v) { sum += v; }
    void Awake() override {
        // Subscribing in Awake puts the growth of the listener list before the counted frames,
        // since the components are added before the scope opens.
        for (int i = 0; i < 10; ++i)
            changed.Add(this, &Busy::OnChanged);
    }
    void FixedUpdate() override { changed.Raise(1); }
    void Update() override { changed.Raise(2); }
};

Routine Ticker(int& ticks) {
    // One lap passes through four kinds of wait, so a resume path that allocates for one of them
    // would show in the count.
    for (;;) {
        ++ticks;
        co_await NextFrame{};
        co_await WaitForSeconds(0.0f);
        co_await WaitForFixedUpdate{};
        co_await WaitForEndOfFrame{};
    }
}

TEST(IdleFrame, MakesNoHeapAllocation) {
    World world;
    world.UseSteppedClock();
    int ticks = 0;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Busy");
        auto* busy = go->AddComponent<Busy>();
        busy->StartCoroutine(Ticker(ticks));
    }
    world.StepFrames(10); // warm-up: starts, list merges, vector capacities
    counting_allocator::Scope scope;
    world.StepFrames(120);
    EXPECT_EQ(scope.Stop(), 0);
    // Twenty coroutines add one tick each on their first lap, so more than 20 proves that at least
    // one came round again.
    EXPECT_GT(ticks, 20);
}

} // namespace
