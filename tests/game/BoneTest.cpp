/*
 * Checks when a contact breaks a bone. Most tests feed hand-made impact samples to HandleContact
 * and count the Fractured events, which leaves each number under the test's control; the last two
 * drop a real box and let the physics engine report the hit. A sample has to pass the layer mask,
 * the normal speed and ratio limits and the minimum impulse before its average force is held
 * against the threshold. Collider ids matter throughout, because a hit is debounced per collider.
 */
#include "game/RagDoll/Bone.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

using namespace Tumblewick;
using engine::Vector3;

class BoneTest : public physics_test::PhysicsTest {
protected:
    BoneTest() {
        engine::GameObject* go = engine::GameObject::Create("Skull");
        go->AddComponent<engine::Rigidbody>()->SetMass(2.0f);
        go->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        bone = go->AddComponent<Bone>();
        bone->Fractured.Add([this](BoneType t) { fractures.push_back(t); });
    }
    // A head-on hit along +Y from collider `id`.
    static ImpactSample Hit(float speed, float impulse, int32_t id = 7) {
        ImpactSample s;
        s.otherId = id;
        s.relativeVelocity = {0, speed, 0};
        s.impulse = {0, impulse, 0};
        s.hasContactPoint = true;
        s.firstNormal = {0, 1, 0};
        return s;
    }
    Bone* bone = nullptr;
    std::vector<BoneType> fractures;
};

TEST_F(BoneTest, ImpactRulesDecideFractures) {
    struct Case {
        const char* what;
        ImpactSample contact;
        bool fractures;
    };
    ImpactSample glancing = Hit(10, 50);
    // The total speed is the root of 22.913² + 10², which is 25 m/s, and 10 / 25 = 0.4 lies under
    // the minimum ratio of 0.5.
    glancing.relativeVelocity = {22.913f, 10.0f, 0}; // 10 m/s along the normal, but only 0.4 of 25 m/s
    ImpactSample maskedOut = Hit(10, 50);
    maskedOut.otherLayer = 3;
    ImpactSample noNormal = Hit(10, 0);
    noNormal.hasContactPoint = false;
    const Case cases[] = {
        {"no impulse reported: 2 kg at 10 m/s over 0.02 s is 1000 N", Hit(10, 0), true},
        {"below the minimum normal speed", Hit(4, 0), false},
        {"glancing, however hard", glancing, false},
        {"tiny impulse of 1 N s", Hit(10, 1.0f), false},
        {"impulse of 10 N s is exactly the threshold of 500 N", Hit(10, 10.0f), true},
        {"just below the threshold", Hit(10, 9.99f), false},
        {"without contact points the full speed counts", noNormal, true},
        {"layer not in the mask", maskedOut, false},
    };
    // Clears only bit 3, so layer 3 is refused and the other layers still count.
    bone->_collisionLayers.value = ~(1 << 3);
    int32_t id = 100;
    for (const Case& c : cases) {
        fractures.clear();
        ImpactSample contact = c.contact;
        contact.otherId = ++id; // a fresh collider each time: no debounce in play
        bone->HandleContact(contact);
        EXPECT_EQ(!fractures.empty(), c.fractures) << c.what;
    }
    // The three hits are the 1000 N estimate, the one exactly at 500 N and the one without contact
    // points.
    EXPECT_EQ(bone->HitCount(), 3);
    EXPECT_TRUE(bone->IsFractured());
}

TEST_F(BoneTest, OneColliderBreaksOncePerContactAndNotAgainWithinTheCooldown) {
    bone->HandleContact(Hit(10, 0));
    bone->HandleContact(Hit(10, 0)); // stays: ignored
    EXPECT_EQ(fractures.size(), 1u);
    bone->EndContact(7);
    Steps(5); // 0.1 s
    bone->HandleContact(Hit(10, 0));
    // Ending the contact is not enough: the cooldown since the last counted hit still runs.
    EXPECT_EQ(fractures.size(), 1u);
    Steps(5); // 0.2 s since the hit
    // Counts without another EndContact, so the hit refused at 0.1 s neither opened a contact nor
    // restarted the cooldown.
    bone->HandleContact(Hit(10, 0));
    EXPECT_EQ(fractures.size(), 2u);
    bone->HandleContact(Hit(10, 0, 8)); // another collider is judged on its own
    EXPECT_EQ(bone->HitCount(), 3);
}

TEST_F(BoneTest, OneShotBoneIgnoresLaterImpactsAndSettersClamp) {
    bone->_oneShotFracture = true;
    // The two hits use different collider ids, so the second is refused by the one-shot flag and
    // not by the debounce.
    bone->HandleContact(Hit(10, 0, 1));
    bone->HandleContact(Hit(20, 0, 2));
    EXPECT_EQ(bone->HitCount(), 1);
    EXPECT_EQ(fractures.size(), 1u);

    bone->SetMinNormalRatio(1.5f);
    EXPECT_FLOAT_EQ(bone->MinNormalRatio(), 1.0f);
    bone->SetFractureForceThreshold(-5.0f);
    EXPECT_FLOAT_EQ(bone->FractureForceThreshold(), 0.0f);
    bone->SetMinImpulseNs(-1.0f);
    EXPECT_FLOAT_EQ(bone->MinImpulseNs(), 0.0f);
    bone->SetMinNormalSpeed(-1.0f);
    EXPECT_FLOAT_EQ(bone->MinNormalSpeed(), 0.0f);
}

TEST_F(BoneTest, DebugLinesExplainEachDecision) {
    bone->_debugLogs = true;
    engine::LogCapture log;
    // One sample per outcome: 4 m/s is under the 8 m/s minimum, 1 N s is under 1.2, and the third
    // has no impulse, so its force is estimated as 2 kg * 10 m/s / 0.02 s = 1000 N.
    bone->HandleContact(Hit(4, 0, 1));
    bone->HandleContact(Hit(10, 1.0f, 2));
    bone->HandleContact(Hit(10, 0, 3));
    EXPECT_TRUE(log.Contains("Bone 'Skull' ignore sliding contact with '' (vn=4.000 < 8.000 or ratio=1.00 < 0.50)"));
    EXPECT_TRUE(log.Contains("Bone 'Skull' ignore tiny impulse with '' (J=1.000 < 1.200 N\u00b7s)"));
    EXPECT_TRUE(log.Contains("Bone 'Skull' collision with '': impulse=0.00, normalImp=0.00, avgF=1000.0 N"));
    EXPECT_TRUE(log.Contains("Bone 'Skull' fractured. Force=1000.0 N, Threshold=500.0 N, Hit Count=1"));
}

// Real contacts from the physics engine: a 2 kg bone box dropped onto the floor at 10 m/s.
class BoneOnRealPhysics : public physics_test::PhysicsTest {
protected:
    int Drop(float threshold) {
        Floor();
        engine::GameObject* go = Box("Skull", {0, 0.6f, 0}, {0.3f, 0.3f, 0.3f}, 2.0f);
        BodyOf(go).SetVelocity({0, -10, 0});
        Bone* bone = go->AddComponent<Bone>();
        // Set before the first step, so the threshold is in place when the box lands.
        bone->SetFractureForceThreshold(threshold);
        Steps(30);
        return bone->HitCount();
    }
};

TEST_F(BoneOnRealPhysics, FracturesAboveTheThresholdOnly) {
    EXPECT_EQ(Drop(500.0f), 1); // about 20 N s over 0.02 s: about 1000 N; resting afterwards adds nothing
}

// The same drop gives about 1000 N, a fifth of this threshold.
TEST_F(BoneOnRealPhysics, HoldsBelowTheThreshold) { EXPECT_EQ(Drop(5000.0f), 0); }

} // namespace
