// Counts heap allocations (ours and Detour's) while agents walk and the mesh is queried. Replaces the
// global operator new for this test binary; the replacement pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NavFixture.h"

#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>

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
void* DetourAlloc(size_t size, dtAllocHint) {
    Count();
    return std::malloc(size);
}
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

using AgentAllocation = navtest::NavWorld;

TEST_F(AgentAllocation, WalkingAndQueryingAllocateNothing) {
    dtAllocSetCustom(DetourAlloc, std::free);
    navtest::AddFloor(source.geometry, 30.0f);
    for (int i = -2; i <= 2; ++i)
        source.geometry.AddBox({i * 5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, Quaternion::Identity(), false);
    ASSERT_TRUE(Bake());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i)
        agents.push_back(SpawnAgent({-12.0f + i * 3.0f, 0.0f, -10.0f}));
    world.StepFrames(5);

    g_allocations = 0;
    g_counting = true;
    long frames = 0;
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination({12.0f - static_cast<float>(i) * 3.0f, 0.0f, round % 2 ? -10.0f : 10.0f});
        for (int f = 0; f < 120; ++f, ++frames) {
            world.StepFrames(1);
            NavMeshHit hit;
            (void)NavMesh::SamplePosition({0.0f, 1.0f, 5.0f}, hit, 2.0f, NavMesh::AllAreas);
        }
    }
    g_counting = false;
    dtAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(g_allocations.load(), 0) << "over " << frames << " frames";
    EXPECT_GT(agents[0]->transform().position().z, -9.0f) << "the agents did walk";
}

} // namespace
