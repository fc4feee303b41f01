#include "HubFixture.h"

#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/Input/MoveLookController.h"
#include "game/Economy/EconomyManager.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/UI/GameTryInfoRender.h"
#include "game/UI/MultiplierPointerController.h"
#include "game/UI/ResultsPanel.h"
#include "engine/ui/Text.h"
#include "game/RagDoll/Materials/RagdollMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/RagdollActor.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;
using Tumblewick::SaveManager;

class HubScene : public scenario_tests::HubFixture {
protected:
    void Load() {
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    }
    [[nodiscard]] Transform* Part(const std::string& root, const std::string& child) const {
        GameObject* go = world->Find(root);
        return go ? go->transform().Find(child) : nullptr;
    }
};

// The hub is the scene a fresh install opens: it must load, run and draw without a single complaint, and
// start the save layer, the economy and the full material catalogue with a player's first values.
TEST_F(HubScene, LoadsCleanlyWithTheSaveLayerEconomyAndCatalogue) {
    Load();
    world->StepFrames(120, 1.0 / 60.0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << Problems();

    SaveManager* save = SaveManager::Instance();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->PlayerData->Wallet(), 0);
    EXPECT_TRUE(save->SettingsData->Vibration());
    // Inside the range the settings slider and the camera clamp to.
    EXPECT_GE(save->SettingsData->LookSensivity(), 0.01f);
    EXPECT_LE(save->SettingsData->LookSensivity(), 0.5f);

    auto* economy = Tumblewick::EconomyManager::Instance();
    ASSERT_NE(economy, nullptr);
    EXPECT_EQ(economy->Money(), 0);
    EXPECT_EQ(economy->ComputeReward(Tumblewick::BoneType::Skull), 100);

    // The catalogue is looked up by id: slot i must hold the material whose id is i.
    auto* catalogue = world->FindObjectOfType<Tumblewick::RagdollMaterialsHolder>();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->Count(), 7);
    for (int id = 0; id < 7; ++id) {
        const Tumblewick::RagdollMaterial* material = catalogue->GetById(id);
        ASSERT_NE(material, nullptr) << "no material with id " << id;
        EXPECT_EQ(material->Id(), id);
    }

    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_NE(world->FindObjectOfType<Light>(), nullptr);
}

// The roster spawns the saved ragdoll at the plaza and hangs it, as a puppet, from the walking character's
// anchor; the follow camera looks at the character from behind, not from inside it.
TEST_F(HubScene, TheSavedRagdollHangsFromTheCharacterInView) {
    Load();
    world->StepFrames(60, 1.0 / 60.0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    auto* actor = world->FindObjectOfType<Tumblewick::RagdollActor>();
    ASSERT_NE(actor, nullptr);
    EXPECT_FALSE(actor->ActiveRagdoll());
    Transform* anchor = world->Find("Anchor") ? &world->Find("Anchor")->transform() : nullptr;
    ASSERT_NE(anchor, nullptr);
    EXPECT_LT((actor->transform().position() - anchor->position()).Magnitude(), 0.05f);
    for (const Rigidbody* body : actor->gameObject().GetComponentsInChildren<Rigidbody>())
        EXPECT_TRUE(body->isKinematic()) << body->gameObject().Name();

    const Transform& camera = Camera::main()->transform();
    const Vector3 player = world->Find("Player")->transform().position();
    EXPECT_GT((camera.position() - player).Magnitude(), 3.0f);
    EXPECT_GT(Vector3::Dot(camera.forward(), player - camera.position()), 0.0f) << "the character is behind the camera";
}

// Every renderer draws with its own material, and the zone volumes go through the transparent pass so the
// world behind them stays visible. Seen from high above, with the follow camera stopped, all of the hub is in view.
TEST_F(HubScene, EveryRendererDrawsAndTheZonesAreTinted) {
    Load();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The move-look bridge is what steps the follow camera.
    world->FindObjectOfType<Tumblewick::MoveLookController>()->SetEnabled(false);
    camera->transform().SetPositionAndRotation({0.0f, 150.0f, 55.0f}, Quaternion::Euler(90, 0, 0));
    world->StepFrames(2, 1.0 / 60.0);
    const auto opaque = device().DrawsIn(RenderPass::Opaque);
    const auto transparent = device().DrawsIn(RenderPass::Transparent);
    auto drewIn = [](const auto& draws, const MeshRenderer* r) {
        return std::any_of(draws.begin(), draws.end(), [&](const auto& d) { return d.renderer == r; });
    };
    const auto renderers = world->FindObjectsOfType<MeshRenderer>();
    ASSERT_GT(renderers.size(), 30u);
    for (const MeshRenderer* r : renderers) {
        ASSERT_NE(r->sharedMaterial(), nullptr) << r->gameObject().Name();
        EXPECT_TRUE(drewIn(opaque, r) || drewIn(transparent, r)) << r->gameObject().Name() << " was not drawn";
    }
    for (const char* top : {"Top_Gentle", "Top_Steep"}) {
        Transform* zone = Part(top, "StartZone");
        ASSERT_NE(zone, nullptr) << top;
        EXPECT_TRUE(drewIn(transparent, zone->gameObject().GetComponent<MeshRenderer>())) << top;
        EXPECT_TRUE(zone->gameObject().GetComponent<Collider>()->isTrigger()) << top;
    }
}

// The walking character must be able to climb both slopes and stand in their start zones: each slope is
// walkable but the two differ in steepness, and each start zone sits on solid ground.
TEST_F(HubScene, SlopesAreWalkableAndDifferAndTheStartZonesStandOnSolidGround) {
    Load();
    world->StepFrames(1, 1.0 / 60.0);
    float angles[2] = {};
    const char* slopes[2] = {"Slope_Gentle", "Slope_Steep"};
    for (int i = 0; i < 2; ++i) {
        Transform* surface = Part(slopes[i], "Surface");
        ASSERT_NE(surface, nullptr) << slopes[i];
        // Beside the obstacles: the walkway lane, a third of the way up.
        const Vector3 probe = surface->position() - surface->right() * 5.5f - surface->forward() * 10.0f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(probe + Vector3::Up() * 5.0f, Vector3::Down(), hit, 20.0f)) << slopes[i];
        angles[i] = std::acos(std::clamp(hit.normal.y, -1.0f, 1.0f)) * 57.29578f;
        EXPECT_LT(angles[i], 45.0f) << slopes[i];
        EXPECT_GT(angles[i], 8.0f) << slopes[i];
    }
    EXPECT_GT(angles[1] - angles[0], 5.0f);

    for (const char* top : {"Top_Gentle", "Top_Steep"}) {
        Transform* zone = Part(top, "StartZone");
        ASSERT_NE(zone, nullptr);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(zone->position(), Vector3::Down(), hit, 5.0f, Physics::DefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore))
            << top << ": the start zone floats";
        EXPECT_FALSE(hit.collider()->isTrigger());
    }
}

} // namespace

namespace {

// The run flow shows the scene's own results screen: hidden while walking, opened with the run's total on
// its label, and the reward feed builds its rows and chips from the shipped templates.
TEST_F(HubScene, ResultsScreenAndRewardFeedAreWiredToTheRun) {
    Load();
    world->StepFrames(2, 1.0 / 60.0);
    auto* flow = world->FindObjectOfType<Tumblewick::GameFlowManager>();
    ASSERT_NE(flow, nullptr);
    Tumblewick::ResultsPanel* panel = flow->_resultsPanel.Get();
    ASSERT_NE(panel, nullptr) << "the run flow has no results screen";
    ASSERT_NE(panel->_root.Get(), nullptr);
    EXPECT_FALSE(panel->_root->activeInHierarchy());
    ASSERT_NE(panel->_pointerController.Get(), nullptr);
    EXPECT_EQ(panel->_pointerController->_cells.size(), panel->_pointerController->_multipliers.size());

    panel->Show(120, [](int32_t) {});
    world->StepFrames(2, 1.0 / 60.0);
    EXPECT_TRUE(panel->_root->activeInHierarchy());
    ASSERT_NE(panel->_totalText.Get(), nullptr);
    EXPECT_NE(panel->_totalText->text().find("120"), std::string::npos) << panel->_totalText->text();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();

    auto* feed = world->FindObjectOfType<Tumblewick::GameTryInfoRender>(true);
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->_rowTemplate);
    EXPECT_TRUE(feed->_chipTemplate);
}

} // namespace

namespace {

// A run on the real hub: the character arrives at the gentle slope's start zone with the puppet behind it,
// the zone turns the puppet loose, it tumbles down the slope, comes to rest and the results screen opens.
TEST_F(HubScene, APuppetReleasedAtTheGentleTopTumblesDownAndTheResultsOpen) {
    Load();
    world->StepFrames(30, 1.0 / 60.0);
    GameObject* top = world->Find("Top_Gentle");
    ASSERT_NE(top, nullptr);
    auto* motor = world->Find("Player")->GetComponent<CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    // Onto the platform, clear of the zone, then backing towards the lip at walking pace, as a player would
    // arrive: the anchor, a metre behind, passes the lip into the zone over the slope.
    const Vector3 lip = top->transform().position();
    motor->SetPositionAndRotation(lip + Vector3(0, 0, 7.0f), Quaternion::Identity());
    world->StepFrames(30, 1.0 / 60.0);
    for (float z = 7.0f; z > 0.3f; z -= 0.1f) {
        motor->SetPositionAndRotation(lip + Vector3(0, 0, z), Quaternion::Identity(), false);
        world->StepFrames(1, 1.0 / 60.0);
    }
    auto* actor = world->FindObjectOfType<Tumblewick::RagdollActor>();
    ASSERT_NE(actor, nullptr);
    const float topY = top->transform().position().y;

    Tumblewick::ResultsPanel* panel = world->FindObjectOfType<Tumblewick::GameFlowManager>()->_resultsPanel.Get();
    ASSERT_NE(panel, nullptr);
    bool released = false;
    float lowest = topY;
    for (int frame = 0; frame < 60 * 40 && !panel->_root->activeInHierarchy(); ++frame) {
        world->StepFrames(1, 1.0 / 60.0);
        released = released || actor->ActiveRagdoll();
        if (actor->ActiveRagdoll())
            lowest = std::min(lowest, actor->transform().position().y);
    }
    EXPECT_TRUE(released) << "the start zone did not turn the puppet loose";
    EXPECT_LT(lowest, topY - 8.0f) << "the ragdoll did not go down the slope";
    EXPECT_TRUE(panel->_root->activeInHierarchy())
        << "no results screen after the run; the ragdoll is at " << actor->transform().position().y << " m up, "
        << actor->transform().position().z << " m along";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

} // namespace

namespace {

// The steep slope's door opens when the puppet reaches its sensor with a player level of at least 1 and
// stays shut for a new player.
TEST_F(HubScene, TheSteepGateOpensOnlyFromLevelOne) {
    for (int level : {0, 1}) {
        SCOPED_TRACE("player level " + std::to_string(level));
        world.reset(); // a fresh hub for each case
        world = std::make_unique<World>();
        world->UseSteppedClock();
        render = &world->AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
        Load();
        SaveManager::Instance()->PlayerData->SetPlayerLevel(level);
        world->StepFrames(30, 1.0 / 60.0);
        GameObject* gate = world->Find("LevelGate");
        ASSERT_NE(gate, nullptr);
        Transform* door = gate->transform().Find("Door");
        ASSERT_NE(door, nullptr);
        auto* motor = world->Find("Player")->GetComponent<CharacterMotor>();
        // Up the walkway at walking pace, facing the door, to just short of it; the puppet hangs behind.
        const Vector3 up = Quaternion::Euler(-28, 0, 0) * Vector3::Forward();
        const Vector3 gatePos = gate->transform().position();
        for (float d = 8.0f; d > 0.6f; d -= 0.1f) {
            const Vector3 p = gatePos - up * d;
            motor->SetPositionAndRotation(Vector3(gatePos.x - 5.5f, p.y, p.z), Quaternion::Identity(), false);
            world->StepFrames(1, 1.0 / 60.0);
        }
        world->StepFrames(5, 1.0 / 60.0);
        EXPECT_EQ(door->gameObject().activeSelf(), level < 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    }
}

} // namespace
