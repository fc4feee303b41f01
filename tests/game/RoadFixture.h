#pragma once

#include "FrameStepping.h"
#include "GameFixture.h"
#include "PlayerRig.h"
#include "TemplateFrom.h"
#include "TestServices.h"
#include "UiBuilders.h"

#include "engine/character/CharacterController.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/JsonTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Analytics/EventSender.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Economy/EconomyManager.h"
#include "game/Environment/AttachHandler.h"
#include "game/Environment/RagdollTrigger.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/Input/InputLocks.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/UI/GameTryInfoRender.h"

#include <memory>
#include <string>

namespace game_tests {

// A three-box ragdoll as its template file would be. The pelvis is the root and carries the actor, so its
// collider is the one a start zone or gate reacts to; bones break at modest impacts (a drop of a metre does
// it), the skull on the head, the rib cage on the chest, a leg bone on the pelvis.
inline const char* RagdollTemplateJson() {
    // Parts refer to each other by id, and some ids, such as `skull` and `ribs`, are used above
    // the place that declares them. Child positions are relative to the parent, so the head sits
    // 0.45 + 0.45 = 0.9 m above the pelvis. The boxes start 5 cm apart: between pelvis and chest
    // 0.45 - 0.15 - 0.25 = 0.05. If a size or position changes, keep such a gap so that the boxes
    // do not start overlapped. The bodies are kinematic at first, as the ragdoll is a puppet until
    // it is let loose.
    return R"({"root": {"name": "Ragdoll", "id": "pelvis",
      "components": [
        {"type": "Rigidbody", "fields": {"_mass": 4, "_isKinematic": true}},
        {"type": "BoxCollider", "fields": {"_size": [0.4, 0.3, 0.3]}},
        {"type": "Attachable"},
        {"type": "Bone", "id": "leg", "fields": {"_type": "LegBone", "_fractureForceThreshold": 100,
                                               "_minNormalSpeed": 1.5, "_minImpulseNs": 0.2}},
        {"type": "RagdollActor", "id": "actor", "fields": {"_ragdollRoot": "pelvis", "_debugLogs": false}},
        {"type": "RagdollMaterialHandler", "id": "materials"},
        {"type": "FractureHandler", "fields": {"_bones": ["skull", "ribs", "leg"], "_ragdollActor": "actor",
                                              "_materialHandler": "materials"}}
      ],
      "children": [
        {"name": "Chest", "transform": {"position": [0, 0.45, 0]},
         "components": [
           {"type": "Rigidbody", "fields": {"_mass": 6, "_isKinematic": true}},
           {"type": "BoxCollider", "fields": {"_size": [0.5, 0.5, 0.3]}},
           {"type": "Bone", "id": "ribs", "fields": {"_type": "RibCage", "_fractureForceThreshold": 100,
                                                    "_minNormalSpeed": 1.5, "_minImpulseNs": 0.2}}],
         "children": [
           {"name": "CameraTarget", "transform": {"position": [0, 0.45, 0]},
            "components": [
              {"type": "Rigidbody", "fields": {"_mass": 2, "_isKinematic": true}},
              {"type": "BoxCollider", "fields": {"_size": [0.3, 0.3, 0.3]}},
              {"type": "Bone", "id": "skull", "fields": {"_type": "Skull", "_fractureForceThreshold": 100,
                                                        "_minNormalSpeed": 1.5, "_minImpulseNs": 0.2}}]}]}
      ]}})";
}

// The hub in miniature on real physics, with everything the road of a run passes through: the save layer,
// analytics, economy, attachment handler, a floor (top at y = 0), the walking character with its anchor
// (1.5 m up, 1 m behind) and follow camera, a spawn root at the origin, the run flow with the results
// screen, the reward feed and the roster with one ragdoll template. Physics steps are 1/50 s.
class RoadTest : public SavedGameTest {
protected:
    static constexpr double kFrame = 1.0 / 50.0;

    RoadTest() : analytics(dir.Path()) {
        // Locks and scoring outlive a test, so values left by an earlier one are cleared before
        // the objects that read them exist.
        Tumblewick::InputLocks::ResetForTests();
        Tumblewick::GameFlowManager::SetScoringEnabled(false);
        // The templates are made ahead of the batch because the feed and the roster are given
        // references to them inside it.
        ragdollTemplate = TemplateFrom("Ragdoll.json", RagdollTemplateJson());
        rowTemplate =
            TemplateFrom("Row.json", R"({"root": {"name": "Row", "transform": {"type": "RectTransform"}}})");
        chipTemplate =
            TemplateFrom("Chip.json", R"({"root": {"name": "Chip", "transform": {"type": "RectTransform"},
            "components": [{"type": "FractureInfoRender", "fields": {"_infoText": "label"}}],
            "children": [{"name": "Label", "transform": {"type": "RectTransform"},
                          "components": [{"type": "Text", "id": "label"}]}]}})");

        (void)engine::PhysicsWorld::Of(*world);
        world->BeginBatch();
        engine::GameObject::Create("EventSender")->AddComponent<Tumblewick::EventSender>();
        economy = engine::GameObject::Create("Economy")->AddComponent<Tumblewick::EconomyManager>();
        engine::GameObject::Create("AttachHandler")->AddComponent<Tumblewick::AttachHandler>();
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        // A box 1 m high centred at -0.5 has its top at y = 0; its 60 m sides reach 30 m each way
        // from the origin.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});

        const PlayerRig rig = PlayerRig::Create();
        player = rig.player;
        character = rig.character;
        anchor = rig.anchor;
        camera = engine::GameObject::Create("Camera")->AddComponent<Tumblewick::ExampleCharacterCamera>();
        spawnRoot = &engine::GameObject::Create("SpawnRoot")->transform();

        results = ResultsScreen::Build();
        flow = engine::GameObject::Create("GameFlow")->AddComponent<Tumblewick::GameFlowManager>();
        flow->_resultsPanel = results.panel;

        engine::GameObject* feedObject = engine::GameObject::CreateWith<engine::RectTransform>("Feed");
        feedRoot = &MakeRect("FeedRoot", static_cast<engine::RectTransform*>(&feedObject->transform()));
        feedRows = &MakeRect("Rows", feedRoot);
        feedTotal = MakeLabel("Total", feedRoot);
        feed = feedObject->AddComponent<Tumblewick::GameTryInfoRender>();
        feed->_root = &feedRoot->gameObject();
        feed->_rowsContainer = feedRows;
        feed->_sessionTotalText = feedTotal;
        feed->_rowTemplate = engine::AssetRef<engine::JsonTemplate>(rowTemplate);
        feed->_chipTemplate = engine::AssetRef<engine::JsonTemplate>(chipTemplate);
        feed->_poolPrewarm = 4;

        roster = engine::GameObject::Create("Roster")->AddComponent<Tumblewick::RagdollManager>();
        roster->_spawnRoot = spawnRoot;
        roster->_attachTarget = anchor;
        // With one template, index 0 is the valid one; a test that switches ragdolls has to add
        // another before calling SwitchTo.
        roster->_ragdollTemplates = {engine::AssetRef<engine::JsonTemplate>(ragdollTemplate)};
        world->EndBatch();
        results.panel->Hide();
    }
    ~RoadTest() override {
        // The order matters: stopping can still make components give back locks or change scoring,
        // so the static state is reset afterwards. Stop is called in this body, while members such
        // as the analytics and the fake advertisements still exist.
        Stop();
        Tumblewick::GameFlowManager::SetScoringEnabled(false);
        Tumblewick::InputLocks::ResetForTests();
    }

    // A start zone: a 1.2 m trigger cube centred at `centre`.
    Tumblewick::RagdollTrigger* StartZone(engine::Vector3 centre) {
        engine::GameObject* zone = engine::GameObject::Create("StartZone");
        zone->transform().SetPosition(centre);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetSize({1.2f, 1.2f, 1.2f});
        // As a trigger the box reports what enters it and does not block the ragdoll or the
        // character.
        box->SetIsTrigger(true);
        return zone->AddComponent<Tumblewick::RagdollTrigger>();
    }

    // One frame is 0.02 s, so Run(1.0) is 50 frames and Run(kFrame) a single one.
    void Run(double seconds) { StepFor(*world, seconds, kFrame); }
    // Frames until pred holds or the time runs out; true when it held.
    template <typename Pred>
    bool RunUntil(Pred pred, double maxSeconds) {
        // Running out of time gives false and the test goes on, so callers wrap this in
        // ASSERT_TRUE when later steps depend on the condition.
        return StepUntil(*world, pred, maxSeconds, kFrame);
    }
    // This reads through `save`, so it must not be called once a test has destroyed the save
    // layer.
    Tumblewick::PlayerProgressData& Progress() { return *save->PlayerData; }

    SharedAnalytics analytics;
    FakeRewardedAds ads;
    // Held by the fixture so that a test can hand out further references, for instance to list the
    // ragdoll template a second time as index 1.
    std::shared_ptr<engine::JsonTemplate> ragdollTemplate, rowTemplate, chipTemplate;
    Tumblewick::EconomyManager* economy = nullptr;
    engine::GameObject* player = nullptr;
    engine::CharacterController* character = nullptr;
    engine::Transform* anchor = nullptr;
    Tumblewick::ExampleCharacterCamera* camera = nullptr;
    engine::Transform* spawnRoot = nullptr;
    ResultsScreen results;
    Tumblewick::GameFlowManager* flow = nullptr;
    engine::RectTransform* feedRoot = nullptr;
    engine::RectTransform* feedRows = nullptr;
    engine::Text* feedTotal = nullptr;
    Tumblewick::GameTryInfoRender* feed = nullptr;
    Tumblewick::RagdollManager* roster = nullptr;
};

} // namespace game_tests
