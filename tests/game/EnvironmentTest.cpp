/*
 * Checks scene parts that act on physics bodies: attachments that pin a body to a point, a ground
 * probe, extra gravity while falling and a trigger zone that pushes. The fixture builds small
 * bodies, fixed boxes and bare points in code and advances in steps of 0.02 s, so expected speeds
 * can be worked out by hand. An attachable registers with the handler, which moves it during the
 * steps; extra gravity asks the ground probe whether to act. References between components are
 * filled in by Reset or assigned by the test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Environment/AccelerationTrack.h"
#include "game/Environment/AdditionalGravityHandler.h"
#include "game/Environment/AttachHandler.h"
#include "game/Environment/Attachable.h"
#include "game/Environment/GroundChecker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Tumblewick;

// Each test gets its own world, so handlers and bodies do not carry over. With the stepped clock,
// time moves only through Steps.
class EnvironmentWorld : public ::testing::Test {
protected:
    EnvironmentWorld() {
        world.UseSteppedClock();
        (void)engine::PhysicsWorld::Of(world);
    }
    void Steps(int count) { world.StepFrames(count, 0.02); }

    // The transform is placed before the rigidbody is added, so the body starts out at the
    // requested position. The 0.25 m radius matters for the overlap distances used in the ground
    // tests.
    engine::GameObject* Body(const std::string& name, engine::Vector3 position, float mass, bool kinematic) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        body->SetIsKinematic(kinematic);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        return go;
    }
    // Has no rigidbody, so it stays fixed. The size is given as full edge lengths: a height of 0.2
    // reaches 0.1 above and below the position.
    engine::GameObject* StaticBox(const std::string& name, engine::Vector3 position, engine::Vector3 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    // A bare transform without collider or body, which tests can move freely without disturbing
    // the physics.
    engine::Transform* Point(const std::string& name, engine::Vector3 position) {
        engine::Transform* t = &engine::GameObject::Create(name)->transform();
        t->SetPosition(position);
        return t;
    }

    engine::World world;
};

TEST_F(EnvironmentWorld, AttachedBodiesFollowTheirPointUntilTheHandlerIsSwitchedOff) {
    auto* handler = engine::GameObject::Create("Handler")->AddComponent<AttachHandler>();
    engine::Transform* point = Point("Anchor", {0, 2, 0});
    engine::GameObject* go = Body("Puppet", {5, 5, 5}, 1.0f, true);
    auto* attachable = go->AddComponent<Attachable>();

    // A null point is refused and leaves the attachable as it was.
    EXPECT_FALSE(attachable->AttachTo(nullptr));
    EXPECT_FALSE(attachable->IsAtached());
    ASSERT_TRUE(attachable->AttachTo(point));
    // Attaching again to the same point must not add a second entry, or the handler would move the
    // body twice and one Detach might not be enough.
    attachable->AttachTo(point);
    EXPECT_EQ(handler->Count(), 1) << "registered once";
    EXPECT_EQ(go->transform().position(), point->position()) << "aligned at once";

    point->SetPosition({1, 2, 3});
    Steps(2);
    EXPECT_LT(engine::Vector3::Distance(go->GetComponent<engine::Rigidbody>()->position(), point->position()), 1e-3f);

    handler->SetEnabled(false);
    // Moved after the handler is off, so a body still at {1, 2, 3}, the last point it was held to,
    // proves that nothing pulls it any more.
    point->SetPosition({-4, 2, 0});
    Steps(2);
    EXPECT_LT(engine::Vector3::Distance(go->GetComponent<engine::Rigidbody>()->position(), {1, 2, 3}), 1e-3f)
        << "not pinned while off";
    EXPECT_TRUE(handler->IsRegistered(attachable)) << "registration kept";

    // Works while the handler is disabled: the flag, the point and the registration are all
    // cleared together.
    attachable->Detach();
    EXPECT_FALSE(attachable->IsAtached());
    EXPECT_EQ(attachable->GetAttachPoint(), nullptr);
    EXPECT_FALSE(handler->IsRegistered(attachable));
}

// A character teleported with the puppet behind it: the puppet is placed at the new point, not swept there,
// so releasing it a step later does not throw it with the jump as its speed. Walking keeps the sweep.
TEST_F(EnvironmentWorld, APointThatJumpsTakesItsBodyAlongWithoutHandingItTheJump) {
    (void)engine::GameObject::Create("Handler")->AddComponent<AttachHandler>();
    engine::Transform* point = Point("Anchor", {0, 2, 0});
    engine::GameObject* go = Body("Puppet", {0, 2, 0}, 1.0f, true);
    auto* body = go->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(go->AddComponent<Attachable>()->AttachTo(point));
    for (int i = 0; i < 10; ++i) {
        point->SetPosition(point->position() + engine::Vector3(0, 0, 0.06f)); // 3 m/s
        Steps(1);
    }
    // A kinematic body gets its velocity from how far it is moved per step: 0.06 m in 0.02 s is 3
    // m/s. This is the sweep that ordinary walking keeps.
    EXPECT_NEAR(body->velocity().z, 3.0f, 0.01f) << "carried with the kinematic sweep";

    // A jump of about 50 m. Swept within one 0.02 s step, it would give the body a speed of
    // roughly 2500 m/s.
    point->SetPosition({40, 2, -30});
    Steps(1);
    EXPECT_LT(engine::Vector3::Distance(body->position(), point->position()), 1e-3f);
    body->SetIsKinematic(false);
    Steps(1);
    // The limit leaves room for one step of gravity, 9.81 x 0.02 = 0.2 m/s, but not for any speed
    // left over from the jump.
    EXPECT_LT(body->velocity().Magnitude(), 0.5f);
}

TEST_F(EnvironmentWorld, AttachingASimulatedBodyStopsItAndADestroyedOneIsDropped) {
    auto* handler = engine::GameObject::Create("Handler")->AddComponent<AttachHandler>();
    engine::Transform* point = Point("Anchor", {0, 3, 0});
    engine::GameObject* go = Body("Loose", {0, 1, 0}, 1.0f, false);
    go->GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 0});
    auto* attachable = go->AddComponent<Attachable>();
    ASSERT_TRUE(attachable->AttachTo(point));
    // Checked before any step, so the 3 m/s has to be cleared by the attach itself.
    EXPECT_EQ(go->GetComponent<engine::Rigidbody>()->velocity(), engine::Vector3::Zero());

    // Destroyed without a Detach, so the handler has to drop the entry by itself; the step gives
    // it the chance to do so.
    engine::Destroy(go);
    Steps(1);
    EXPECT_EQ(handler->Count(), 0);
}

TEST_F(EnvironmentWorld, AttachWithoutAHandlerAlignsOnceAndAttachOnStartUsesTheTarget) {
    engine::Transform* point = Point("Anchor", {2, 2, 2});
    engine::GameObject* go = Body("Puppet", {0, 0, 0}, 1.0f, true);
    auto* attachable = go->AddComponent<Attachable>();
    // Attaching succeeds without a handler and aligns the body once. Nothing follows the point
    // afterwards, so the body stays at {2, 2, 2} when the point moves.
    ASSERT_TRUE(attachable->AttachTo(point));
    point->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_LT(engine::Vector3::Distance(go->transform().position(), {2, 2, 2}), 1e-4f);

    auto* handler = engine::GameObject::Create("Handler")->AddComponent<AttachHandler>();
    engine::GameObject* second = Body("Second", {0, 0, 0}, 1.0f, true);
    // The batch keeps the component from starting before its flag and target are set.
    world.BeginBatch();
    auto* onStart = second->AddComponent<Attachable>();
    onStart->_attachOnStart = true;
    onStart->_attachTarget = point;
    world.EndBatch();
    EXPECT_FALSE(onStart->IsAtached()) << "waits for its first frame";
    Steps(1);
    EXPECT_TRUE(onStart->IsAtached());
    EXPECT_TRUE(handler->IsRegistered(onStart));
    EXPECT_EQ(onStart->GetAttachPoint(), point);
    // Passing false makes the body simulated, the opposite of the kinematic state it was created
    // with.
    onStart->SetRigidbodyState(false);
    EXPECT_FALSE(second->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(EnvironmentWorld, GroundCheckIgnoresTheRagdollsOwnCollidersUnlessNoRootIsSet) {
    engine::GameObject* root = engine::GameObject::Create("Ragdoll");
    engine::GameObject* limb = Body("Limb", {0, 10, 0}, 1.0f, true);
    limb->transform().SetParent(&root->transform());
    // The centres are 0.4 m apart and the radii add up to 0.5, so the two limbs overlap and the
    // probe around one finds the other.
    engine::GameObject* other = Body("OtherLimb", {0, 9.6f, 0}, 1.0f, true);
    other->transform().SetParent(&root->transform());
    auto* checker = limb->AddComponent<GroundChecker>();
    // Reset looks up the ragdoll root from the limb's place in the hierarchy, so the limb must
    // already be parented.
    checker->Reset();
    EXPECT_EQ(checker->_ragdollRoot.Get(), &root->transform());

    checker->RefreshGrounded();
    // The hits are counted before the ragdoll's own colliders are left out, which is why there can
    // be hits without being grounded.
    EXPECT_GT(checker->GroundHits(), 0);
    EXPECT_FALSE(checker->IsGrounded()) << "only its own colliders";

    checker->_ragdollRoot.Reset();
    checker->RefreshGrounded();
    EXPECT_TRUE(checker->IsGrounded()) << "without a root any collider counts";

    // Brings the root back so that the limbs are ignored again and only the floor can count. Its
    // top is at 9.5 + 0.1 = 9.6, 0.4 m below the limb's centre. This time the probe refreshes
    // during the step, without a direct call.
    checker->Reset();
    StaticBox("Floor", {0, 9.5f, 0}, {4, 0.2f, 4});
    Steps(1);
    EXPECT_TRUE(checker->IsGrounded()) << "the floor counts";
}

TEST_F(EnvironmentWorld, ExtraGravityCapsTheFallThenAddsAccelerationTimesMass) {
    struct Case {
        float mass;
        float startVy;
        float expectedVy; // after one step: capped start, then gravity and extra
    };
    // g = 9.81 and 5 x mass of extra acceleration over 0.02 s.
    const Case cases[] = {
        {1.0f, 0.0f, -(9.81f + 5.0f) * 0.02f},
        {2.0f, 0.0f, -(9.81f + 10.0f) * 0.02f},
        {1.0f, -30.0f, -25.0f - (9.81f + 5.0f) * 0.02f},
    };
    for (const Case& c : cases) {
        // Removes the previous case's body, which would otherwise be close to the spot where the
        // next one is created.
        world.UnloadActiveScene();
        engine::GameObject* go = Body("Falling", {0, 50, 0}, c.mass, false);
        auto* checker = go->AddComponent<GroundChecker>();
        checker->Reset();
        auto* gravity = go->AddComponent<AdditionalGravityHandler>();
        // Finds the ground checker on the same object, so the checker has to be added before this
        // call.
        gravity->Reset();
        ASSERT_EQ(gravity->_groundChecker.Get(), checker);
        auto* body = go->GetComponent<engine::Rigidbody>();
        body->SetVelocity({1, c.startVy, 0});
        Steps(1);
        EXPECT_NEAR(body->velocity().y, c.expectedVy, 0.02f) << "mass " << c.mass << " start " << c.startVy;
        // The cap and the extra pull act on the vertical speed only; the sideways 1 m/s must
        // survive.
        EXPECT_NEAR(body->velocity().x, 1.0f, 1e-3f);
    }
}

TEST_F(EnvironmentWorld, ExtraGravityDoesNothingOnTheGroundOrWithoutItsParts) {
    // A ledge inside the probe sphere but clear of the falling body's path.
    StaticBox("Ledge", {0.55f, 4.75f, 0}, {0.2f, 0.2f, 0.2f});
    engine::GameObject* go = Body("Grounded", {0, 5, 0}, 1.0f, false);
    auto* checker = go->AddComponent<GroundChecker>();
    auto* gravity = go->AddComponent<AdditionalGravityHandler>();
    gravity->Reset();
    // No step has run yet, so the ground state is refreshed by hand before the falling speed is
    // set.
    checker->RefreshGrounded();
    ASSERT_TRUE(checker->IsGrounded());
    go->GetComponent<engine::Rigidbody>()->SetVelocity({0, -30, 0});
    Steps(1);
    EXPECT_NEAR(go->GetComponent<engine::Rigidbody>()->velocity().y, -30.0f - 9.81f * 0.02f, 0.01f)
        << "no cap and no extra gravity on the ground";

    gravity->_groundChecker.Reset();
    engine::GameObject* airborne = Body("Airborne", {5, 20, 0}, 1.0f, false);
    auto* lone = airborne->AddComponent<AdditionalGravityHandler>();
    // Only the body is assigned, so the ground checker is the part left out, and plain gravity is
    // all that acts.
    lone->_rigidbody = airborne->GetComponent<engine::Rigidbody>();
    Steps(1);
    EXPECT_NEAR(airborne->GetComponent<engine::Rigidbody>()->velocity().y, -9.81f * 0.02f, 0.01f);
}

TEST_F(EnvironmentWorld, AccelerationTrackPushesAlongTheUnnormalisedPointVector) {
    engine::Transform* start = Point("Start", {0, 0, 0});
    engine::Transform* end = Point("End", {0, 0, 10});
    engine::GameObject* zone = StaticBox("Track", {0, 0, 0}, {10, 10, 10});
    // A trigger lets the rider stay inside the box; a solid box would push it out.
    zone->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    // The force is worked out when the track is enabled, so both points and the strength have to
    // be set before the batch ends.
    world.BeginBatch();
    auto* track = zone->AddComponent<AccelerationTrack>();
    track->_accelerationForce = 2.0f;
    track->_startCoordinatePoint = start;
    track->_endCoordinatePoint = end;
    world.EndBatch();
    // The 10 m between the points times the strength 2 gives 20: the distance is part of the
    // force, so a track twice as long pushes twice as hard.
    EXPECT_EQ(track->ForceDirection(), (engine::Vector3{0, 0, 20}));

    engine::GameObject* go = Body("Rider", {0, 0, 0}, 2.0f, false);
    go->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    Steps(3); // enter, first stay, first push
    // Read once pushing has begun, so the next step's difference is exactly one full push,
    // whatever the start-up steps added.
    const float before = go->GetComponent<engine::Rigidbody>()->velocity().z;
    Steps(1);
    // 20 N on 2 kg for 0.02 s.
    EXPECT_NEAR(go->GetComponent<engine::Rigidbody>()->velocity().z - before, 0.2f, 1e-3f);

    // Worked out again, the force would now be 80.
    end->SetPosition({0, 0, 40});
    EXPECT_EQ(track->ForceDirection(), (engine::Vector3{0, 0, 20})) << "taken at enable only";
}

TEST_F(EnvironmentWorld, AccelerationTrackWithoutItsPointsWarnsOnceAndPushesNothing) {
    engine::LogCapture log;
    engine::GameObject* zone = StaticBox("BrokenTrack", {0, 0, 0}, {10, 10, 10});
    zone->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    // Added outside a batch, so the track is enabled straight away with its points still unset.
    // Switching it off and on enables it a second time, and the warning count must still be 1.
    auto* track = zone->AddComponent<AccelerationTrack>();
    track->_accelerationForce = 2.0f;
    track->SetEnabled(false);
    track->SetEnabled(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "BrokenTrack"), 1);
    engine::GameObject* go = Body("Rider", {0, 0, 0}, 1.0f, false);
    go->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    // As many steps as a working track needs for its first push. With gravity off nothing else
    // acts on the rider, so the speed can be compared with exactly zero.
    Steps(3);
    EXPECT_EQ(go->GetComponent<engine::Rigidbody>()->velocity(), engine::Vector3::Zero());
}

} // namespace
