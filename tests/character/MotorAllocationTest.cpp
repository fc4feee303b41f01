// Counts heap allocations, ours and Bullet's, while characters walk, slide, step and ride.
#include "CharacterFixture.h"
#include "tests/common/CountedBulletAllocations.h"

namespace {

using namespace engine;

using MotorAllocation = charactertest::CharacterWorld;

TEST_F(MotorAllocation, WalkingSlidingSteppingAndRidingAllocateNothing) {
    // Counting waits for an open Scope, so hooking Bullet before the scene is built adds nothing
    // yet.
    counting_allocator::CountedBulletAllocations bullet;
    AddBox("Wall", {0.0f, 1.5f, 4.5f}, {20.0f, 3.0f, 1.0f});
    AddBox("Step", {-6.0f, 0.15f, 0.0f}, {2.0f, 0.3f, 6.0f});
    GameObject* platform = AddBox("Platform", {6.0f, 0.5f, -4.0f}, {4.0f, 1.0f, 4.0f});
    platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
    platform->AddComponent<charactertest::PlatformMover>()->degreesPerSecond = 40.0f;
    SpawnCharacter({0.0f, 0.0f, 0.0f});
    Walk(Vector3::Forward());
    Run(1.0f); // warm-up: buffers at size, contacts made

    // Zeroes the counter, which leaves scene building and warm-up out of the result.
    counting_allocator::Scope counted;
    const Vector3 headings[] = {{1, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, -1}};
    for (int round = 0; round < 2; ++round)
        for (Vector3 heading : headings) {
            Walk(heading.Normalized());
            // HoldInput clears this after one frame, so each heading asks again: 2 rounds of 4
            // headings make 8 requests over 480 frames.
            input->jumpOnce = true;
            Run(1.0f);
        }
    // Stop ends counting before the comparison runs, so allocations gtest makes to report are left
    // out.
    EXPECT_EQ(counted.Stop(), 0);
    EXPECT_GT(Vector3::Distance(Feet(), Vector3::Zero()), 1.0f) << "the character did move";
}

} // namespace
