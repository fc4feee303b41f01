/*
 * Exercises the scene queries, namely raycasts, sphere casts and sphere overlaps, against small
 * scenes whose answers can be worked out by hand. Each test places colliders with the PhysicsTest
 * helpers, calls the static Physics functions and compares the hits with the geometry. Most scenes
 * are queried without a step in between, so the queries must see objects as soon as they are
 * created or changed. Layer masks, trigger settings and disabled colliders are covered too, and
 * the last test turns to the layer matrix that decides which bodies collide.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <array>
#include <cmath>

namespace {

using namespace engine;
using physics_test::PhysicsTest;

using Queries = PhysicsTest;

TEST_F(Queries, RaycastDownHitsTheFloorTop) {
    GameObject* floor = Floor();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 2}, {0, -3, 0}, hit)); // direction need not be unit length
    EXPECT_TRUE(Near(hit.point, {1, 0, 2}, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, {0, 1, 0}, 1e-4f));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_EQ(hit.collider(), floor->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), &floor->transform());
    // The floor top is 5 below the origin, out of reach for a ray of length 4.
    EXPECT_FALSE(Physics::Raycast({1, 5, 2}, {0, -1, 0}, 4.0f)) << "too short";
    EXPECT_FALSE(Physics::Raycast({1, 5, 2}, {0, 1, 0})) << "pointing away";
    // A zero direction defines no ray and must report a miss.
    EXPECT_FALSE(Physics::Raycast({1, 5, 2}, Vector3::Zero()));
}

TEST_F(Queries, RaycastSeesARotatedBoxFaceWhereTheTransformPutsIt) {
    // A 2 m cube turned 45 degrees about Up: its -X face now faces (-1, 0, 1) / sqrt(2).
    GameObject* cube = Box("Cube", {0, 0, 0}, {2, 2, 2}, 0.0f);
    // Only the transform is written, with no step or sync before the ray, so the query itself has
    // to pick up the new rotation.
    cube->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0.5f}, {1, 0, 0}, hit));
    const float s = std::sqrt(0.5f);
    EXPECT_TRUE(Near(hit.normal, {-s, 0, s}, 1e-3f));
    // The face is the plane -s*x + s*z = 1, one unit from the centre. At z = 0.5 that gives x =
    // (0.5*s - 1) / s, about -0.914.
    EXPECT_TRUE(Near(hit.point, {(0.5f * s - 1.0f) / s, 0, 0.5f}, 1e-3f));
}

TEST_F(Queries, RaycastHitsABodyAndReportsIt) {
    GameObject* ball = Sphere("Ball", {0, 0, 10}, 1.0f, 1.0f);
    BodyOf(ball).SetUseGravity(false);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The centre is 10 away and the radius is 1, so the near surface lies at 9.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}, 1e-3f));
    EXPECT_EQ(hit.rigidbody(), &BodyOf(ball));
}

TEST_F(Queries, LayerMaskSkipsOtherLayers) {
    GameObject* near = Box("Near", {0, 0, 3}, {1, 1, 1}, 0.0f);
    near->SetLayer(2); // the ignore-raycast layer
    GameObject* far = Box("Far", {0, 0, 6}, {1, 1, 1}, 0.0f);
    far->SetLayer(9);
    RaycastHit hit;
    // Called without a mask, the ray passes the nearer box on layer 2 and reports the one behind
    // it; with AllLayers below, the nearer one is found.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider()->gameObject().Name(), "Far");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider()->gameObject().Name(), "Near");
    // A mask with only bit 5 set matches neither layer 2 nor layer 9.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, 1 << 5));
}

// One combination of the global trigger switch and the setting passed to the query. Ignore runs
// with the switch on and Collide with it off, so those two cases pass only if the argument
// overrides the switch.
struct TriggerQueryCase {
    const char* name;
    bool globalHitsTriggers;
    QueryTriggerInteraction interaction;
    bool hitsTrigger;
};

class TriggerQueries : public PhysicsTest, public ::testing::WithParamInterface<TriggerQueryCase> {};

TEST_P(TriggerQueries, FollowTheInteractionSetting) {
    const TriggerQueryCase& c = GetParam();
    GameObject* zone = Box("Zone", {0, 0, 3}, {1, 1, 1}, 0.0f);
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    // Stands behind the zone, so a query that skips triggers still hits something and the name
    // tells which rule was applied.
    Box("Wall", {0, 0, 6}, {1, 1, 1}, 0.0f);
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    const std::string expected = c.hitsTrigger ? "Zone" : "Wall";

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers, c.interaction));
    EXPECT_EQ(hit.collider()->gameObject().Name(), expected) << c.name;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers,
                                    c.interaction));
    EXPECT_EQ(hit.collider()->gameObject().Name(), expected) << c.name;
    // The wall's near face is at z = 5.5, far from this sphere, so the result holds the zone or
    // nothing.
    const auto inside = Physics::OverlapSphere({0, 0, 3}, 0.2f, Physics::AllLayers, c.interaction);
    EXPECT_EQ(inside.size(), c.hitsTrigger ? 1u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    AllSettings, TriggerQueries,
    ::testing::Values(TriggerQueryCase{"GlobalOn", true, QueryTriggerInteraction::UseGlobal, true},
                      TriggerQueryCase{"GlobalOff", false, QueryTriggerInteraction::UseGlobal, false},
                      TriggerQueryCase{"Ignore", true, QueryTriggerInteraction::Ignore, false},
                      TriggerQueryCase{"Collide", false, QueryTriggerInteraction::Collide, true}),
    [](const ::testing::TestParamInfo<TriggerQueryCase>& p) { return std::string(p.param.name); });

TEST_F(Queries, RaycastAllListsEachColliderOnceNearestFirst) {
    // Created out of distance order on purpose: a list in creation order would fail the checks
    // below. Each near face is at z - 0.5, which gives 2.5, 5.5 and 8.5.
    for (float z : {9.0f, 3.0f, 6.0f})
        Box("Box" + std::to_string(static_cast<int>(z)), {0, 0, z}, {1, 1, 1}, 0.0f);
    const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
    EXPECT_EQ(hits[0].collider()->gameObject().Name(), "Box3");
    EXPECT_TRUE(Near(hits[2].point, {0, 0, 8.5f}, 1e-3f));
    // Only the box at 2.5 lies within a length of 4.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 4.0f).size(), 1u);
}

TEST_F(Queries, SphereCastStopsWhereTheSphereTouches) {
    Floor();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, hit));
    // The distance is how far the centre travels, 5 - 0.5 = 4.5, whereas the point is where the
    // surfaces touch.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_TRUE(Near(hit.point, {0, 0, 0}, 0.02f));
    EXPECT_TRUE(Near(hit.normal, {0, 1, 0}, 1e-3f));
    // Starting inside a collider does not count as hitting it.
    EXPECT_FALSE(Physics::SphereCast({0, 0.2f, 0}, 0.5f, {0, 1, 0}, hit));
    // Touching needs 4.5 of travel, so a limit of 4 ends the cast early.
    EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, hit, 4.0f));
}

TEST_F(Queries, OverlapSphereFindsEachTouchingColliderOnce) {
    Floor();
    GameObject* body = GameObject::Create("Compound");
    body->transform().SetPosition({0, 1, 0});
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // Two colliders on one body, to show that an overlap reports colliders and not bodies.
    for (float x : {-0.3f, 0.3f}) {
        auto* part = body->AddComponent<SphereCollider>();
        part->SetRadius(0.25f);
        part->SetCenter({x, 0, 0});
    }
    Box("FarAway", {10, 1, 0}, {1, 1, 1}, 0.0f);

    std::vector<Collider*> found = Physics::OverlapSphere({0, 1, 0}, 0.5f);
    EXPECT_EQ(found.size(), 2u) << "both parts, not the floor 0.5 m below the centre minus the radius";
    found = Physics::OverlapSphere({0, 0.8f, 0}, 1.0f);
    // This sphere reaches down to y = -0.2, so the floor joins the two parts. FarAway starts at x
    // = 9.5 and stays out.
    EXPECT_EQ(found.size(), 3u);

    std::array<Collider*, 2> buffer{};
    // Three colliders match but the buffer holds two, so the count stops at the buffer's size. The
    // entries must also differ, which rules out one collider being written twice.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.8f, 0}, 1.0f, buffer), 2);
    EXPECT_NE(buffer[0], buffer[1]);
    body->SetLayer(7);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.8f, 0}, 1.0f, buffer, 1 << 7), 2);
    // The parts have moved to layer 7, which leaves the floor as the one collider on layer 0
    // within reach.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.8f, 0}, 1.0f, buffer, 1 << 0), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 50, 0}, 1.0f, buffer), 0);
}

TEST_F(Queries, DisabledCollidersAreNotFound) {
    GameObject* box = Box("Box", {0, 0, 3}, {1, 1, 1}, 0.0f);
    box->GetComponent<Collider>()->SetEnabled(false);
    // No step separates the switch from the ray, so disabling must take effect at once, as must
    // enabling below.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Queries, LayerCollisionMatrixLetsBodiesPassThrough) {
    GameObject* floor = Floor();
    floor->SetLayer(8);
    GameObject* ghost = Box("Ghost", {-2, 1, 0}, {1, 1, 1}, 1.0f);
    ghost->SetLayer(9);
    GameObject* solid = Box("Solid", {2, 1, 0}, {1, 1, 1}, 1.0f);
    solid->SetLayer(10);
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10));
    Steps(60);
    // Sixty steps of free fall drop a body by about 7.2, so from y = 1 the ghost ends far below
    // the floor, while the solid box rests with its centre half its height above it.
    EXPECT_LT(ghost->transform().position().y, -2.0f);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);

    // Ignoring a pair that already touches ends it.
    auto* log = solid->AddComponent<physics_test::ContactLog>();
    Steps(1);
    // The log was added when the box was already resting, so one step must bring exactly one Stay.
    ASSERT_EQ(log->Count("Stay"), 1);
    Physics::IgnoreLayerCollision(8, 10);
    // The second step shows that the Exit is reported once and not repeated.
    Steps(2);
    EXPECT_EQ(log->Count("Exit"), 1);
}

} // namespace
