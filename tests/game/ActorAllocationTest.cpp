// Counts heap allocations while the puppet is carried, while the loose ragdoll tumbles under the camera, and
// while it lies counting towards its respawn.
#include "game/Input/MoveLookController.h"
#include "tests/common/CountingAllocator.h"
#include "tests/game/FakeInput.h"
#include "tests/game/RagdollFixture.h"

namespace {

using game_tests::RagdollWorld;

TEST_F(RagdollWorld, CarryingTumblingAndRestingAllocateNothing) {
    world.BeginBatch();
    engine::GameObject* sourceObject = engine::GameObject::Create("Source");
    auto* source = sourceObject->AddComponent<game_tests::FakeInput>();
    auto* module = character->gameObject().AddComponent<Tumblewick::InputModule>();
    module->_touchInput = sourceObject;
    module->_isTouchInput = true;
    auto* bridge = character->gameObject().AddComponent<Tumblewick::MoveLookController>();
    bridge->_characterController = character;
    bridge->_cameraController = camera;
    bridge->_inputModule = module;
    camera->_firstPersonView = false;
    world.EndBatch();
    SpawnRagdoll();
    actor->_lowSpeedDuration = 100.0f; // stays loose for the whole count
    source->move = {0.0f, 1.0f};
    source->look = {1.0f, 0.5f};
    Run(1.0f); // warm-up

    counting_allocator::Scope carried;
    Run(1.0f);
    EXPECT_EQ(carried.Stop(), 0) << "walking with the puppet";

    actor->EnterRagdollMode();
    Run(2.0f); // the first landing makes its contacts
    counting_allocator::Scope loose;
    Run(3.0f);
    EXPECT_EQ(loose.Stop(), 0) << "tumbling and resting";
    EXPECT_TRUE(actor->IsInRagdoll());
    EXPECT_GT(actor->LowSpeedTimer(), 1.0f) << "the rest was counted";
}

} // namespace
