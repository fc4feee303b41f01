/*
 * Moves, rests and deactivates bodies around trigger colliders and checks the enter, stay and exit
 * callbacks they cause. Most tests call Zone first, which creates the trigger and its ContactLog,
 * then step the world and count the log's entries by kind. An overlap should give one enter on its
 * first step, a stay on each later step, and one exit when it ends. A pair in which neither side
 * has a body gives nothing.
 */
#include "PhysicsFixture.h"

namespace {

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

class Triggers : public PhysicsTest {
protected:
    // A static 2 m trigger box centred at the origin.
    void Zone() {
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0.0f);
        zone->GetComponent<Collider>()->SetIsTrigger(true);
        zoneLog = zone->AddComponent<ContactLog>();
    }
    // Count of consecutive "TriggerStay" entries right after the enter.
    static int StaysAfterEnter(const ContactLog& log) {
        // Entries before the first enter are skipped, and after it the first entry that is neither
        // an enter nor a stay ends the count: enter, stay, stay, exit, stay gives 2.
        int stays = 0;
        bool entered = false;
        for (const auto& e : log.entries) {
            if (e.kind == "TriggerEnter")
                entered = true;
            else if (entered && e.kind == "TriggerStay")
                ++stays;
            else if (entered)
                break;
        }
        return stays;
    }

    // Both stay null until the test calls Zone.
    GameObject* zone = nullptr;
    ContactLog* zoneLog = nullptr;
};

TEST_F(Triggers, DynamicBodyFallingThroughEntersStaysAndExitsOnBothSides) {
    Zone();
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.25f, 1.0f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    BodyOf(ball).SetVelocity({0, -5, 0});
    // 60 steps are 1.2 s, in which the ball falls about 13 m, far more than the 4.25 m it needs to
    // leave the zone.
    Steps(60);
    for (const ContactLog* log : {zoneLog, ballLog}) {
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_EQ(log->Count("TriggerExit"), 1);
        EXPECT_GE(log->Count("TriggerStay"), 3);
        EXPECT_EQ(log->Count("Enter"), 0) << "a trigger is not a contact";
    }
    EXPECT_EQ(zoneLog->First("TriggerEnter")->other, "Ball");
    EXPECT_EQ(ballLog->First("TriggerEnter")->other, "Zone");
    // It passed straight through: the trigger did not push.
    EXPECT_LT(BodyOf(ball).velocity().y, -5.0f);
}

// Dispatch passes over components without a contact or trigger callback; one that overrides a single
// callback hears that one.
struct CountsTriggerStays : Component {
    // Overrides the stay callback alone, so its count can be held against that of the ContactLog
    // on the same object.
    int stays = 0;
    void OnTriggerStay(Collider& /*other*/) override { ++stays; }
};
struct CountsTriggerExits : Component {
    int exits = 0;
    void OnTriggerExit(Collider& /*other*/) override { ++exits; }
};

TEST_F(Triggers, ComponentOverridingOneCallbackHearsIt) {
    Zone();
    auto* zoneStays = zone->AddComponent<CountsTriggerStays>();
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.25f, 1.0f);
    auto* ballExits = ball->AddComponent<CountsTriggerExits>();
    BodyOf(ball).SetVelocity({0, -5, 0});
    Steps(60);
    EXPECT_EQ(zoneStays->stays, zoneLog->Count("TriggerStay"));
    EXPECT_GE(zoneStays->stays, 3);
    EXPECT_EQ(ballExits->exits, 1);
}

TEST_F(Triggers, KinematicBodyMovedThroughIsReportedToo) {
    Zone();
    GameObject* cart = Box("Cart", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    Rigidbody& body = BodyOf(cart);
    body.SetIsKinematic(true);
    for (int i = 0; i < 60; ++i) {
        // Each move starts from the position reached so far, so 60 steps carry the cart from x =
        // -3 to about 3, clear of the zone on both sides.
        body.MovePosition(body.position() + Vector3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    // The overlap lasts while the centre is within 1.25 of the origin, which is 25 steps; the
    // first is the enter, leaving 24 stays. The tolerance of 2 covers the steps at the edges.
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    // Inside for about (2 + 0.5) / 0.1 steps.
    EXPECT_NEAR(StaysAfterEnter(*zoneLog), 24, 2);
}

TEST_F(Triggers, RestingInsideStaysEveryStep) {
    Zone();
    GameObject* crate = Box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    BodyOf(crate).SetUseGravity(false);
    Steps(100);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    // 100 steps less the one that reports the enter. Nothing moves here, so this also requires
    // that a body at rest goes on being reported.
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 99);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
}

// The roles are reversed from the zone tests: the moving body carries the trigger, and the post is
// a plain collider without a body.
TEST_F(Triggers, TriggerCarriedByABodyMeetsStaticColliders) {
    Box("Post", {0, 0, 0}, {1, 1, 1}, 0.0f);
    GameObject* sensor = Sphere("Sensor", {-3, 0, 0}, 0.25f, 1.0f);
    sensor->GetComponent<Collider>()->SetIsTrigger(true);
    auto* log = sensor->AddComponent<ContactLog>();
    Rigidbody& body = BodyOf(sensor);
    body.SetIsKinematic(true);
    for (int i = 0; i < 60; ++i) {
        body.MovePosition(body.position() + Vector3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    EXPECT_EQ(log->First("TriggerEnter")->other, "Post");
}

TEST_F(Triggers, LeavingByDeactivationEndsTheOverlap) {
    Zone();
    GameObject* crate = Box("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    BodyOf(crate).SetUseGravity(false);
    Steps(5);
    crate->SetActive(false);
    Steps(5);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    // Being last in the log after five more steps, the exit was not followed by further stays.
    EXPECT_EQ(zoneLog->entries.back().kind, "TriggerExit");
    // Back again: a fresh enter.
    crate->SetActive(true);
    Steps(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
}

// The wall lies wholly inside the zone, so overlap alone is not enough: one of the two needs a
// body.
TEST_F(Triggers, StaticCollidersNeverTriggerEachOther) {
    Zone();
    Box("Wall", {0, 0, 0}, {1, 1, 1}, 0.0f);
    Steps(5);
    EXPECT_TRUE(zoneLog->entries.empty());
}

} // namespace
