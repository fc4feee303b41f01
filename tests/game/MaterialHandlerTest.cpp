/*
 * Checks how a RagdollMaterialHandler applies a material to bones, meshes and colliders, stores
 * the choice and picks one at start-up, and how a fractured bone makes its toggle flash. The
 * fixture builds the ragdoll in code on top of a real save layer, so a selection can be followed
 * from SetMaterial() to the file on disk. The flash tests reuse that ragdoll and drive it by
 * raising a bone's fracture event and stepping short frames.
 */
#include "GameFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialHandler.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/Materials/RubberMaterial.h"
#include "game/RagDoll/Materials/RunTotalMultiplierMaterial.h"
#include "game/RagDoll/Materials/TitaniumMaterial.h"
#include "game/Save/RagdollMaterialsStore.h"

namespace {

using namespace Tumblewick;
using engine::Material;

// Each call returns a separate object, so bones share no look; tests tell the looks apart by name.
std::shared_ptr<Material> RenderMaterial(const char* name) {
    return std::make_shared<Material>(engine::Shader::Find("Standard"), name);
}

// A two-bone ragdoll with a mesh and toggle per bone, built in code, plus a few materials.
class MaterialHandlerTest : public game_tests::SavedGameTest {
protected:
    // The base constructor has already created the world and the save layer, so objects can be
    // created here.
    MaterialHandlerTest() {
        defaultMaterial = Make<DefaultMaterial>(0);
        titanium = Make<TitaniumMaterial>(4);
        gold = Make<GoldMaterial>(5);
        rubber = Make<RubberMaterial>(2);
        // Rubber alone gets a physics material and gold alone a look, so each effect can be traced
        // to one kind.
        rubber->_physicsMaterial = std::make_shared<engine::PhysicMaterial>("Bouncy");
        gold->_visualMaterial = RenderMaterial("GoldLook");

        root = engine::GameObject::Create("Ragdoll");
        for (const char* name : {"Skull", "Chest"}) {
            engine::GameObject* part = engine::GameObject::Create(name);
            part->transform().SetParent(&root->transform());
            // Without gravity the parts stay where they are while tests step frames.
            part->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            part->AddComponent<engine::BoxCollider>();
            Bone* bone = part->AddComponent<Bone>();
            bone->SetFractureForceThreshold(400);
            bone->SetMinNormalRatio(0.8f);
            auto* renderer = part->AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterials({RenderMaterial("Skin")});
            // This is the resting mask that the flash tests expect to see restored.
            renderer->SetRenderingLayerMask(1);
            auto* toggle = part->AddComponent<OutlineAndMaterialToggle>();
            toggle->_fillMaterial = RenderMaterial("Fill");
            bones.push_back(bone);
            toggles.push_back(toggle);
            renderers.push_back(renderer);
        }
        // Created last, so its empty arrays fill from the parts.
        handler = root->AddComponent<RagdollMaterialHandler>();
        handler->_defaultMaterial = engine::AssetRef<RagdollMaterial>(defaultMaterial);
        for (OutlineAndMaterialToggle* toggle : toggles)
            handler->_toggles.emplace_back(toggle);
    }

    // Sets just the id; other fields keep the class defaults, such as titanium's threshold
    // multiplier of 1.5.
    template <typename T>
    std::shared_ptr<T> Make(int id) {
        auto m = std::make_shared<T>();
        m->_id = id;
        return m;
    }

    std::shared_ptr<DefaultMaterial> defaultMaterial;
    std::shared_ptr<TitaniumMaterial> titanium;
    std::shared_ptr<GoldMaterial> gold;
    std::shared_ptr<RubberMaterial> rubber;
    engine::GameObject* root = nullptr;
    RagdollMaterialHandler* handler = nullptr;
    std::vector<Bone*> bones;
    std::vector<OutlineAndMaterialToggle*> toggles;
    std::vector<engine::MeshRenderer*> renderers;
};

TEST_F(MaterialHandlerTest, TitaniumToughensFromCapturedDefaultsAndAnyOtherKindRestoresThem) {
    handler->SetMaterial(titanium.get());
    // The fixture's 400 times 1.5 gives 600. The next two values start from the bone's own
    // defaults, 1.2 and 8.0, which the fixture leaves alone.
    EXPECT_FLOAT_EQ(bones[0]->FractureForceThreshold(), 600.0f);
    EXPECT_FLOAT_EQ(bones[0]->MinImpulseNs(), 1.2f * 1.2f);
    EXPECT_FLOAT_EQ(bones[0]->MinNormalSpeed(), 8.0f * 1.1f);
    // Multiplying the current value instead of the captured one would give 900 here.
    handler->SetMaterial(titanium.get()); // no compounding
    EXPECT_FLOAT_EQ(bones[0]->FractureForceThreshold(), 600.0f);
    handler->SetMaterial(gold.get());
    EXPECT_FLOAT_EQ(bones[0]->FractureForceThreshold(), 400.0f);
    EXPECT_FLOAT_EQ(bones[0]->MinNormalRatio(), 0.8f);

    // Results are kept in range: a multiplier of -1 on 400 ends at 0, not -400, and 0.8 * 2 = 1.6
    // is capped at 1.
    titanium->_fractureThresholdMultiplier = -1.0f;
    titanium->_minNormalRatioMultiplier = 2.0f;
    handler->SetMaterial(titanium.get());
    EXPECT_FLOAT_EQ(bones[1]->FractureForceThreshold(), 0.0f);
    EXPECT_FLOAT_EQ(bones[1]->MinNormalRatio(), 1.0f);
    handler->SetMaterial(nullptr); // the default, toughness included
    EXPECT_EQ(handler->CurrentMaterial(), defaultMaterial.get());
    EXPECT_FLOAT_EQ(bones[1]->FractureForceThreshold(), 400.0f);
}

TEST_F(MaterialHandlerTest, ApplyingPaintsMeshesRaisesCallsTheHookAndStoresTheSelection) {
    std::vector<const RagdollMaterial*> changes;
    handler->OnMaterialChanged.Add([&](const RagdollMaterial* m) { changes.push_back(m); });
    // Set before applying, because the selection is stored under the current ragdoll's index: key
    // 3 gets gold's id 5.
    save->PlayerData->SetCurrentRagdollIndex(3);
    handler->SetMaterial(gold.get());
    EXPECT_EQ(changes, (std::vector<const RagdollMaterial*>{gold.get()}));
    EXPECT_EQ(renderers[1]->sharedMaterial()->Name(), "GoldLook");
    EXPECT_EQ(save->PlayerData->SelectedMaterialByRagdoll()->at(3), 5);
    // StoredText() opens the file afresh, so this shows that the selection is on disk without any
    // further save call.
    EXPECT_NE(StoredText("SelectedMaterialByRagdoll").find(R"({"RagdollIndex":3,"SelectedIndex":5})"),
              std::string::npos);
}

TEST_F(MaterialHandlerTest, RubberSwapsColliderMaterialsAndLaterKindsLeaveThem) {
    auto* collider = bones[0]->GetComponent<engine::Collider>();
    handler->SetMaterial(rubber.get());
    EXPECT_EQ(collider->sharedMaterial(), rubber->_physicsMaterial);
    // Gold has no physics material of its own, and a null one leaves the collider as it is instead
    // of clearing it.
    handler->SetMaterial(gold.get());
    EXPECT_EQ(collider->sharedMaterial(), rubber->_physicsMaterial);
}

TEST_F(MaterialHandlerTest, StartUpAppliesAnOwnedSavedSelectionElseTheDefault) {
    engine::GameObject* catalogueObject = engine::GameObject::Create("Catalogue");
    auto* catalogue = catalogueObject->AddComponent<RagdollMaterialsHolder>();
    // Six slots, with titanium in slot 4 to match its id.
    catalogue->_materials.emplace(6);
    (*catalogue->_materials)[4] = engine::AssetRef<RagdollMaterial>(titanium);

    (*save->PlayerData->SelectedMaterialByRagdoll())[0] = 4; // not owned yet
    // The handler makes its start-up choice during this frame. Id 4 is saved for ragdoll 0 but not
    // owned, so the default is applied without overwriting the record.
    world->StepFrames(1);
    EXPECT_EQ(handler->CurrentMaterial(), defaultMaterial.get());
    EXPECT_EQ(save->PlayerData->SelectedMaterialByRagdoll()->at(0), 4); // left as it was

    // A fresh ragdoll once the material is owned.
    RagdollMaterialsStore::Instance().SetOwned(0, 4, true);
    // The first handler has already made its start-up choice, so a new one is needed to see the
    // effect of ownership. Its listener is added before the frame to catch that single change.
    engine::GameObject* second = engine::GameObject::Create("Ragdoll2");
    auto* other = second->AddComponent<RagdollMaterialHandler>();
    int changes = 0;
    other->OnMaterialChanged.Add([&](const RagdollMaterial*) { ++changes; });
    world->StepFrames(1);
    EXPECT_EQ(other->CurrentMaterial(), titanium.get());
    EXPECT_EQ(changes, 1);
}

TEST_F(MaterialHandlerTest, ShortColliderArrayIsReportedOnceAndSkipped) {
    // Leaves two bones but one collider, so the second bone has no partner. Applying rubber twice
    // must still log one warning.
    handler->_colliders.pop_back();
    engine::LogCapture log;
    handler->SetMaterial(rubber.get());
    handler->SetMaterial(rubber.get());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "colliders"), 1);
}

// Watches the first bone's renderer and triggers its toggle by raising the bone's event directly,
// with no collision needed.
class FlashTest : public MaterialHandlerTest {
protected:
    uint32_t Mask() const { return renderers[0]->renderingLayerMask(); }
    std::string Look() const { return renderers[0]->sharedMaterial()->Name(); }
    void Fracture() { bones[0]->Fractured.Raise(BoneType::Skull); }
    // Adding 0.5 rounds to the nearest frame, so 0.45 s gives 45 frames of 0.01 s even if the
    // float product falls just short.
    void Seconds(float s) { world->StepFrames(static_cast<int>(s * 100 + 0.5f), 0.01); }
};

TEST_F(FlashTest, AFractureOutlinesAndFillsForHalfASecondAndASecondOneRestartsTheWait) {
    // Lets start-up finish first, so that applying the initial material does not fall inside the
    // flash.
    world->StepFrames(1);
    Fracture();
    // The outline replaces the mask: the value is exactly bit 5, without the resting bit 1.
    EXPECT_EQ(Mask(), 1u << 5);
    EXPECT_EQ(Look(), "Fill");
    Seconds(0.3f);
    Fracture();
    Seconds(0.45f);
    EXPECT_EQ(Mask(), 1u << 5); // 0.75 s after the first, 0.45 s after the second
    // Now 0.55 s after the second fracture, past the half second.
    Seconds(0.1f);
    EXPECT_EQ(Mask(), 1u);
    EXPECT_EQ(Look(), "Skin");
}

TEST_F(FlashTest, PauseFreezesTheFlashAndAMaterialChangeDuringItIsKept) {
    world->StepFrames(1);
    Fracture();
    engine::Time::SetTimeScale(0.0f);
    // At time scale 0 these 200 frames add nothing to the wait, which runs on scaled time.
    Seconds(2.0f);
    EXPECT_EQ(Mask(), 1u << 5);
    handler->SetMaterial(gold.get());
    EXPECT_EQ(Look(), "GoldLook");
    engine::Time::SetTimeScale(1.0f);
    // The end of the flash restores the mask but must not put back "Skin", the look from before
    // the flash, over the newer gold one.
    Seconds(0.6f);
    EXPECT_EQ(Mask(), 1u);
    EXPECT_EQ(Look(), "GoldLook");
}

TEST_F(FlashTest, DisablingTheToggleMidFlashEndsTheFlash) {
    world->StepFrames(1);
    Fracture();
    // The look and mask come back at once; no frame is stepped before the checks.
    toggles[0]->SetEnabled(false);
    EXPECT_EQ(Mask(), 1u);
    EXPECT_EQ(Look(), "Skin");
    Fracture(); // no longer listening
    EXPECT_EQ(Mask(), 1u);
}

} // namespace
