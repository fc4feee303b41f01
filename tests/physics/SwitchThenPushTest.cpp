// A push or a velocity write given in the same frame as a kinematic or mass switch meets the body as the next
// step will simulate it, not as it was before the switch.
#include "PhysicsFixture.h"

#include "engine/core/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"

#include <functional>

namespace {

using namespace engine;
using physics_test::PhysicsTest;

using SwitchThenPush = PhysicsTest;

enum class Change {
    Released,        // kinematic -> dynamic
    MadeKinematic,   // dynamic -> kinematic
    Heavier,         // 2 kg -> 4 kg
    ReleasedHeavier, // kinematic 2 kg -> dynamic 4 kg
    Created,         // the body is made this frame, 2 kg
};

struct Case {
    const char* name;
    Change change;
    std::function<void(Rigidbody&)> push;
    Vector3 velocity; // after one 0.02 s step
    Vector3 angularVelocity;
};

// A 1 m cube without gravity or drag: its inertia is m / 6 about every axis.
TEST_F(SwitchThenPush, ThePushMeetsTheStateTheNextStepSimulates) {
    const Vector3 along(0, 0, 10);
    const Vector3 zero;
    const Case cases[] = {
        {"released, Impulse", Change::Released, [&](Rigidbody& b) { b.AddForce(along, ForceMode::Impulse); },
         {0, 0, 5}, zero},
        {"released, VelocityChange", Change::Released,
         [&](Rigidbody& b) { b.AddForce(along, ForceMode::VelocityChange); }, {0, 0, 10}, zero},
        {"released, Force", Change::Released, [&](Rigidbody& b) { b.AddForce(along, ForceMode::Force); },
         {0, 0, 0.1f}, zero},
        {"released, Acceleration", Change::Released,
         [&](Rigidbody& b) { b.AddForce(along, ForceMode::Acceleration); }, {0, 0, 0.2f}, zero},
        {"released, Impulse at the centre", Change::Released,
         [&](Rigidbody& b) { b.AddForceAtPosition(along, b.worldCenterOfMass(), ForceMode::Impulse); },
         {0, 0, 5}, zero},
        {"released, velocity written", Change::Released, [&](Rigidbody& b) { b.SetVelocity({0, 0, 3}); },
         {0, 0, 3}, zero},
        {"released, torque VelocityChange", Change::Released,
         [&](Rigidbody& b) { b.AddTorque({0, 2, 0}, ForceMode::VelocityChange); }, zero, {0, 2, 0}},
        {"released, torque Impulse", Change::Released,
         [&](Rigidbody& b) { b.AddTorque({0, 1, 0}, ForceMode::Impulse); }, zero, {0, 3, 0}},
        {"released, angular velocity written", Change::Released,
         [&](Rigidbody& b) { b.SetAngularVelocity({0, 2, 0}); }, zero, {0, 2, 0}},
        {"made kinematic, Impulse", Change::MadeKinematic,
         [&](Rigidbody& b) { b.AddForce(along, ForceMode::Impulse); }, zero, zero},
        {"heavier, Force", Change::Heavier, [&](Rigidbody& b) { b.AddForce(along, ForceMode::Force); },
         {0, 0, 0.05f}, zero},
        {"heavier, Acceleration", Change::Heavier,
         [&](Rigidbody& b) { b.AddForce(along, ForceMode::Acceleration); }, {0, 0, 0.2f}, zero},
        {"heavier, Impulse", Change::Heavier, [&](Rigidbody& b) { b.AddForce(along, ForceMode::Impulse); },
         {0, 0, 2.5f}, zero},
        {"heavier, VelocityChange", Change::Heavier,
         [&](Rigidbody& b) { b.AddForce(along, ForceMode::VelocityChange); }, {0, 0, 10}, zero},
        {"heavier, Impulse at the centre", Change::Heavier,
         [&](Rigidbody& b) { b.AddForceAtPosition(along, b.worldCenterOfMass(), ForceMode::Impulse); },
         {0, 0, 2.5f}, zero},
        {"heavier, torque Impulse", Change::Heavier,
         [&](Rigidbody& b) { b.AddTorque({0, 1, 0}, ForceMode::Impulse); }, zero, {0, 1.5f, 0}},
        {"released heavier, Impulse", Change::ReleasedHeavier,
         [&](Rigidbody& b) { b.AddForce(along, ForceMode::Impulse); }, {0, 0, 2.5f}, zero},
        {"created, Impulse", Change::Created, [&](Rigidbody& b) { b.AddForce(along, ForceMode::Impulse); },
         {0, 0, 5}, zero},
        {"created, torque Impulse", Change::Created,
         [&](Rigidbody& b) { b.AddTorque({0, 1, 0}, ForceMode::Impulse); }, zero, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = Box(c.name, {0, 10, 0}, {1, 1, 1}, 2.0f);
        Rigidbody& body = BodyOf(box);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        if (c.change != Change::Created) {
            body.SetIsKinematic(c.change == Change::Released || c.change == Change::ReleasedHeavier);
            Steps(1);
        }
        switch (c.change) {
        case Change::Released: body.SetIsKinematic(false); break;
        case Change::MadeKinematic: body.SetIsKinematic(true); break;
        case Change::Heavier: body.SetMass(4.0f); break;
        case Change::ReleasedHeavier:
            body.SetIsKinematic(false);
            body.SetMass(4.0f);
            break;
        case Change::Created: break;
        }
        c.push(body);
        Steps(1);
        EXPECT_TRUE(Near(body.velocity(), c.velocity, 1e-4f));
        EXPECT_TRUE(Near(body.angularVelocity(), c.angularVelocity, 1e-4f));
        Destroy(box);
        Steps(1);
    }
}

// The game's release: a jointed puppet held kinematic is turned loose and pushed in the same frame.
TEST_F(SwitchThenPush, AReleasedPuppetTakesTheImpulseAndKeepsItsJoint) {
    GameObject* pelvis = Box("Pelvis", {0, 10, 0}, {0.4f, 0.4f, 0.4f}, 1.0f);
    GameObject* chest = Box("Chest", {0, 10.5f, 0}, {0.4f, 0.4f, 0.4f}, 1.0f);
    chest->transform().SetParent(&pelvis->transform());
    auto* joint = chest->AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(&BodyOf(pelvis));
    joint->SetAnchor({0, -0.25f, 0});
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    for (GameObject* part : {pelvis, chest}) {
        BodyOf(part).SetIsKinematic(true);
        BodyOf(part).SetUseGravity(false);
    }
    Steps(2);
    for (GameObject* part : {pelvis, chest})
        BodyOf(part).SetIsKinematic(false);
    BodyOf(pelvis).AddForce({0, 0, 2}, ForceMode::Impulse);
    Steps(25);
    // 2 N s over the 2 kg pair: 1 m/s for 0.5 s, whichever way the joint shares it out.
    const Vector3 pelvisAt = pelvis->transform().position();
    const Vector3 chestAt = chest->transform().position();
    EXPECT_NEAR((pelvisAt.z + chestAt.z) * 0.5f, 0.5f, 0.02f);
    EXPECT_NEAR(Vector3::Distance(pelvisAt, chestAt), 0.5f, 0.02f) << "the joint held";
}

// Turned loose and pushed from inside its own contact callback, while the step's other contacts are still being
// delivered: the push acts at the next step, with the new state.
TEST_F(SwitchThenPush, ReleasedAndPushedFromAContactCallback) {
    GameObject* platform = Box("Platform", {0, 0, 0}, {4, 0.5f, 4}, 2.0f);
    Rigidbody& body = BodyOf(platform);
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    GameObject* ball = Sphere("Ball", {0, 0.8f, 0}, 0.5f, 1.0f);
    auto* log = platform->AddComponent<physics_test::ContactLog>();
    log->onEnter = [&](physics_test::ContactLog&, const Collision&) {
        if (!body.isKinematic())
            return;
        body.SetIsKinematic(false);
        body.AddForce({0, 0, 10}, ForceMode::Impulse);
    };
    for (int i = 0; i < 30 && body.isKinematic(); ++i)
        Steps(1);
    ASSERT_FALSE(body.isKinematic()) << "the ball never landed";
    Steps(1);
    // 10 N s along z, shared with the ball by friction and nothing else.
    EXPECT_NEAR(2.0f * body.velocity().z + BodyOf(ball).velocity().z, 10.0f, 0.01f);
    EXPECT_GT(body.velocity().z, 4.0f);
}

} // namespace
