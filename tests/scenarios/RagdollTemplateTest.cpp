#include "HubFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/RagDoll/Bone.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/RagDoll/RagdollActorInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/core/AssetDatabase.h"
#include "game/ScoreHandle/FractureHandler.h"
#include "game/RagDoll/Materials/OutlineAndMaterialToggle.h"
#include "game/RagDoll/Materials/RagdollMaterialHandler.h"

#include <map>

namespace {

using namespace engine;

class RagdollTemplate : public scenario_tests::HubFixture {
protected:
    // A plain static floor, top at y = 0.
    void Floor() {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    }
    GameObject* Spawn(const char* path, Vector3 at) {
        auto original = AssetDatabase::Current().Load<JsonTemplate>(path);
        EXPECT_TRUE(original) << path << "\n" << Problems();
        return original ? Instantiate(*original, at, Quaternion::Euler(0, 30, 0)) : nullptr;
    }
};

// Every ragdoll character is built alike: eleven jointed bodies, each a bone of the right kind with
// a mesh that its material handler and outline toggle drive. Dropped from above the floor it falls, stays in
// one piece and comes to rest lying on the floor once its actor turns it loose.
class RagdollTemplates : public RagdollTemplate, public ::testing::WithParamInterface<const char*> {};

TEST_P(RagdollTemplates, TurnedLooseItFallsInOnePieceAndRestsOnTheFloor) {
    Floor();
    GameObject* root = Spawn(GetParam(), {0.0f, 2.5f, 0.0f});
    ASSERT_NE(root, nullptr);

    const auto bodies = root->GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(bodies.size(), 11u);
    const auto bones = root->GetComponentsInChildren<Tumblewick::Bone>();
    std::map<Tumblewick::BoneType, int> kinds;
    for (const Tumblewick::Bone* bone : bones)
        ++kinds[bone->_type];
    EXPECT_EQ(kinds, (std::map<Tumblewick::BoneType, int>{{Tumblewick::BoneType::Skull, 1},
                                                         {Tumblewick::BoneType::RibCage, 2},
                                                         {Tumblewick::BoneType::ArmBone, 4},
                                                         {Tumblewick::BoneType::LegBone, 4}}));
    EXPECT_EQ(root->GetComponentsInChildren<ConfigurableJoint>().size(), 10u); // every body but the pelvis hangs from its parent
    EXPECT_EQ(root->GetComponentsInChildren<Tumblewick::OutlineAndMaterialToggle>().size(), 11u);
    auto* handler = root->GetComponent<Tumblewick::RagdollMaterialHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->_bones.size(), 11u);
    EXPECT_EQ(handler->_toggles.size(), 11u);

    // A puppet hangs still until its actor turns it loose.
    Transform* pelvis = &root->transform();
    const float startY = pelvis->position().y;
    world->StepFrames(30, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(pelvis->position().y, startY) << "a puppet falls before it is turned loose";
    auto* actor = root->GetComponent<Tumblewick::RagdollActor>();
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(root->GetComponent<Tumblewick::FractureHandler>(), nullptr);
    actor->_enableAutoRespawn = false; // no roster here to respawn it
    actor->EnterRagdollMode();
    world->StepFrames(300, 1.0 / 60.0); // five seconds
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << Problems();

    EXPECT_LT(pelvis->position().y, startY - 1.5f) << "the puppet did not fall";
    for (const Rigidbody* body : bodies) {
        const Vector3 p = body->transform().position();
        const std::string& name = body->gameObject().Name();
        EXPECT_GT(p.y, -0.05f) << name << " sank through the floor";
        EXPECT_LT(p.y, 0.8f) << name << " is not lying on the floor";
        // Held together by its joints: no body drifts from the pelvis further than a limb's reach.
        EXPECT_LT((p - pelvis->position()).Magnitude(), 1.3f) << name << " came apart";
        EXPECT_LT(body->velocity().Magnitude(), 0.3f) << name << " is still moving";
    }
    for (const MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>())
        EXPECT_NE(renderer->sharedMaterial(), nullptr) << renderer->gameObject().Name();
}

// The six characters of the roster, in roster order.
INSTANTIATE_TEST_SUITE_P(Roster, RagdollTemplates,
                         ::testing::Values("templates/Ragdoll_Puppet.json", "templates/Ragdoll_Tiny.json",
                                           "templates/Ragdoll_Lanky.json", "templates/Ragdoll_Chunky.json",
                                           "templates/Ragdoll_Heavy.json", "templates/Ragdoll_Giant.json"));

// Each ragdoll character's card data names its picture, and the picture loads.
TEST_F(RagdollTemplate, EveryRagdollInfoHasAPicture) {
    for (const char* name : {"Puppet", "Tiny", "Lanky", "Chunky", "Heavy", "Giant"}) {
        SCOPED_TRACE(name);
        const auto info =
            AssetDatabase::Current().Load<Tumblewick::RagdollActorInfo>(std::string("ragdolls/") + name + ".json");
        ASSERT_NE(info, nullptr) << Problems();
        EXPECT_EQ(info->DisplayName, name);
        ASSERT_NE(info->Sprite, nullptr);
        EXPECT_GE(info->Sprite->width(), 8);
        EXPECT_GE(info->Sprite->height(), 8);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

} // namespace
