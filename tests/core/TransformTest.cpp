/*
 * Checks Transform parenting, with its effect on poses, child order and active state, and then how
 * Ref behaves once its object is destroyed. Most tests share a fixture with two unattached objects
 * and link them as needed. Poses are compared through ExpectNear, because rotations leave small
 * rounding errors.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct Hierarchy : ::testing::Test {
    // Must stay the first member: members are built in the order of declaration, so the world
    // exists before the two Create calls and is destroyed after the other members.
    World world;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    Transform& p = parent->transform();
    Transform& c = child->transform();
};

TEST_F(Hierarchy, WorldPoseComposesThroughParentAndPointsRoundTrip) {
    p.SetPosition({10, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetParent(&p, false);
    // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the yaw
    // turns it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
    c.SetLocalPosition({0, 0, 1});
    // Left-handed, Y up: yawing 90 degrees turns forward (+Z) into right (+X).
    ExpectNear(c.position(), {12, 0, 0});
    ExpectNear(c.forward(), {1, 0, 0});
    ExpectNear(p.TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(p.InverseTransformPoint(p.TransformPoint({0.3f, -2, 5})), {0.3f, -2, 5});
    ExpectNear(c.InverseTransformPoint(c.position()), {0, 0, 0});

    p.SetPosition({0, 5, 0}); // children follow at once
    ExpectNear(c.position(), {2, 5, 0});
}

TEST_F(Hierarchy, SetParentKeepsWorldPoseOnlyWhenAsked) {
    p.SetPosition({1, 2, 3});
    p.SetRotation(Quaternion::Euler(0, 45, 0));
    c.SetPosition({5, 5, 5});
    // Without the second argument the world pose is kept and the local one changes. Passing false
    // does the opposite.
    c.SetParent(&p);
    ExpectNear(c.position(), {5, 5, 5});
    c.SetParent(nullptr);
    ExpectNear(c.position(), {5, 5, 5});
    c.SetLocalPosition({1, 0, 0});
    c.SetParent(&p, false);
    ExpectNear(c.localPosition(), {1, 0, 0});
    ExpectNear(c.position(), p.TransformPoint({1, 0, 0}));
}

TEST_F(Hierarchy, ChildOrderRootAndCycles) {
    GameObject* second = GameObject::Create("Second");
    c.SetParent(&p);
    second->transform().SetParent(&p);
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(second->transform().GetSiblingIndex(), 1);
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &second->transform());
    EXPECT_EQ(&c.root(), &p);
    EXPECT_TRUE(c.IsChildOf(p));
    EXPECT_FALSE(p.IsChildOf(c));
    EXPECT_EQ(p.Find("Child"), &c);
    EXPECT_EQ(p.Find("Nope"), nullptr);

    engine::LogCapture log;
    p.SetParent(&c); // would make a cycle
    // The call is refused as a whole: p stays a root, and the attempt is logged once as an error.
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "ancestor"), 1);
    EXPECT_EQ(p.GetChild(7), nullptr);
}

TEST_F(Hierarchy, ReparentingUnderAnInactiveObjectDeactivatesInHierarchy) {
    parent->SetActive(false);
    c.SetParent(&p);
    // activeSelf is the object's own switch and does not change here. activeInHierarchy also
    // depends on the parents, so it recovers on detaching.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    c.SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST(Ref, ReadsNullFromDestroyAndNeverResolvesToAReusedSlot) {
    World world;
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Ref<Transform> tref(&go->transform());
    EXPECT_EQ(ref.Get(), go);
    int32_t id = go->GetInstanceID();
    Destroy(go);
    // Both references read as null straight after Destroy, before a frame has run.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    world.StepFrames(1);
    GameObject* next = GameObject::Create("B"); // likely takes the freed slot
    EXPECT_FALSE(ref);
    EXPECT_NE(next->GetInstanceID(), id);
    // Ids keep growing, so a new object cannot be mistaken for the old one, even in the same slot.
    EXPECT_GT(next->GetInstanceID(), id);
}

} // namespace
