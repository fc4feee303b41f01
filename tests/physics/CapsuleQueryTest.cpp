/*
 * Checks the capsule sweep and the capsule overlap query of PhysicsWorld against small scenes of
 * boxes. Each test builds its scene, runs a query that fills one of the fixture's arrays and
 * returns a count, and reads only that many entries. Capsules are given by the centres of their
 * two end spheres and a radius, so expected distances are measured from the centre minus the
 * radius.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>

using namespace engine;

namespace {

class CapsuleQueryTest : public physics_test::PhysicsTest {
protected:
    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    // The closest hit among the results, or null.
    static const RaycastHit* Closest(std::span<const RaycastHit> hits) {
        // Null for no hits; of equally near hits the first wins. The pointer leads into the
        // caller's array and is good only until the next query overwrites it.
        const RaycastHit* best = nullptr;
        for (const RaycastHit& h : hits)
            if (!best || h.distance < best->distance)
                best = &h;
        return best;
    }

    // Reused by all queries of a test: entries past the returned count are left over from earlier
    // or empty.
    std::array<RaycastHit, 8> hits;
    std::array<ColliderPenetration, 8> penetrations;
};

// A capsule of radius 0.5 whose bottom is 2 m above the floor, swept down; a wall off to the side (+x, and
// in the mirrored axis +z) checks that the mapping into the physics engine keeps directions.
TEST_F(CapsuleQueryTest, SweepFindsWhatLiesAhead) {
    GameObject* floor = Floor();
    GameObject* wall = Box("Wall", {3.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 4.0f}, 0.0f);
    GameObject* back = Box("Back", {0.0f, 1.0f, -3.0f}, {4.0f, 2.0f, 1.0f}, 0.0f);
    // Expected distances: down, 2.5 - 0.5 = 2.0 to the floor at 0. To the side, the wall's face is
    // at 3 - 0.5 = 2.5, less the radius again 2.0. The side sweeps start at 0.6, which keeps the
    // capsule 0.1 clear of the floor.
    const Vector3 bottom{0.0f, 2.5f, 0.0f}, top{0.0f, 3.5f, 0.0f};
    struct Case {
        const char* name;
        Vector3 from1, from2, direction;
        GameObject* expected;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"down onto the floor", bottom, top, Vector3::Down(), floor, 2.0f, Vector3::Up()},
        {"right into the wall", {0, 0.6f, 0}, {0, 1.4f, 0}, Vector3::Right(), wall, 2.0f, Vector3::Left()},
        {"back into the back wall", {0, 0.6f, 0}, {0, 1.4f, 0}, Vector3::Back(), back, 2.0f, Vector3::Forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int n = physics().CapsuleCastNonAlloc(c.from1, c.from2, 0.5f, c.direction, hits, 5.0f, Physics::AllLayers,
                                              QueryTriggerInteraction::Ignore);
        const RaycastHit* hit = Closest(std::span<const RaycastHit>(hits.data(), static_cast<size_t>(n)));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(&hit->collider()->gameObject(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 0.02f);
        EXPECT_NEAR(Vector3::Dot(hit->normal, c.normal), 1.0f, 1e-3f);
    }
    // The floor is 2.0 away, so a sweep of 1.5 must end before it.
    EXPECT_EQ(physics().CapsuleCastNonAlloc(bottom, top, 0.5f, Vector3::Down(), hits, 1.5f, Physics::AllLayers,
                                            QueryTriggerInteraction::Ignore),
              0)
        << "too short";
}

TEST_F(CapsuleQueryTest, SweepHonoursLayersTriggersAndBodyParts) {
    GameObject* floor = Floor();
    floor->SetLayer(5);
    GameObject* zone = Box("Zone", {0.0f, 1.0f, 0.0f}, {4.0f, 0.5f, 4.0f}, 0.0f);
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    // A kinematic body with two boxes: the hit names the part hit, and the body.
    GameObject* cart = Box("Cart", {0.0f, -10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    // Kinematic, so gravity does not move the cart during the step below.
    BodyOf(cart).SetIsKinematic(true);
    GameObject* part = GameObject::Create("Lid");
    part->transform().SetParent(&cart->transform(), false);
    part->transform().SetLocalPosition({0.0f, 0.0f, 5.0f});
    part->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    Steps(1);

    auto cast = [&](Vector3 at, int mask, QueryTriggerInteraction triggers) {
        int n = physics().CapsuleCastNonAlloc(at, at + Vector3{0, 1, 0}, 0.25f, Vector3::Down(), hits, 5.0f, mask,
                                              triggers);
        const RaycastHit* hit = Closest(std::span<const RaycastHit>(hits.data(), static_cast<size_t>(n)));
        return hit ? hit->collider()->gameObject().Name() : std::string("none");
    };
    EXPECT_EQ(cast({0, 2, 0}, Physics::AllLayers, QueryTriggerInteraction::Ignore), "Floor");
    // The zone's top is at 1.25, above the floor, so it is the closest hit as soon as triggers
    // count.
    EXPECT_EQ(cast({0, 2, 0}, Physics::AllLayers, QueryTriggerInteraction::Collide), "Zone");
    // The mask leaves out layer 5 alone, which is the floor's. The sweep ends near y = -3.25, too
    // high to reach the cart, so nothing is left to hit.
    EXPECT_EQ(cast({0, 2, 0}, ~(1 << 5), QueryTriggerInteraction::Ignore), "none");
    // The lid sits at z = 5 with its top at -9.5, and the capsule's lower end starts at -6.25: a
    // hit after 3.25.
    EXPECT_EQ(cast({0, -6, 5}, Physics::AllLayers, QueryTriggerInteraction::Ignore), "Lid");
    // Reads what the last cast left in the shared array, so it must directly follow that cast. The
    // collider is the lid's, but the body belongs to its parent.
    EXPECT_EQ(hits[0].rigidbody(), &BodyOf(cart));
}

// The capsule starts inside a collider its caller ignores (a character's own capsule, one part of a body):
// the rest of the world is still found, including the other part of that same body.
TEST_F(CapsuleQueryTest, IgnoredCollidersAreNeverReported) {
    Floor();
    GameObject* own = Box("Own", {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f);
    // A body of two boxes: the capsule starts inside the upper one, the lower one lies below it.
    GameObject* cart = Box("Cart", {3.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
    BodyOf(cart).SetIsKinematic(true);
    GameObject* lid = GameObject::Create("Lid");
    lid->transform().SetParent(&cart->transform(), false);
    // Puts the lid at y = 1 in the world, with its top at 1.1, below the cart's underside at 1.5.
    lid->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    lid->AddComponent<BoxCollider>()->SetSize({1.0f, 0.2f, 1.0f});
    Steps(1);
    Collider* ownCollider = own->GetComponent<Collider>();
    Collider* cartCollider = cart->GetComponent<Collider>();
    Collider* lidCollider = lid->GetComponent<Collider>();

    struct Case {
        const char* name;
        Vector3 at;
        std::vector<Collider*> ignored;
        const char* swept;      // what the downward sweep reports first
        const char* overlapped; // what the capsule overlaps where it stands, "none" for nothing
    };
    const Case cases[] = {
        {"inside its own box", {0, 1, 0}, {ownCollider}, "Floor", "none"},
        {"inside its own box, not ignored", {0, 1, 0}, {}, "Floor", "Own"},
        {"one part of a body ignored", {3, 2, 0}, {cartCollider}, "Lid", "none"},
        {"both parts of a body ignored", {3, 2, 0}, {cartCollider, lidCollider}, "Floor", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the cart cases the capsule reaches from 1.9 to 2.5, inside the cart's 1.5 to 2.5 and
        // 0.8 above the lid.
        const Vector3 bottom = c.at + Vector3{0, 0.1f, 0}, top = c.at + Vector3{0, 0.3f, 0};
        int n = physics().CapsuleCastNonAlloc(bottom, top, 0.2f, Vector3::Down(), hits, 5.0f, Physics::AllLayers,
                                              QueryTriggerInteraction::Ignore, c.ignored);
        // Hits at distance 0 are colliders the capsule already starts in. They are dropped, so
        // that in the case with nothing ignored the box around the capsule does not hide the
        // floor.
        std::vector<RaycastHit> ahead;
        for (int i = 0; i < n; ++i)
            if (hits[static_cast<size_t>(i)].distance > 0.0f)
                ahead.push_back(hits[static_cast<size_t>(i)]);
        // Goes over all the hits, those at distance 0 included: an ignored collider may not appear
        // even as a starting overlap.
        for (int i = 0; i < n; ++i)
            for (Collider* ignored : c.ignored)
                EXPECT_NE(hits[static_cast<size_t>(i)].collider(), ignored);
        const RaycastHit* first = Closest(ahead);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->collider()->gameObject().Name(), c.swept);
        n = physics().ComputeCapsulePenetrations(bottom, top, 0.2f, penetrations, Physics::AllLayers,
                                                 QueryTriggerInteraction::Ignore, c.ignored);
        // The first entry is read only when something was found; otherwise it could still hold the
        // result of the previous case.
        EXPECT_EQ(n > 0 ? penetrations[0].collider()->gameObject().Name() : std::string("none"), c.overlapped);
    }
}

TEST_F(CapsuleQueryTest, PenetrationsPushOutOncePerCollider) {
    Floor();
    Box("Wall", {1.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 4.0f}, 0.0f); // face at x = 0.5
    // Sunk 0.2 into the floor and 0.1 into the wall.
    int n = physics().ComputeCapsulePenetrations({0.1f, 0.3f, 0.0f}, {0.1f, 1.3f, 0.0f}, 0.5f, penetrations,
                                                 Physics::AllLayers, QueryTriggerInteraction::Ignore);
    // The capsule lies against the wall along its height, yet the wall may count only once.
    ASSERT_EQ(n, 2);
    // The order of the results is not assumed; the name decides which values apply.
    for (int i = 0; i < n; ++i) {
        const ColliderPenetration& p = penetrations[static_cast<size_t>(i)];
        const std::string& name = p.collider()->gameObject().Name();
        SCOPED_TRACE(name);
        if (name == "Floor") {
            EXPECT_NEAR(Vector3::Dot(p.direction, Vector3::Up()), 1.0f, 1e-3f);
            EXPECT_NEAR(p.distance, 0.2f, 0.01f);
        } else {
            // The direction is the way out for the capsule: it reaches x = 0.1 + 0.5 = 0.6, past
            // the face at 0.5, so it has to move 0.1 to the left.
            EXPECT_NEAR(Vector3::Dot(p.direction, Vector3::Left()), 1.0f, 1e-3f);
            EXPECT_NEAR(p.distance, 0.1f, 0.01f);
        }
    }
    // Here the capsule's lower end is 0.5 above the floor and its side 2.0 from the wall, so
    // nothing overlaps.
    EXPECT_EQ(physics().ComputeCapsulePenetrations({-2.0f, 1.0f, 0.0f}, {-2.0f, 2.0f, 0.0f}, 0.5f, penetrations,
                                                   Physics::AllLayers, QueryTriggerInteraction::Ignore),
              0);
}

} // namespace
