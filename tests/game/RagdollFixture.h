/*
 * Builds a small physics scene for ragdoll tests and offers helpers to step it. The fixture's
 * constructor lays out the floor, the character with its anchors, the spawn point and the camera;
 * SpawnRagdoll then creates the bodies, connects the actor to that scene and starts recording its
 * events. Tests must call SpawnRagdoll before using the actor or the body pointers, which are null
 * until then. Time moves only through the stepping helpers, and a component on the player feeds
 * the character its walking input each frame.
 */
#pragma once

#include "FrameStepping.h"
#include "PlayerRig.h"

#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Environment/AttachHandler.h"
#include "game/Environment/Attachable.h"
#include "game/Input/InputLocks.h"
#include "game/RagDoll/RagdollActor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_tests {

// Walks the character forward every frame unless movement is locked, as the player's input would.
class WalkInput final : public engine::Component {
public:
    // Update uses this without a check, so it has to be set before the first frame; the fixture
    // does so right after adding the component.
    engine::CharacterController* controller = nullptr;
    float forward = 0.0f;
    void Update() override {
        // Built afresh and sent every frame, even under a lock: a zero forward axis is passed on
        // instead of the call being skipped, so the controller does not keep an earlier value.
        engine::CharacterInputs inputs;
        inputs.moveAxisForward = Tumblewick::InputLocks::MovementLocked() ? 0.0f : forward;
        controller->SetInputs(inputs);
    }
};

// A real-physics hub in miniature: a floor (top at y = 0), the attachment handler, a walking character with
// an anchor 1.5 m up, a spawn root, and a three-body puppet ragdoll (pelvis -> chest -> head, the head named
// "CameraTarget") hanging from the anchor. Events of the actor are written to `events` in order.
class RagdollWorld : public ::testing::Test {
protected:
    // 0.02 s a frame, so half a second is 25 frames.
    static constexpr float kFrame = 1.0f / 50.0f;

    RagdollWorld() {
        Tumblewick::InputLocks::ResetForTests();
        world.UseSteppedClock();
        (void)engine::PhysicsWorld::Of(world);
        // Centred half a metre down and 1 m thick, which puts the top at 0; 60 m wide, it reaches
        // from -30 to 30 in x and z. Mass 0 leaves it without a rigidbody.
        Box("Floor", nullptr, {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, 0.0f);
        handler = engine::GameObject::Create("AttachHandler")->AddComponent<Tumblewick::AttachHandler>();

        const PlayerRig rig = PlayerRig::Create();
        engine::GameObject* player = rig.player;
        motor = rig.motor;
        character = rig.character;
        anchor = rig.anchor;
        walk = player->AddComponent<WalkInput>();
        walk->controller = character;
        // The anchors repeat the spacing of the bodies: with the character at the origin they
        // stand at heights 1.5, 1.95 and 2.4, just as the chest and head each sit 0.45 above their
        // parent. If one spacing changes, the other must follow, or attaching would pull the
        // joints apart.
        chestAnchor = &engine::GameObject::Create("ChestAnchor")->transform();
        chestAnchor->SetParent(anchor, false);
        chestAnchor->SetLocalPosition({0.0f, 0.45f, 0.0f});
        headAnchor = &engine::GameObject::Create("HeadAnchor")->transform();
        headAnchor->SetParent(chestAnchor, false);
        headAnchor->SetLocalPosition({0.0f, 0.45f, 0.0f});

        // On the floor but well away from the character, so a respawn there is a clear move.
        spawnRoot = &engine::GameObject::Create("SpawnRoot")->transform();
        spawnRoot->SetPosition({6.0f, 0.0f, -4.0f});

        engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->transform().SetPosition({0.0f, 2.0f, -6.0f});
        camera = cameraObject->AddComponent<Tumblewick::ExampleCharacterCamera>();
        // The target the camera is expected to follow once it is handed back to the controller;
        // the tests compare against this pointer.
        followPoint = &engine::GameObject::Create("FollowPoint")->transform();
        followPoint->SetParent(&player->transform(), false);
        followPoint->SetLocalPosition({0.0f, 1.6f, 0.0f});
    }
    ~RagdollWorld() override { Tumblewick::InputLocks::ResetForTests(); }

    // Parents first without keeping the world position, then places the box, so localPosition is
    // relative to the parent, or to the world when there is none. A mass of 0 or less means a
    // collider with no rigidbody, and such a box must not be passed to BodyOf or Join.
    engine::GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vector3 localPosition,
                            engine::Vector3 size, float mass) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent)
            go->transform().SetParent(parent, false);
        go->transform().SetLocalPosition(localPosition);
        if (mass > 0.0f)
            go->AddComponent<engine::Rigidbody>()->SetMass(mass);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // The ragdoll as its template would be: bodies kinematic, the actor created after its hierarchy.
    Tumblewick::RagdollActor* SpawnRagdoll(bool attach = true) {
        // A second call points pelvis, chest, head and actor at the new ragdoll and does not clear
        // events. Tests that spawn repeatedly destroy the old one first.
        world.BeginBatch();
        engine::GameObject* root = engine::GameObject::Create("Ragdoll");
        // Nested offsets add up, so the head is 0.9 above the pelvis. Neighbours do not overlap:
        // the half heights of pelvis and chest make 0.15 + 0.25 = 0.40 against an offset of 0.45,
        // and chest and head leave the same 0.05 gap.
        pelvis = Box("Pelvis", &root->transform(), {0.0f, 0.0f, 0.0f}, {0.4f, 0.3f, 0.3f}, 4.0f);
        chest = Box("Chest", &pelvis->transform(), {0.0f, 0.45f, 0.0f}, {0.5f, 0.5f, 0.3f}, 6.0f);
        head = Box("CameraTarget", &chest->transform(), {0.0f, 0.45f, 0.0f}, {0.3f, 0.3f, 0.3f}, 2.0f);
        for (engine::GameObject* part : {pelvis, chest, head})
            part->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // Each anchor lies on the lower face of the upper body: half of the chest's 0.5 height,
        // then half of the head's 0.3. Joining needs both rigidbodies, so it comes after all the
        // boxes.
        Join(chest, pelvis, {0.0f, -0.25f, 0.0f});
        Join(head, chest, {0.0f, -0.15f, 0.0f});
        for (engine::GameObject* part : {pelvis, chest, head})
            part->AddComponent<Tumblewick::Attachable>();
        actor = root->AddComponent<Tumblewick::RagdollActor>();
        // Set before the batch closes, so the actor already has its root when it comes up.
        actor->_ragdollRoot = &root->transform();
        actor->_debugLogs = false;
        world.EndBatch();
        actor->SetCharacterController(character);
        actor->SetCameraController(camera);
        actor->SetControllerCameraTarget(followPoint);
        actor->SetRespawnPosition(spawnRoot);
        actor->RespawnTriggered.Add([this] { events.push_back("RespawnTriggered"); }, actor);
        actor->RespawnCompleted.Add([this] { events.push_back("RespawnCompleted"); }, actor);
        actor->ActiveRagdollStateChanged.Add(
            [this](bool on) { events.push_back(on ? "StateChanged(true)" : "StateChanged(false)"); }, actor);
        // Each body hangs from its own point on the character: a kinematic body is not carried along by a
        // parent body that physics moves.
        if (attach) {
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value.
            EXPECT_TRUE(pelvis->GetComponent<Tumblewick::Attachable>()->AttachTo(anchor));
            EXPECT_TRUE(chest->GetComponent<Tumblewick::Attachable>()->AttachTo(chestAnchor));
            EXPECT_TRUE(head->GetComponent<Tumblewick::Attachable>()->AttachTo(headAnchor));
        }
        return actor;
    }

    // A loosely limited joint, as a ragdoll template's would be.
    static engine::ConfigurableJoint* Join(engine::GameObject* part, engine::GameObject* to, engine::Vector3 anchor) {
        // The joint sits on the upper part and points at the lower one. Position is locked on all
        // axes, while rotation may swing 30 degrees either way; the respawn tests compare against
        // these starting motions.
        auto* joint = part->AddComponent<engine::ConfigurableJoint>();
        joint->SetConnectedBody(to->GetComponent<engine::Rigidbody>());
        joint->SetAnchor(anchor);
        joint->SetXMotion(engine::ConfigurableJointMotion::Locked);
        joint->SetYMotion(engine::ConfigurableJointMotion::Locked);
        joint->SetZMotion(engine::ConfigurableJointMotion::Locked);
        joint->SetAngularXMotion(engine::ConfigurableJointMotion::Limited);
        joint->SetAngularYMotion(engine::ConfigurableJointMotion::Limited);
        joint->SetAngularZMotion(engine::ConfigurableJointMotion::Limited);
        joint->SetLowAngularXLimit({-30.0f});
        joint->SetHighAngularXLimit({30.0f});
        joint->SetAngularYLimit({30.0f});
        joint->SetAngularZLimit({30.0f});
        return joint;
    }

    void Run(float seconds) { StepFor(world, seconds, kFrame); }
    // Frames until pred holds or the time runs out; true when it held.
    template <typename Pred>
    bool RunUntil(Pred pred, float maxSeconds) {
        return StepUntil(world, pred, maxSeconds, kFrame);
    }

    // The object must carry a rigidbody, since the result is dereferenced unchecked.
    [[nodiscard]] engine::Rigidbody& BodyOf(engine::GameObject* go) const {
        return *go->GetComponent<engine::Rigidbody>();
    }
    // Goes by the actor's own list, not the three pointers above. It is true for an empty list,
    // and expects every entry to refer to a body.
    [[nodiscard]] bool AllKinematic() const {
        for (const engine::Ref<engine::Rigidbody>& body : actor->RagdollBodies())
            if (!body->isKinematic())
                return false;
        return true;
    }

    // Declared ahead of the pointers into it; they only observe objects that live in this world.
    engine::World world;
    Tumblewick::AttachHandler* handler = nullptr;
    engine::CharacterMotor* motor = nullptr;
    engine::CharacterController* character = nullptr;
    WalkInput* walk = nullptr;
    engine::Transform* anchor = nullptr;
    engine::Transform* chestAnchor = nullptr;
    engine::Transform* headAnchor = nullptr;
    engine::Transform* spawnRoot = nullptr;
    Tumblewick::ExampleCharacterCamera* camera = nullptr;
    engine::Transform* followPoint = nullptr;
    engine::GameObject* pelvis = nullptr;
    engine::GameObject* chest = nullptr;
    engine::GameObject* head = nullptr;
    Tumblewick::RagdollActor* actor = nullptr;
    // Grows over the whole test, so one that compares it exactly for several ragdolls has to clear
    // it in between.
    std::vector<std::string> events;
};

} // namespace game_tests
