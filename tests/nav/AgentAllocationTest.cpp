// Counts heap allocations (ours and Detour's) while agents walk and the mesh is queried.
#include "NavFixture.h"
#include "tests/common/CountingAllocator.h"

#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>

namespace {

using namespace engine;

using AgentAllocation = navtest::NavWorld;

TEST_F(AgentAllocation, WalkingAndQueryingAllocateNothing) {
    // Detour takes its memory through these hooks, so they go in before the bake; an allocation
    // Detour makes while agents walk is then counted along with the engine's own.
    dtAllocSetCustom([](size_t size, dtAllocHint) { return counting_allocator::CountedMalloc(size); },
                     &counting_allocator::CountedFree);
    navtest::AddFloor(source.geometry, 30.0f);
    for (int i = -2; i <= 2; ++i)
        source.geometry.AddBox({i * 5.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, Quaternion::Identity(), false);
    ASSERT_TRUE(Bake());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i)
        agents.push_back(SpawnAgent({-12.0f + i * 3.0f, 0.0f, -10.0f}));
    // These frames run before the scope opens, so whatever the first steps allocate is left out of
    // the count.
    world.StepFrames(5);

    counting_allocator::Scope counted;
    long frames = 0;
    for (int round = 0; round < 3; ++round) {
        // Targets run from x = 12 down while the agents start from x = -12 up, so their paths
        // cross; z goes to 10, -10 and 10 again over the three rounds.
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination({12.0f - static_cast<float>(i) * 3.0f, 0.0f, round % 2 ? -10.0f : 10.0f});
        for (int f = 0; f < 120; ++f, ++frames) {
            world.StepFrames(1);
            NavMeshHit hit;
            (void)NavMesh::SamplePosition({0.0f, 1.0f, 5.0f}, hit, 2.0f, NavMesh::AllAreas);
        }
    }
    // Counting stops before the expectations, whose own messages may allocate.
    const long allocations = counted.Stop();
    dtAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(allocations, 0) << "over " << frames << " frames";
    EXPECT_GT(agents[0]->transform().position().z, -9.0f) << "the agents did walk";
}

} // namespace
