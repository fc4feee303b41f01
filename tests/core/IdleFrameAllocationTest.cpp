// Counts heap allocations made while idle frames run. Replaces the global operator new for this test binary.
// The replacement pairs malloc with free on purpose; GCC cannot see through it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "Recorder.h"

#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
} // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

class Busy : public Component {
public:
    Event<int> changed;
    int sum = 0;
    void OnChanged(int v) { sum += v; }
    void Awake() override {
        for (int i = 0; i < 10; ++i)
            changed.Add(this, &Busy::OnChanged);
    }
    void FixedUpdate() override { changed.Raise(1); }
    void Update() override { changed.Raise(2); }
};

Routine Ticker(int& ticks) {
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
    g_allocations = 0;
    g_counting = true;
    world.StepFrames(120);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(ticks, 20);
}

} // namespace
