#pragma once

#include "GameFixture.h"

#include "engine/core/AssetRef.h"
#include "engine/physics/Rigidbody.h"
#include "game/Economy/EconomyManager.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/RagDoll/Bone.h"
#include "game/RagDoll/Materials/RagdollMaterialHandler.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/ScoreHandle/FractureHandler.h"

#include <memory>
#include <vector>

namespace game_tests {

// A saved game with an economy and one ragdoll: actor, run scoring and material handler on its root, and
// bones on bodies below it (2 kg, no gravity): Skull, RibCage, two ArmBones, LegBone, in that order.
class RunTest : public SavedGameTest {
protected:
    RunTest() {
        Tumblewick::GameFlowManager::SetScoringEnabled(false);
        world->BeginBatch();
        economy = engine::GameObject::Create("Economy")->AddComponent<Tumblewick::EconomyManager>();
        ragdoll = engine::GameObject::Create("Ragdoll");
        actor = ragdoll->AddComponent<Tumblewick::RagdollActor>();
        materials = ragdoll->AddComponent<Tumblewick::RagdollMaterialHandler>();
        using Tumblewick::BoneType;
        for (BoneType type :
             {BoneType::Skull, BoneType::RibCage, BoneType::ArmBone, BoneType::ArmBone, BoneType::LegBone}) {
            engine::GameObject* go = engine::GameObject::Create(Tumblewick::BoneTypeName(type));
            go->transform().SetParent(&ragdoll->transform());
            auto* body = go->AddComponent<engine::Rigidbody>();
            body->SetMass(2.0f);
            body->SetUseGravity(false);
            bones.push_back(go->AddComponent<Tumblewick::Bone>());
        }
        for (size_t i = 0; i < bones.size(); ++i)
            bones[i]->_type = Types()[i];
        handler = ragdoll->AddComponent<Tumblewick::FractureHandler>();
        for (Tumblewick::Bone* bone : bones)
            handler->_bones.emplace_back(bone);
        handler->_materialHandler = materials;
        world->EndBatch();
        world->StepFrames(1, 0.02); // first frame: the material handler applies its start material
    }
    // The world goes first, so no test's handler of the static scoring event outlives the test's members.
    ~RunTest() override {
        Stop();
        Tumblewick::GameFlowManager::SetScoringEnabled(false);
    }

    static std::vector<Tumblewick::BoneType> Types() {
        using Tumblewick::BoneType;
        return {BoneType::Skull, BoneType::RibCage, BoneType::ArmBone, BoneType::ArmBone, BoneType::LegBone};
    }

    // A material the handler applies as the ragdoll's current one.
    template <typename Kind>
    std::shared_ptr<Kind> UseMaterial() {
        auto material = std::make_shared<Kind>();
        material->_materialName = "Test";
        kept.push_back(material);
        materials->SetMaterial(material.get());
        return material;
    }

    // A head-on impact strong enough for the default threshold, from a collider never seen before.
    void Break(Tumblewick::Bone* bone) {
        Tumblewick::ImpactSample s;
        s.otherId = ++_nextCollider;
        s.relativeVelocity = {0, 20, 0};
        s.hasContactPoint = true;
        s.firstNormal = {0, 1, 0};
        bone->HandleContact(s);
    }

    Tumblewick::PlayerProgressData& Progress() { return *save->PlayerData; }

    Tumblewick::EconomyManager* economy = nullptr;
    engine::GameObject* ragdoll = nullptr;
    Tumblewick::RagdollActor* actor = nullptr;
    Tumblewick::RagdollMaterialHandler* materials = nullptr;
    Tumblewick::FractureHandler* handler = nullptr;
    std::vector<Tumblewick::Bone*> bones;
    std::vector<std::shared_ptr<Tumblewick::RagdollMaterial>> kept;

private:
    int32_t _nextCollider = 1000;
};

} // namespace game_tests
