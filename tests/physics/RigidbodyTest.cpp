/*
 * Tests how rigid bodies move and how their pose is shared with the transform. Most tests set up
 * one or a few bodies, step the world for a known time and compare the result with a value derived
 * from the 0.02 s step. Two directions of data flow matter: the simulation writes poses to
 * transforms after stepping, and transforms written by a test reach the body at the next step or
 * at SyncTransforms. Kinematic bodies, interpolation, sleeping, forces and compound shapes each
 * have their own cases, and the closing suite checks fast bodies against a thin wall.
 */
#include "PhysicsFixture.h"

#include "engine/core/Mathf.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace {

using namespace engine;
using physics_test::PhysicsTest;

using RigidbodyMotion = PhysicsTest;

TEST_F(RigidbodyMotion, FallsAlongMinusYUnderGravity) {
    GameObject* ball = Sphere("Ball", {0, 100, 0}, 0.5f, 1.0f);
    Steps(50);
    // Semi-implicit Euler: after n steps the drop is g dt^2 n (n + 1) / 2.
    const float expectedDrop = 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
    EXPECT_TRUE(Near(ball->transform().position(), {0, 100 - expectedDrop, 0}, 1e-3f));
    EXPECT_TRUE(Near(BodyOf(ball).velocity(), {0, -9.81f, 0}, 1e-3f));
    EXPECT_TRUE(Near(Physics::gravity(), {0, -9.81f, 0}));
}

TEST_F(RigidbodyMotion, LinearAndAngularVelocityUseEngineAxes) {
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, 1.0f);
    Rigidbody& body = BodyOf(box);
    body.SetUseGravity(false);
    // Angular drag would slow the spin, and the body would fall short of the quarter turn.
    body.SetAngularDrag(0.0f);
    body.SetVelocity({1, 2, 3});
    // 90 degrees per second about Up: after one second Forward has turned into Right.
    body.SetAngularVelocity({0, Mathf::Deg2Rad * 90.0f, 0});
    Steps(50);
    EXPECT_TRUE(Near(box->transform().position(), {1, 2, 3}, 1e-3f));
    EXPECT_TRUE(Near(box->transform().forward(), Vector3::Right(), 2e-3f));
    EXPECT_TRUE(Near(body.angularVelocity(), {0, Mathf::Deg2Rad * 90.0f, 0}, 1e-3f));

    // Turning about Forward by 90 degrees turns Up into Left in a left-handed world.
    body.SetRotation(Quaternion::Identity());
    body.SetAngularVelocity({0, 0, Mathf::Deg2Rad * 90.0f});
    Steps(50);
    EXPECT_TRUE(Near(box->transform().up(), Vector3::Left(), 2e-3f));
}

TEST_F(RigidbodyMotion, RotatedBoxKeepsItsFacesWhereTheTransformSays) {
    Floor();
    // A 6 m long beam along X, turned 45 degrees about Up: Right turns towards Back, so it runs along (1, 0, -1).
    GameObject* beam = Box("Beam", {0, 0.5f, 0}, {6, 1, 1}, 0.0f);
    beam->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    // Both balls land about 2.12 from the beam's centre. This one lies along the beam, inside its
    // half length of 3; the other lies straight across it, well beyond the half width of 0.5. If
    // the rotation had the wrong sign, the two results would swap.
    GameObject* onBeam = Sphere("OnBeam", {1.5f, 3, -1.5f}, 0.25f, 1.0f);
    GameObject* besideBeam = Sphere("BesideBeam", {1.5f, 3, 1.5f}, 0.25f, 1.0f);
    Steps(100);
    // The beam's top is at y = 1, so the ball rests at 1 + 0.25. The other one rests on the floor
    // at 0.25.
    EXPECT_NEAR(onBeam->transform().position().y, 1.25f, 0.03f);
    EXPECT_NEAR(besideBeam->transform().position().y, 0.25f, 0.03f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 expectedVelocity; // for 10 units along +Z on a 2 kg body, one 0.02 s step
};

// Each case gets a new fixture and so a new world; no velocity carries over from one mode to the
// next.
class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ChangeVelocityByTheirMode) {
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, 2.0f);
    Rigidbody& body = BodyOf(box);
    body.SetUseGravity(false);
    Steps(1);
    body.AddForce({0, 0, 10}, GetParam().mode);
    Steps(1);
    EXPECT_TRUE(Near(body.velocity(), GetParam().expectedVelocity, 1e-4f)) << GetParam().name;
    // Pushed along +Z, it moved towards Forward.
    EXPECT_GT(box->transform().position().z, 0.0f);
}

// Force and Acceleration act over the step, the other two at once, and Force and Impulse are
// divided by the mass: 10 / 2 * 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5 and plain 10.
INSTANTIATE_TEST_SUITE_P(AllModes, Forces,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, {0, 0, 0.1f}},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, {0, 0, 0.2f}},
                                           ForceCase{"Impulse", ForceMode::Impulse, {0, 0, 5.0f}},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, {0, 0, 10.0f}}),
                         [](const ::testing::TestParamInfo<ForceCase>& p) { return std::string(p.param.name); });

TEST_F(RigidbodyMotion, ForceAtAnOffsetAlsoTurnsTheBody) {
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, 1.0f);
    Rigidbody& body = BodyOf(box);
    body.SetUseGravity(false);
    // A push along Forward applied above the centre tips the top forward: a turn about Right.
    body.AddForceAtPosition({0, 0, 1}, {0, 0.5f, 0}, ForceMode::Impulse);
    // Read without a step in between: an impulse has to show in the velocity as soon as it is
    // applied.
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-4f);
    // The torque is (0, 0.5, 0) x (0, 0, 1) = (0.5, 0, 0), a positive turn about X. Only its sign
    // and a modest size are checked, so the test does not depend on the exact inertia.
    EXPECT_GT(body.angularVelocity().x, 0.1f);
    EXPECT_NEAR(body.angularVelocity().y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyMotion, FrozenAxesStayPut) {
    GameObject* box = Box("Box", {0, 5, 0}, {1, 1, 1}, 1.0f);
    Rigidbody& body = BodyOf(box);
    // Set before the constraints, so freezing X has to stop motion the body already has, not
    // merely refuse new motion.
    body.SetVelocity({3, 0, 3});
    body.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotation);
    // A turn on every axis, which FreezeRotation must cancel completely.
    body.AddTorque({5, 5, 5}, ForceMode::Impulse);
    Steps(20);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(box->transform().position().y, 5.0f, 1e-5f);
    // Z is the one free axis: 3 m/s for 0.4 s is 1.2, so the constraints have not stopped the
    // whole body.
    EXPECT_GT(box->transform().position().z, 1.0f);
    EXPECT_TRUE(SameRotation(box->transform().rotation(), Quaternion::Identity()));
}

TEST_F(RigidbodyMotion, WithoutGravityItFloats) {
    GameObject* box = Box("Box", {0, 5, 0}, {1, 1, 1}, 1.0f);
    BodyOf(box).SetUseGravity(false);
    // With gravity these twenty steps would lower the box by about 0.82.
    Steps(20);
    EXPECT_TRUE(Near(box->transform().position(), {0, 5, 0}));
}

TEST_F(RigidbodyMotion, DragSlowsByOneOverOnePlusDragTimesStep) {
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, 1.0f);
    Rigidbody& body = BodyOf(box);
    body.SetUseGravity(false);
    body.SetDrag(2.0f);
    body.SetVelocity({0, 0, 10});
    Steps(10);
    // Each step divides the speed by 1 + 2 * 0.02 = 1.04, so ten steps leave 10 / 1.04^10, about
    // 6.76.
    EXPECT_NEAR(body.velocity().z, 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), 10.0f), 0.05f);
}

TEST_F(RigidbodyMotion, SleepWakeAndThreshold) {
    Floor();
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    Rigidbody& body = BodyOf(box);
    // Sleep and WakeUp take effect at once; the falling asleep tested further down needs simulated
    // time.
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    Steps(200);
    EXPECT_TRUE(body.IsSleeping()) << "a box at rest falls asleep";
    body.AddForce({0, 0, 1}, ForceMode::Impulse);
    // The impulse must wake the body by itself, with no WakeUp call and no step.
    EXPECT_FALSE(body.IsSleeping());
    body.SetSleepThreshold(0.0f);
    // Six seconds, longer than the four in which the same box fell asleep above, so staying awake
    // is due to the threshold.
    Steps(300);
    EXPECT_FALSE(body.IsSleeping()) << "threshold 0 keeps it awake";
}

TEST_F(RigidbodyMotion, KinematicMovePositionSweepsAndPushesADynamicBody) {
    Floor();
    GameObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1.0f);
    Rigidbody& kinematic = BodyOf(pusher);
    kinematic.SetIsKinematic(true);
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    Steps(5);
    for (int i = 0; i < 50; ++i) {
        // The target is built from the current position, so each step moves the pusher by 0.04 and
        // the speed is 0.04 / 0.02. It needs a new call before every step.
        kinematic.MovePosition(kinematic.position() + Vector3(0.04f, 0, 0)); // 2 m/s
        Steps(1);
    }
    // Fifty moves of 0.04 cover 2 m, from -2 to 0. The crate neither stops nor slows a kinematic
    // body.
    EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-3f);
    EXPECT_TRUE(Near(kinematic.velocity(), {2, 0, 0}, 1e-3f));
    // The pusher's leading face ends at x = 0.5 and the crate is half a metre deep on that side,
    // so its centre must be near 1 or beyond; 0.9 leaves some slack.
    EXPECT_GT(crate->transform().position().x, 0.9f);
}

// A released body starts from the speed it was carried at; a jump of a kinematic body (a teleport, not a
// move) is no speed, even when the body was carried just before and is released before the next step.
TEST_F(RigidbodyMotion, AKinematicBodyTurnedDynamicStartsFromItsCarryingSpeedNeverFromAJump) {
    // The ways a carried body is displaced before its release. TransformWrite and
    // TransformWriteUnsynced make the same write; they differ in whether SyncTransforms runs
    // before the body turns dynamic.
    enum class Jump { None, TransformWrite, SetPosition, TransformWriteThenCarry, TransformWriteUnsynced };
    struct Case {
        const char* name;
        Jump jump;
        float expectedSpeedX; // along the carry, after one step as a dynamic body
    };
    const Case cases[] = {
        {"carried, then released", Jump::None, 2.0f},
        {"carried, teleported by its transform, released", Jump::TransformWrite, 0.0f},
        {"carried, teleported by SetPosition, released", Jump::SetPosition, 0.0f},
        {"teleported, carried one more step, released", Jump::TransformWriteThenCarry, 2.0f},
        {"carried, teleported by its transform, released before any sync", Jump::TransformWriteUnsynced, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = Box(std::string("Carried ") + c.name, {0, 50, 0}, {1, 1, 1}, 1.0f);
        Rigidbody& body = BodyOf(box);
        body.SetIsKinematic(true);
        Steps(1);
        for (int i = 0; i < 10; ++i) {
            body.MovePosition(body.position() + Vector3(0.04f, 0, 0)); // 2 m/s
            Steps(1);
        }
        // Makes sure there is a carrying speed to lose. Without it, the cases that expect zero
        // would pass for the wrong reason.
        ASSERT_TRUE(Near(body.velocity(), {2, 0, 0}, 1e-3f));
        // A jump of 80 m within one step would read as 4000 m/s if it were taken for a move, so a
        // mistake cannot hide in the tolerance.
        const Vector3 far = body.position() + Vector3(80, 0, 0);
        switch (c.jump) {
        case Jump::None: break;
        case Jump::TransformWrite:
        case Jump::TransformWriteUnsynced: box->transform().SetPosition(far); break;
        case Jump::SetPosition: body.SetPosition(far); break;
        case Jump::TransformWriteThenCarry:
            // The jump and a normal move fall into the same step. The expected speed is 0.04 /
            // 0.02 = 2 from the move alone, with the 80 m left out.
            box->transform().SetPosition(far);
            body.MovePosition(far + Vector3(0.04f, 0, 0));
            Steps(1);
            break;
        }
        // Only these two cases expect a standstill right after a sync. The unsynced case goes
        // straight to the release, so there the jump has to be recognised as part of turning
        // dynamic.
        if (c.jump == Jump::TransformWrite || c.jump == Jump::SetPosition) {
            Physics::SyncTransforms();
            EXPECT_TRUE(Near(body.velocity(), Vector3::Zero(), 1e-4f)) << "the jump left a velocity";
        }
        body.SetIsKinematic(false);
        // Gravity would add a downward speed during the next step, and the magnitude check would
        // no longer equal the speed along X.
        body.SetUseGravity(false);
        Steps(1);
        EXPECT_NEAR(body.velocity().x, c.expectedSpeedX, 1e-3f);
        // Together with the check on X, this rules out velocity on the other axes.
        EXPECT_NEAR(body.velocity().Magnitude(), c.expectedSpeedX, 1e-3f);
        // The next case places its box at the same spot, so this one is destroyed and the world
        // stepped before the loop goes on.
        Destroy(box);
        Steps(1);
    }
}

TEST_F(RigidbodyMotion, KinematicBodyFollowsItsTransformAndIgnoresForces) {
    GameObject* box = Box("Box", {0, 5, 0}, {1, 1, 1}, 1.0f);
    Rigidbody& body = BodyOf(box);
    body.SetIsKinematic(true);
    // On a dynamic 1 kg body this would mean 100 m/s, so ignoring it is plain to see in the
    // position.
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_TRUE(Near(box->transform().position(), {0, 5, 0}));
    box->transform().SetPosition({3, 5, 0});
    // Brings the transform write into the body without advancing time.
    Physics::SyncTransforms();
    EXPECT_TRUE(Near(body.position(), {3, 5, 0}));
}

TEST_F(RigidbodyMotion, GameMovesOfTheTransformTeleportTheBodyAndKeepItsVelocity) {
    GameObject* ball = Sphere("Ball", {0, 10, 0}, 0.5f, 1.0f);
    Rigidbody& body = BodyOf(ball);
    Steps(10);
    // After ten steps the ball falls at about 1.96 m/s, so there is a velocity that a teleport
    // could lose.
    const Vector3 velocity = body.velocity();
    ball->transform().SetPosition({5, 20, 0});
    EXPECT_FALSE(Near(body.position(), {5, 20, 0})) << "the simulation takes it at the next step or sync";
    Physics::SyncTransforms();
    EXPECT_TRUE(Near(body.position(), {5, 20, 0}));
    // SyncTransforms moves no time forward, so gravity has added nothing and the velocity must be
    // unchanged.
    EXPECT_TRUE(Near(body.velocity(), velocity));
}

TEST_F(RigidbodyMotion, NestedBodiesEachKeepTheirSimulatedPose) {
    // A dynamic body under another dynamic body: writing the parent must not drag the child along.
    GameObject* parent = Sphere("Parent", {0, 10, 0}, 0.5f, 1.0f);
    GameObject* child = Sphere("Child", {3, 10, 0}, 0.5f, 1.0f);
    child->transform().SetParent(&parent->transform());
    BodyOf(parent).SetVelocity({0, 0, 5});
    // The child has neither gravity nor speed, so any movement it shows can only come from its
    // parent.
    BodyOf(child).SetUseGravity(false);
    Steps(25);
    EXPECT_TRUE(Near(child->transform().position(), {3, 10, 0}, 1e-3f));
    EXPECT_TRUE(Near(child->transform().position(), BodyOf(child).position(), 1e-4f));
    // 5 m/s for 25 steps of 0.02 s is 2.5.
    EXPECT_NEAR(parent->transform().position().z, 2.5f, 1e-3f);

    // Moving a plain parent object moves the bodies below it.
    GameObject* root = GameObject::Create("Root");
    parent->transform().SetParent(&root->transform());
    // Unlike the parent body's own pose updates, a write to the plain root must carry both bodies
    // along.
    root->transform().SetPosition({0, 0, 100});
    Steps(1);
    EXPECT_NEAR(child->transform().position().z, 100.0f, 1e-2f);
    // The 2.5 from before, plus the shift of 100, plus 0.1 from one more step at 5 m/s. The child
    // has no speed and stays at 100.
    EXPECT_NEAR(BodyOf(parent).position().z, 102.6f, 1e-2f);
}

// A kinematic body under a kinematic body that is moved (a hanging puppet's limbs under its pelvis) goes
// where its transform goes, with and without interpolation on the parent, and takes on the carrying speed,
// which it keeps when turned loose.
TEST_F(RigidbodyMotion, KinematicBodiesUnderAMovedKinematicBodyAreCarriedAlong) {
    for (RigidbodyInterpolation interpolation : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
        SCOPED_TRACE(interpolation == RigidbodyInterpolation::None ? "parent not interpolated" : "interpolated");
        GameObject* parent = Box("Pelvis", {0, 40, 0}, {0.4f, 0.2f, 0.2f}, 1.0f);
        GameObject* child = Box("Chest", {0, 40.5f, 0}, {0.4f, 0.4f, 0.2f}, 1.0f);
        GameObject* grandchild = Sphere("Head", {0, 41, 0}, 0.15f, 1.0f);
        child->transform().SetParent(&parent->transform());
        grandchild->transform().SetParent(&child->transform());
        for (GameObject* go : {parent, child, grandchild}) {
            BodyOf(go).SetIsKinematic(true);
            BodyOf(go).SetInterpolation(interpolation);
        }
        Steps(1);
        // Three frames to a step, so the interpolated parent is written between steps too.
        for (int i = 1; i <= 25; ++i) {
            // The targets are absolute and 0.06 apart, one for each 0.02 s step, which makes 3
            // m/s. Only the parent is told to move; the two bodies below must follow through the
            // hierarchy.
            BodyOf(parent).MovePosition({0, 40, 0.06f * static_cast<float>(i)}); // 3 m/s
            world.StepFrames(3, 0.02 / 3.0);
        }
        const Vector3 p = parent->transform().position();
        EXPECT_TRUE(Near(child->transform().position(), p + Vector3(0, 0.5f, 0), 1e-4f));
        EXPECT_TRUE(Near(grandchild->transform().position(), p + Vector3(0, 1, 0), 1e-4f));
        // The last target is 25 * 0.06 = 1.5. The tolerance is slightly more than one step's
        // travel of 0.06, so a body may lag by one step but not by two.
        EXPECT_NEAR(BodyOf(parent).position().z, 1.5f, 0.07f);
        EXPECT_NEAR(BodyOf(grandchild).position().z, BodyOf(parent).position().z, 0.07f) << "at most a step behind";
        EXPECT_TRUE(Near(BodyOf(grandchild).velocity(), {0, 0, 3}, 1e-2f));

        // All three are released together and without gravity, so each must go on at the 3 m/s it
        // was carried at, including the two that never received a MovePosition.
        for (GameObject* go : {parent, child, grandchild}) {
            BodyOf(go).SetIsKinematic(false);
            BodyOf(go).SetUseGravity(false);
        }
        Steps(1);
        for (GameObject* go : {parent, child, grandchild})
            EXPECT_TRUE(Near(BodyOf(go).velocity(), {0, 0, 3}, 1e-2f)) << go->Name();
        Destroy(parent);
        Steps(1);
    }
}

TEST_F(RigidbodyMotion, InterpolatedTransformLiesBetweenTheLastTwoSteps) {
    GameObject* smooth = Sphere("Smooth", {0, 0, 0}, 0.5f, 1.0f);
    GameObject* plain = Sphere("Plain", {10, 0, 0}, 0.5f, 1.0f);
    for (GameObject* go : {smooth, plain}) {
        BodyOf(go).SetUseGravity(false);
        BodyOf(go).SetVelocity({0, 0, 1});
    }
    // Only one ball interpolates; the other shows that a transform without interpolation matches
    // its body's pose exactly.
    BodyOf(smooth).SetInterpolation(RigidbodyInterpolation::Interpolate);
    // 60 Hz frames over 50 Hz steps: the frame time falls between steps.
    world.StepFrames(7, 1.0 / 60.0);
    const TimeState& time = world.TimeData();
    const float behind = static_cast<float>(time.time - time.fixedTime);
    // Interpolation is visible only when the frame ends between steps. Seven frames last about
    // 0.1167 s, roughly 0.0167 past the last multiple of 0.02; with no remainder the test would
    // prove little, so it stops here.
    ASSERT_GT(behind, 0.001f);
    EXPECT_NEAR(plain->transform().position().z, BodyOf(plain).position().z, 1e-5f);
    // One step behind the simulation, then forward by the time since that step.
    const float expected = BodyOf(smooth).position().z - 0.02f + behind;
    EXPECT_NEAR(smooth->transform().position().z, expected, 1e-4f);
}

TEST_F(RigidbodyMotion, CompoundBodyBalancesOnItsCentreOfMass) {
    GameObject* dumbbell = GameObject::Create("Dumbbell");
    dumbbell->transform().SetPosition({0, 5, 0});
    auto* body = dumbbell->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // Two equal ends at -1 and 1 balance each other, which would put the centre of mass at the
    // object's origin.
    for (float x : {-1.0f, 1.0f}) {
        auto* end = dumbbell->AddComponent<SphereCollider>();
        end->SetRadius(0.25f);
        end->SetCenter({x, 0, 0});
    }
    // Twice the radius gives eight times the volume. It encloses the small sphere on the same
    // side, yet both count in full, hence the total of 10v below.
    auto* heavy = dumbbell->AddComponent<SphereCollider>();
    heavy->SetRadius(0.5f);
    heavy->SetCenter({1, 0, 0});
    Steps(1);
    // Volumes weight the centre of mass: (v*(-1) + v*1 + 8v*1) / 10v = 0.8.
    EXPECT_TRUE(Near(body->worldCenterOfMass(), {0.8f, 5, 0}, 1e-4f));
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Steps(10);
    // A push acting at the object's origin instead would have a lever arm of 0.8 and set the body
    // spinning.
    EXPECT_TRUE(Near(body->angularVelocity(), Vector3::Zero(), 1e-5f)) << "a push through the centre of mass";
}

} // namespace

namespace {

using namespace engine;
using physics_test::PhysicsTest;

// A detection mode and whether a fast body must be stopped with it. The Discrete case expects the
// body to get through, which proves that the scene really is fast enough to tunnel.
struct SweepCase {
    const char* name;
    CollisionDetectionMode mode;
    bool stopsAtWall;
};

class FastBodies : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(FastBodies, ContinuousModesDoNotTunnelThroughThinWalls) {
    Box("Wall", {0, 0, 5}, {4, 4, 0.1f}, 0.0f);
    // At 4 m per step this ball is at z = 4 and then at z = 8, while the wall spans only 4.95 to
    // 5.05. Neither position touches it, so a test of end positions alone finds no contact.
    GameObject* bullet = Sphere("Bullet", {0, 0, 0}, 0.05f, 0.1f);
    Rigidbody& body = BodyOf(bullet);
    body.SetUseGravity(false);
    body.SetCollisionDetectionMode(GetParam().mode);
    body.SetVelocity({0, 0, 200}); // 4 m per step
    Steps(5);
    // Compares two truth values, so one line serves both outcomes. Unhindered, the ball would be
    // at z = 20 after five steps, far from the limit of 5.
    EXPECT_EQ(bullet->transform().position().z < 5.0f, GetParam().stopsAtWall) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FastBodies,
    ::testing::Values(SweepCase{"Discrete", CollisionDetectionMode::Discrete, false},
                      SweepCase{"Continuous", CollisionDetectionMode::Continuous, true},
                      SweepCase{"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic, true},
                      SweepCase{"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative, true}),
    [](const ::testing::TestParamInfo<SweepCase>& p) { return std::string(p.param.name); });

} // namespace
