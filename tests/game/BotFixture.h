#pragma once

#include "FrameStepping.h"
#include "RoadFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/Bots/BotAgent.h"
#include "game/Bots/BotManager.h"
#include "game/Bots/BotScenePoints.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game_tests {

// A walker with an anchor, a name label and a two-body ragdoll (pelvis and a jointed leg with a mesh), as a
// bot template file would be. `rootComponents` lets a test move the walker's parts elsewhere.
inline std::string BotTemplateJson(const std::string& rootComponents = R"(
        {"type": "NavMeshAgent", "fields": {"_speed": 5, "_acceleration": 20, "_stoppingDistance": 0.2}},
        {"type": "BotAgent", "fields": {"_botAnchor": "anchor", "_attachable": "ragdoll"}},
        {"type": "BotMaterialHandler", "fields": {"_toggles": ["toggle"]}})") {
    return R"({"root": {"name": "Bot", "components": [)" + rootComponents + R"(],
      "children": [
        {"name": "Anchor", "id": "anchor", "transform": {"position": [0, 1.5, -0.6]}},
        {"name": "Label", "transform": {"position": [0, 2.3, 0]},
         "components": [{"type": "TextLabel", "id": "text"}, {"type": "BotNameBillboard", "fields": {"_label": "text"}}]},
        {"name": "Ragdoll", "transform": {"position": [0, 1.5, -0.6]},
         "components": [
           {"type": "Rigidbody", "id": "pelvisBody", "fields": {"_mass": 4, "_isKinematic": true}},
           {"type": "BoxCollider", "fields": {"_size": [0.3, 0.2, 0.2]}},
           {"type": "AttachableBot", "id": "ragdoll", "fields": {"_rigidbody": "pelvisBody"}}],
         "children": [
           {"name": "Leg", "transform": {"position": [0, -0.35, 0]},
            "components": [
              {"type": "Rigidbody", "fields": {"_mass": 2, "_isKinematic": true, "_constraints": "FreezeRotationY"}},
              {"type": "BoxCollider", "fields": {"_size": [0.15, 0.4, 0.15]}},
              {"type": "ConfigurableJoint", "fields": {"_connectedBody": "pelvisBody", "_anchor": [0, 0.2, 0],
                "_xMotion": "Locked", "_yMotion": "Locked", "_zMotion": "Locked"}},
              {"type": "MeshFilter", "fields": {"_sharedMesh": "Cube"}},
              {"type": "MeshRenderer"},
              {"type": "OutlineAndMaterialToggle", "id": "toggle", "fields": {"_isAi": true}}]}]}
      ]}})";
}

// A flat walkable floor 60 m across, top at y = 0, as the only bake source.
struct FlatFloorSource final : engine::NavGeometrySource {
    void AppendNavGeometry(engine::NavGeometry& out) const override {
        out.AddBox({0.0f, -0.1f, 0.0f}, {60.0f, 0.2f, 60.0f}, engine::Quaternion::Identity(), true);
    }
};

// The bots' world in miniature: a navigation mesh over a floor, physics, the scene points (two spawns, two
// activity points, one slope entry 12 m away), a camera, a catalogue of two looks and a manager with one bot
// template, reading the three names of tests/data/resources/Nicknames.txt. Nothing starts until a frame is
// stepped; tests adjust the manager and points first.
class BotWorld : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;

    BotWorld() {
        engine::Random::InitState(1234);
        SetUpScene(world);
    }

    // Builds the scene into w (the current World), pointing the fixture's members at it.
    void SetUpScene(engine::World& w) {
        w.UseSteppedClock();
        engine::AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/tests/data");
        botTemplate = TemplateFrom("Bot.json", BotTemplateJson());
        (void)engine::PhysicsWorld::Of(w);
        nav = &w.GetOrAddSystem<engine::NavMeshSystem>();
        nav->AddGeometrySource(&floor);
        EXPECT_TRUE(nav->Bake(engine::NavMeshBuildSettings{}));

        engine::GameObject* pointsObject = engine::GameObject::Create("BotPoints");
        points = pointsObject->AddComponent<Tumblewick::BotScenePoints>();
        points->_spawnPoints = {Point("Spawn_A", {-4, 0, 0}), Point("Spawn_B", {4, 0, 0})};
        points->_activityPoints = {Point("Activity_A", {-6, 0, 6}), Point("Activity_B", {6, 0, 6})};
        points->_slopeEntryPoints = {Point("SlopeEntry", {0, 0, 12})};

        camera = &engine::GameObject::Create("Camera")->transform();
        camera->SetPosition({0, 5, -8});

        engine::GameObject* catalogueObject = engine::GameObject::Create("Catalogue");
        catalogue = catalogueObject->AddComponent<Tumblewick::RagdollMaterialsHolder>();
        catalogue->_materials = std::vector<Tumblewick::RagdollMaterialsHolder::Entry>{Look(0, "Plain", 1.0f),
                                                                                        Look(1, "Shiny", 1.0f)};

        engine::GameObject* managerObject = engine::GameObject::Create("BotManager");
        manager = managerObject->AddComponent<Tumblewick::BotManager>();
        manager->_points = points;
        manager->_materialsHolder = catalogue;
        manager->_cameraTransform = camera;
        manager->_botTemplates = {engine::AssetRef<engine::JsonTemplate>(botTemplate)};
        manager->_nicknamesResourcePath = "Nicknames";
    }

    engine::Transform* Point(const char* name, engine::Vector3 at) {
        engine::Transform* t = &engine::GameObject::Create(name)->transform();
        t->SetPosition(at);
        return t;
    }
    static Tumblewick::RagdollMaterialsHolder::Entry Look(int id, const char* name, float weight) {
        auto material = std::make_shared<Tumblewick::DefaultMaterial>();
        material->_id = id;
        material->_dropWeight = weight;
        material->_visualMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Standard"), name);
        return Tumblewick::RagdollMaterialsHolder::Entry(material);
    }

    void Step(double seconds) { StepFor(world, seconds, kFrame); }
    template <typename Pred>
    bool StepUntil(Pred pred, double maxSeconds) {
        return game_tests::StepUntil(world, pred, maxSeconds, kFrame);
    }

    [[nodiscard]] std::vector<Tumblewick::BotAgent*> ActiveBots() const {
        std::vector<Tumblewick::BotAgent*> out;
        for (const engine::Ref<engine::GameObject>& bot : manager->Active())
            if (bot)
                out.push_back(bot->GetComponent<Tumblewick::BotAgent>());
        return out;
    }

    engine::LogCapture log;
    FlatFloorSource floor; // outlives every World that bakes from it
    engine::World world;
    engine::NavMeshSystem* nav = nullptr;
    std::shared_ptr<engine::JsonTemplate> botTemplate;
    Tumblewick::BotScenePoints* points = nullptr;
    engine::Transform* camera = nullptr;
    Tumblewick::RagdollMaterialsHolder* catalogue = nullptr;
    Tumblewick::BotManager* manager = nullptr;
};

} // namespace game_tests
