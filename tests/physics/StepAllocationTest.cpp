// Counts heap allocations, ours and Bullet's, while a busy scene steps (the shared counter replaces operator new
// for this test program).
#include "PhysicsFixture.h"
#include "tests/common/CountingAllocator.h"

#include "engine/physics/Physics.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>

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
    btAlignedAllocSetCustom(&counting_allocator::CountedMalloc, &counting_allocator::CountedFree);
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
    counting_allocator::Scope counted;
    world.StepFrames(120, 1.0 / 60.0);
    const long allocations = counted.Stop();
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(logs.front()->Count("Stay"), 50);
    EXPECT_GT(logs.front()->GetComponent<GroundProbe>()->grounded, 50);
}

} // namespace
