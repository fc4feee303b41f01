/*
 * Steps small scenes of bodies held by ConfigurableJoint and checks the poses that result, with
 * tolerances for the solver's give. The Joints fixture supplies the shared pieces: LockLinear pins
 * the anchor point, Hinge adds one limited turning axis to that, and HingeAngle reads the turn
 * back. Tests that drive or shift a jointed body step once beforehand, so the joint starts from
 * the pose the scene was built in. Expected values follow from the 0.02 s step: 60 steps at 3
 * rad/s would turn an unhindered body by 3.6 rad.
 */
#include "PhysicsFixture.h"

#include "engine/physics/ConfigurableJoint.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

class Joints : public PhysicsTest {
protected:
    // Pins the anchor point on three axes and leaves the angular motions as they are, so the body
    // can still swing about that point.
    static void LockLinear(ConfigurableJoint& joint) {
        joint.SetXMotion(ConfigurableJointMotion::Locked);
        joint.SetYMotion(ConfigurableJointMotion::Locked);
        joint.SetZMotion(ConfigurableJointMotion::Locked);
    }
    // A 1 m box hinged about the world X axis at its top edge (anchor 0.5 above its centre), no gravity:
    // it turns about X only, between -10 and +60 degrees.
    ConfigurableJoint& Hinge(GameObject*& door) {
        door = Box("Door", {0, 0, 0}, {1, 1, 0.1f}, 1.0f);
        BodyOf(door).SetUseGravity(false);
        // No connected body is set, so the hinge is tied to the world and its line stays at y =
        // 0.5.
        auto* joint = door->AddComponent<ConfigurableJoint>();
        joint->SetAnchor({0, 0.5f, 0});
        LockLinear(*joint);
        joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
        joint->SetLowAngularXLimit({-10.0f});
        joint->SetHighAngularXLimit({60.0f});
        return *joint;
    }
    // Turn of the door about Right, positive as Quaternion::AngleAxis(angle, Right) turns it.
    static float HingeAngle(GameObject* door) {
        // The result lies between -180 and 180 degrees, so a test has to read it before the door
        // has turned past half a circle.
        return Vector3::SignedAngle(Vector3::Up(), door->transform().up(), Vector3::Right());
    }
};

TEST_F(Joints, PendulumKeepsItsLengthAndItsAnchorInTheWorld) {
    // A 2 m rod lying along X, hung from the world by its left end.
    GameObject* rod = GameObject::Create("Rod");
    rod->transform().SetPosition({1, 5, 0});
    rod->AddComponent<Rigidbody>();
    auto* shape = rod->AddComponent<CapsuleCollider>();
    shape->SetDirection(0);
    shape->SetHeight(2.0f);
    shape->SetRadius(0.1f);
    auto* joint = rod->AddComponent<ConfigurableJoint>();
    joint->SetAnchor({-1, 0, 0});
    LockLinear(*joint);
    Steps(1);
    // The rod's centre is at x = 1, so local (-1, 0, 0) is (0, 5, 0) in the world. The test sets
    // no connected anchor; the joint has to derive it from the starting pose.
    EXPECT_TRUE(Near(joint->connectedAnchor(), {0, 5, 0}, 1e-4f));
    float lowest = 5.0f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        ASSERT_TRUE(Near(rod->transform().TransformPoint({-1, 0, 0}), {0, 5, 0}, 0.02f)) << "step " << i;
        lowest = std::min(lowest, rod->transform().TransformPoint({1, 0, 0}).y);
    }
    // The free end starts at y = 5 and is at 5 - 2 = 3 when the rod hangs straight down; 3.1
    // leaves 0.1 m of slack.
    EXPECT_LT(lowest, 3.1f) << "it swung down";
}

TEST_F(Joints, LockedJointCarriesTwoBodiesAsOne) {
    Floor();
    GameObject* a = Box("A", {0, 2, 0}, {1, 1, 1}, 1.0f);
    GameObject* b = Box("B", {1.5f, 2.5f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    auto* joint = b->AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(&BodyOf(a));
    LockLinear(*joint);
    joint->SetAngularXMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
    const Vector3 offset = b->transform().position() - a->transform().position();
    Steps(120);
    // The offset is compared in A's own frame because the pair turns as it lands: the common
    // centre of mass is at x = 0.75, beyond A's base, which ends at 0.5, so they tip over. A
    // starts unrotated, so the first offset is already in its frame.
    const Vector3 nowOffset = Quaternion::Inverse(a->transform().rotation()) *
                              (b->transform().position() - a->transform().position());
    EXPECT_TRUE(Near(nowOffset, offset, 0.02f));
    EXPECT_LT(Quaternion::Angle(a->transform().rotation(), b->transform().rotation()), 1.0f);
    EXPECT_LT(a->transform().position().y, 1.0f) << "they fell together";
}

struct HingeCase {
    const char* name;
    float spin;        // rad/s about Right
    float expectAngle; // degrees, where the limit stops it (Bullet stops a spinning body up to a step early)
};

class HingeLimits : public Joints, public ::testing::WithParamInterface<HingeCase> {};

TEST_P(HingeLimits, StopAtTheirLowAndHighAngles) {
    GameObject* door = nullptr;
    Hinge(door);
    Steps(1);
    for (int i = 0; i < 60; ++i) {
        // Written again before every step because the limit takes the spin away. Unhindered, 60
        // steps at 3 rad/s would give about 206 degrees, far past either limit.
        BodyOf(door).SetAngularVelocity({GetParam().spin, 0, 0});
        Steps(1);
    }
    // Undriven steps let the door settle before the angle is read.
    Steps(20);
    EXPECT_NEAR(HingeAngle(door), GetParam().expectAngle, 4.0f) << GetParam().name;
    // The hinge line stays put: the top edge centre does not move.
    EXPECT_TRUE(Near(door->transform().TransformPoint({0, 0.5f, 0}), {0, 0.5f, 0}, 0.02f));
}

INSTANTIATE_TEST_SUITE_P(BothWays, HingeLimits,
                         ::testing::Values(HingeCase{"Positive", 3.0f, 60.0f}, HingeCase{"Negative", -3.0f, -10.0f}),
                         [](const ::testing::TestParamInfo<HingeCase>& p) { return std::string(p.param.name); });

TEST_F(Joints, RestPoseSurvivesAKinematicSwitch) {
    GameObject* door = nullptr;
    Hinge(door);
    Steps(1);
    // Ten steps at 1 rad/s bend the door by about 0.2 rad, or 11 degrees, before the switch. A
    // rest pose taken anew at that angle would move the upper limit to about 71 degrees, outside
    // the 4 degree tolerance below.
    for (int i = 0; i < 10; ++i) {
        BodyOf(door).SetAngularVelocity({1.0f, 0, 0});
        Steps(1);
    }
    BodyOf(door).SetIsKinematic(true);
    Steps(3);
    BodyOf(door).SetIsKinematic(false);
    for (int i = 0; i < 60; ++i) {
        BodyOf(door).SetAngularVelocity({3.0f, 0, 0});
        Steps(1);
    }
    Steps(20);
    EXPECT_NEAR(HingeAngle(door), 60.0f, 4.0f) << "limits measured from the first rest pose, not the bent one";
}

TEST_F(Joints, MotionsCanChangeAtRunTime) {
    GameObject* door = nullptr;
    ConfigurableJoint& joint = Hinge(door);
    joint.SetAngularXMotion(ConfigurableJointMotion::Free);
    Steps(1);
    // 30 steps at 3 rad/s make about 1.8 rad, or 103 degrees: well past the old 60 degree limit,
    // yet short of the half circle where the signed angle would wrap.
    for (int i = 0; i < 30; ++i) {
        BodyOf(door).SetAngularVelocity({3.0f, 0, 0});
        Steps(1);
    }
    EXPECT_GT(std::abs(HingeAngle(door)), 70.0f) << "free: past the old limit";
    joint.SetAngularXMotion(ConfigurableJointMotion::Locked);
    // With the spin removed, what turns the door back is the lock itself.
    BodyOf(door).SetAngularVelocity(Vector3::Zero());
    Steps(60);
    EXPECT_NEAR(HingeAngle(door), 0.0f, 2.0f) << "locked: back at the rest angle";
}

TEST_F(Joints, BreakForceDestroysTheJointWhenExceeded) {
    GameObject* weak = Box("Weak", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 10.0f);
    auto* snap = weak->AddComponent<ConfigurableJoint>();
    LockLinear(*snap);
    snap->SetBreakForce(20.0f); // holds about 2 kg, not 10
    GameObject* strong = Box("Strong", {3, 5, 0}, {0.5f, 0.5f, 0.5f}, 10.0f);
    auto* hold = strong->AddComponent<ConfigurableJoint>();
    LockLinear(*hold);
    Steps(30);
    // 10 kg weighs about 98 N, nearly five times the break force. The component is looked up
    // afresh because the snapped joint is destroyed and its old pointer must not be followed.
    EXPECT_EQ(weak->GetComponent<ConfigurableJoint>(), nullptr);
    // Free fall over 30 steps, 0.6 s, is about 1.8 m, so a body released early on is well below 4.
    EXPECT_LT(weak->transform().position().y, 4.0f);
    EXPECT_EQ(strong->GetComponent<ConfigurableJoint>(), hold);
    EXPECT_NEAR(strong->transform().position().y, 5.0f, 0.01f);
}

TEST_F(Joints, ProjectionPullsADriftedBodyBackWithinItsDistance) {
    // Builds a weightless body held at its centre by the world, so a later distance from its
    // starting point is the joint's own error.
    auto drifted = [&](JointProjectionMode mode, float x) {
        GameObject* go = Box("Bob", {x, 5, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
        BodyOf(go).SetUseGravity(false);
        auto* joint = go->AddComponent<ConfigurableJoint>();
        LockLinear(*joint);
        joint->SetProjectionMode(mode);
        joint->SetProjectionDistance(0.1f);
        return go;
    };
    GameObject* projected = drifted(JointProjectionMode::PositionAndRotation, 0.0f);
    GameObject* plain = drifted(JointProjectionMode::None, 10.0f);
    Steps(1);
    // Both bodies are put 2 m off their anchors. They stand 10 m apart, so they cannot touch.
    BodyOf(projected).SetPosition({0, 7, 0});
    BodyOf(plain).SetPosition({10, 7, 0});
    Steps(1);
    // Projection does not close the gap fully: it leaves the projection distance of 0.1 m, and the
    // test expects just that remainder.
    EXPECT_NEAR(Vector3::Distance(projected->transform().position(), {0, 5, 0}), 0.1f, 0.02f);
    EXPECT_GT(Vector3::Distance(plain->transform().position(), {10, 5, 0}), 0.3f) << "the solver alone needs steps";
}

// Both links of a chain hung from the world drift far in one step: the lower link is pulled back to where
// the upper link's projection put it, not to where the upper link had drifted.
TEST_F(Joints, ProjectionOfAChainFollowsTheProjectedLinkAbove) {
    auto link = [&](const char* name, Vector3 at) {
        GameObject* go = Box(name, at, {0.5f, 0.5f, 0.5f}, 1.0f);
        BodyOf(go).SetUseGravity(false);
        auto* joint = go->AddComponent<ConfigurableJoint>();
        LockLinear(*joint);
        joint->SetProjectionMode(JointProjectionMode::PositionAndRotation);
        joint->SetProjectionDistance(0.1f);
        return std::pair{go, joint};
    };
    auto [upper, top] = link("Upper", {0, 5, 0}); // held at its centre by the world, projected first
    auto [lower, hang] = link("Lower", {0, 4, 0});
    hang->SetConnectedBody(upper->GetComponent<Rigidbody>());
    Steps(1);
    BodyOf(upper).SetPosition({0, 7, 0});
    // The upper link should end near (0, 5.1, 0), so the lower one belongs about 1 m below that.
    // Had it followed the drifted upper link at y = 7, it would end near y = 6 and miss the check
    // by almost 2 m.
    BodyOf(lower).SetPosition({3, 7, 0});
    Steps(1);
    const Vector3 upperAt = upper->transform().position();
    EXPECT_LT(Vector3::Distance(upperAt, {0, 5, 0}), 0.12f);
    const Vector3 wanted = upper->transform().TransformPoint(hang->connectedAnchor());
    // 0.12 is the projection distance of 0.1 plus 0.02 of slack.
    EXPECT_LT(Vector3::Distance(lower->transform().position(), wanted), 0.12f);
}

TEST_F(Joints, JointWaitsForAnInactiveConnectedBody) {
    GameObject* anchor = Box("Anchor", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    BodyOf(anchor).SetIsKinematic(true);
    anchor->SetActive(false);
    GameObject* bob = Box("Bob", {1, 5, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    auto* joint = bob->AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    LockLinear(*joint);
    // Ten steps of free fall drop the bob by about 0.2 m, enough to pass below 4.9.
    Steps(10);
    EXPECT_LT(bob->transform().position().y, 4.9f) << "unjoined while the anchor is away";
    BodyOf(bob).SetVelocity(Vector3::Zero());
    anchor->SetActive(true);
    // Taken after the fall and before the next step: the joint must hold the bob where it is when
    // the anchor comes back, not pull it up to its first height.
    const Vector3 restOffset = bob->transform().position() - anchor->transform().position();
    Steps(30);
    EXPECT_TRUE(Near(bob->transform().position() - anchor->transform().position(), restOffset, 0.02f));
}

} // namespace
