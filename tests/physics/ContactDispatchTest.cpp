#include "PhysicsFixture.h"

#include <cmath>

namespace {

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

constexpr int kFloorLayer = 8;

class ContactDispatch : public PhysicsTest {
protected:
    // A 2 kg, 1 m box 0.3 m above the floor, moving down at 10 m/s, with logs on both.
    void DropBox() {
        floor = Floor();
        floor->SetLayer(kFloorLayer);
        floorLog = floor->AddComponent<ContactLog>();
        box = Box("Box", {0, 0.8f, 0}, {1, 1, 1}, 2.0f);
        boxLog = box->AddComponent<ContactLog>();
        BodyOf(box).SetVelocity({0, -10, 0});
    }
    void StepUntilEnterOn(ContactLog* log, int limit = 10) {
        for (int i = 0; i < limit && log->Count("Enter") == 0; ++i)
            Steps(1);
        ASSERT_EQ(log->Count("Enter"), 1);
    }
    void StepUntilEnter() { StepUntilEnterOn(boxLog); }

    GameObject* floor = nullptr;
    GameObject* box = nullptr;
    ContactLog* floorLog = nullptr;
    ContactLog* boxLog = nullptr;
};

TEST_F(ContactDispatch, HeadOnDropReportsApproachSpeedImpulseNormalAndTheOtherSide) {
    DropBox();
    StepUntilEnter();
    const ContactLog::Entry& hit = *boxLog->First("Enter");
    EXPECT_TRUE(Near(hit.normal, {0, 1, 0}, 1e-3f));
    const float normalSpeed = Vector3::Dot(hit.relativeVelocity, hit.normal);
    EXPECT_NEAR(normalSpeed, 10.0f, 0.5f);
    EXPECT_NEAR(hit.relativeVelocity.Magnitude(), normalSpeed, 0.05f);
    // Stopping 2 kg from about 10 m/s takes about 20 N·s, pushing the box up.
    const float normalImpulse = Vector3::Dot(hit.impulse, hit.normal);
    EXPECT_GT(normalImpulse, 15.0f);
    EXPECT_LT(normalImpulse, 30.0f);
    EXPECT_GE(hit.contactCount, 1);

    const Collider* floorCollider = floor->GetComponent<Collider>();
    EXPECT_EQ(hit.other, "Floor");
    EXPECT_EQ(hit.otherColliderId, floorCollider->GetInstanceID());
    EXPECT_EQ(hit.otherObjectId, floor->GetInstanceID());
    EXPECT_EQ(hit.layer, kFloorLayer);

    // The floor hears the same contact from its side: mirrored normal, velocity and impulse.
    ASSERT_EQ(floorLog->Count("Enter"), 1);
    const ContactLog::Entry& seen = *floorLog->First("Enter");
    EXPECT_EQ(seen.other, "Box");
    EXPECT_EQ(seen.layer, 0);
    EXPECT_TRUE(Near(seen.normal, -hit.normal, 1e-5f));
    EXPECT_TRUE(Near(seen.relativeVelocity, -hit.relativeVelocity, 1e-4f));
    EXPECT_TRUE(Near(seen.impulse, -hit.impulse, 1e-4f));
}

TEST_F(ContactDispatch, RestingContactStaysEveryStepWithoutASecondEnter) {
    DropBox();
    StepUntilEnter();
    const size_t before = boxLog->entries.size();
    Steps(100);
    EXPECT_EQ(boxLog->Count("Enter"), 1);
    EXPECT_EQ(boxLog->Count("Exit"), 0);
    EXPECT_EQ(boxLog->entries.size() - before, 100u);
    EXPECT_EQ(boxLog->Count("Stay"), 100);
    EXPECT_EQ(floorLog->Count("Stay"), 100);
    // Resting: the floor carries the weight, about m * g * dt per step once the box has settled.
    const ContactLog::Entry& last = boxLog->entries.back();
    EXPECT_NEAR(last.relativeVelocity.Magnitude(), 0.0f, 0.5f);
    EXPECT_LE(Vector3::Dot(last.impulse, last.normal), 2.0f * 9.81f * 0.02f + 0.2f);
}

// Every way a pair can stop touching ends it exactly once.
struct EndCase {
    const char* name;
    std::function<void(GameObject* box)> end;
    bool boxHearsExit; // the box itself is gone when destroyed
};

class ContactEnds : public ContactDispatch, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnds, ProduceExactlyOneExit) {
    DropBox();
    StepUntilEnter();
    Steps(5);
    GetParam().end(box);
    Steps(10);
    EXPECT_EQ(floorLog->Count("Exit"), 1) << GetParam().name;
    EXPECT_EQ(floorLog->Count("Enter"), 1) << GetParam().name;
    EXPECT_EQ(floorLog->entries.back().kind, "Exit") << GetParam().name;
    if (GetParam().boxHearsExit) {
        EXPECT_EQ(boxLog->Count("Exit"), 1) << GetParam().name;
        EXPECT_EQ(boxLog->entries.back().kind, "Exit") << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllWays, ContactEnds,
    ::testing::Values(
        EndCase{"teleport", [](GameObject* b) { b->transform().SetPosition({0, 50, 0}); }, true},
        EndCase{"kinematic", [](GameObject* b) { b->GetComponent<Rigidbody>()->SetIsKinematic(true); }, true},
        EndCase{"detectCollisionsOff",
                [](GameObject* b) { b->GetComponent<Rigidbody>()->SetDetectCollisions(false); }, true},
        EndCase{"colliderDisabled", [](GameObject* b) { b->GetComponent<Collider>()->SetEnabled(false); }, true},
        EndCase{"objectDeactivated", [](GameObject* b) { b->SetActive(false); }, true},
        EndCase{"objectDestroyed", [](GameObject* b) { Destroy(b); }, false}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

TEST_F(ContactDispatch, ExitOfADestroyedObjectStillCarriesItsIdsAndLayer) {
    DropBox();
    box->SetLayer(5);
    StepUntilEnter();
    const int32_t boxId = box->GetInstanceID();
    const int32_t colliderId = box->GetComponent<Collider>()->GetInstanceID();
    Destroy(box);
    Steps(2);
    const ContactLog::Entry* exit = floorLog->First("Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->otherObjectId, boxId);
    EXPECT_EQ(exit->otherColliderId, colliderId);
    EXPECT_EQ(exit->layer, 5);
    EXPECT_EQ(exit->other, "");
    EXPECT_EQ(exit->contactCount, 0);
}

TEST_F(ContactDispatch, HandlerThatDestroysTheOtherSideStopsTheRestOfThatContact) {
    DropBox();
    // The floor's collider is older, so the floor hears the contact first; it destroys the box.
    floorLog->onEnter = [&](ContactLog&, const Collision& c) { Destroy(c.gameObject()); };
    int boxHeard = 0; // the box's log dies with it: count from outside
    boxLog->onEnter = boxLog->onStay = boxLog->onExit = [&](ContactLog&, const Collision&) { ++boxHeard; };
    StepUntilEnterOn(floorLog);
    EXPECT_EQ(boxHeard, 0);
    Steps(3);
    EXPECT_EQ(floorLog->Count("Enter"), 1);
    EXPECT_EQ(floorLog->Count("Exit"), 1);
    EXPECT_EQ(floorLog->Count("Stay"), 0);
    EXPECT_EQ(world.Find("Box"), nullptr);
}

TEST_F(ContactDispatch, HandlerThatDisablesItsOwnColliderGetsNoStayAndOneExit) {
    DropBox();
    boxLog->onEnter = [&](ContactLog& log, const Collision&) { log.GetComponent<Collider>()->SetEnabled(false); };
    StepUntilEnter();
    // The floor (older collider) heard the enter first; once the box's collider is off nobody hears a stay,
    // and both sides hear the end.
    Steps(5);
    EXPECT_EQ(boxLog->Count("Stay"), 0);
    EXPECT_EQ(boxLog->Count("Exit"), 1);
    EXPECT_EQ(floorLog->Count("Enter"), 1);
    EXPECT_EQ(floorLog->Count("Stay"), 0);
    EXPECT_EQ(floorLog->Count("Exit"), 1);
}

TEST_F(ContactDispatch, BodyOnAChildObjectHearsContactsOfItsCollidersObject) {
    floor = Floor();
    GameObject* root = GameObject::Create("Root");
    root->transform().SetPosition({0, 1, 0});
    auto* body = root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<ContactLog>();
    GameObject* part = GameObject::Create("Part");
    part->transform().SetParent(&root->transform(), false);
    part->transform().SetLocalPosition({0, -0.25f, 0});
    part->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* partLog = part->AddComponent<ContactLog>();
    EXPECT_EQ(part->GetComponent<Collider>()->attachedRigidbody(), body);
    Steps(60);
    EXPECT_EQ(rootLog->Count("Enter"), 1);
    EXPECT_EQ(partLog->Count("Enter"), 1);
    // The sphere rests on the floor: the body's origin is its radius plus the offset above it.
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactDispatch, ForceAddedInsideAHandlerActsOnTheNextStep) {
    DropBox();
    Steps(1);
    Vector3 velocityInHandler;
    boxLog->onEnter = [&](ContactLog& log, const Collision&) {
        Rigidbody& body = *log.GetComponent<Rigidbody>();
        velocityInHandler = body.velocity();
        body.AddForce({0, 2000, 0}, ForceMode::Force);
        EXPECT_TRUE(Near(body.velocity(), velocityInHandler));
    };
    StepUntilEnter();
    Steps(1);
    // 2000 N for one step on 2 kg: +20 m/s minus gravity, against the floor's pull of nothing.
    EXPECT_GT(BodyOf(box).velocity().y, 15.0f);
}

} // namespace
