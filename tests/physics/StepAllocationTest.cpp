// Counts heap allocations, ours and Bullet's, while a busy scene steps. Replaces the global operator new for
// this test program only. The replacement pairs malloc with free on purpose; GCC cannot see through it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};

void Count() {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void* BulletAlloc(size_t size) {
    Count();
    return std::malloc(size ? size : 1);
}
void BulletFree(void* p) { std::free(p); }
} // namespace

void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

using StepAllocation = PhysicsTest;

// Probes the ground every physics step the way the game's ground checks do.
class GroundProbe : public Component {
public:
    std::array<Collider*, 16> hits{};
    int grounded = 0;
    void FixedUpdate() override {
        const Vector3 at = transform().position();
        const int count = Physics::OverlapSphereNonAlloc(at + Vector3(0, -0.5f, 0), 0.5f, hits, Physics::AllLayers,
                                                         QueryTriggerInteraction::Ignore);
        RaycastHit hit;
        if (count > 0 && Physics::Raycast(at, Vector3::Down(), hit, 2.0f) &&
            Physics::SphereCast(at + Vector3(0, 1, 0), 0.2f, Vector3::Down(), hit, 3.0f))
            ++grounded;
    }
};

TEST_F(StepAllocation, SteadySteppingWithContactsMakesNoHeapAllocation) {
    btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
    GameObject* floor = Floor();
    floor->AddComponent<ContactLog>();
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 30; ++i) {
        GameObject* box = Box("Box", {static_cast<float>(i % 6) * 1.5f - 4, 0.5f + static_cast<float>(i / 6) * 1.01f, 0},
                              {1, 1, 1}, 1.0f);
        BodyOf(box).SetInterpolation(i % 2 ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None);
        BodyOf(box).SetSleepThreshold(0.0f); // stay awake: every step does the full work
        logs.push_back(box->AddComponent<ContactLog>());
        if (i % 5 == 0)
            box->AddComponent<GroundProbe>();
    }
    world.StepFrames(60, 1.0 / 60.0); // warm-up: contacts made, buffers at size
    for (ContactLog* log : logs)
        log->entries.reserve(log->entries.size() + 1000);
    floor->GetComponent<ContactLog>()->entries.reserve(10000);
    g_allocations = 0;
    g_counting = true;
    world.StepFrames(120, 1.0 / 60.0);
    g_counting = false;
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(logs.front()->Count("Stay"), 50);
    EXPECT_GT(logs.front()->GetComponent<GroundProbe>()->grounded, 50);
}

} // namespace
