/*
 * Builds one hub scene from JSON text in a fresh world and checks that its components come out
 * with the values and references the text gives them. The types are registered first, then the
 * text is read into a description, and the description is built into objects. After that the
 * components are looked up by type and their fields compared. No frame is stepped, so the values
 * checked are those left by the build itself.
 */
#include "GameFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/UITypes.h"
#include "game/Environment/LevelGate.h"
#include "game/Environment/RagdollRespawnTrigger.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/GameTypes.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/UI/GameTryInfoRender.h"
#include "game/UI/MultiplierPointerController.h"
#include "game/UI/ResultsPanel.h"

namespace {

using namespace Tumblewick;

// The run's components as a hub scene writes them: every field name and reference resolves.
TEST(RunDesignerData, TheRunsComponentsReadTheirFieldsFromAScene) {
    // The scene names its components by type string, so both sets of types are registered before
    // the text is read.
    engine::RegisterUITypes();
    RegisterGameTypes();
    engine::World world;
    world.UseSteppedClock();
    // References are written as ids, and an id may belong to an object or to a component. Flow
    // names "results", an object, and must end up with the ResultsPanel on it, while "pointer" and
    // "total" are ids of components. Flow also refers to an object that comes later in the text,
    // so the order of objects must not matter.
    const std::string scene = R"({"objects": [
      {"name": "Flow", "id": "flow", "components": [{"type": "GameFlowManager",
          "fields": {"_resultsPanel": "results", "_debugLogs": true}}]},
      {"name": "Results", "id": "results", "transform": {"type": "RectTransform"}, "components": [
          {"type": "ResultsPanel", "fields": {"_root": "resultsRoot", "_totalText": "total",
              "_pointerController": "pointer", "_bounceScale": 1.2, "_confirmDelay": 2, "_pointerSpeed": 300}}],
       "children": [{"name": "Root", "id": "resultsRoot", "transform": {"type": "RectTransform"},
           "components": [{"type": "MultiplierPointerController", "id": "pointer",
               "fields": {"_multipliers": [2, 3], "_pingPong": false, "_unitsPerSecond": 450}}],
           "children": [{"name": "Total", "transform": {"type": "RectTransform"},
               "components": [{"type": "Text", "id": "total"}]}]}]},
      {"name": "Feed", "transform": {"type": "RectTransform"}, "components": [{"type": "GameTryInfoRender",
          "fields": {"_maxPerRow": 4, "_rowTimeWindow": 0.25, "_poolPrewarm": 0, "_rowsContainer": "rows"}}],
       "children": [{"name": "Rows", "id": "rows", "transform": {"type": "RectTransform"}}]},
      {"name": "Roster", "components": [{"type": "RagdollManager", "fields": {"_flowManager": "flow",
          "_jumpForce": 5000, "_jumpCooldownSeconds": 4, "_ragdollTemplates": [], "_actorInfos": []}}]},
      {"name": "Gate", "components": [{"type": "LevelGate", "fields": {"_targetLevel": 3}}]},
      {"name": "Respawn", "components": [{"type": "RagdollRespawnTrigger",
          "fields": {"_cooldown": -1, "_requireActiveRagdoll": false}}]},
      {"name": "Start", "components": [{"type": "RagdollTrigger"}]}
    ]})";
    engine::LoadDiagnostics diagnostics;
    auto description =
        engine::SceneLoader::ReadText("Hub.json", scene, engine::AssetDatabase::Current(), diagnostics);
    // Stops the test on failure, since the next line dereferences the description.
    ASSERT_TRUE(description);
    ASSERT_TRUE(engine::SceneLoader::Build(*description, engine::AssetDatabase::Current(), diagnostics));

    auto* flow = world.FindObjectOfType<GameFlowManager>();
    auto* results = world.FindObjectOfType<ResultsPanel>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->_resultsPanel.Get(), results);
    EXPECT_FLOAT_EQ(results->_bounceScale, 1.2f);
    auto* pointer = world.FindObjectOfType<MultiplierPointerController>();
    EXPECT_EQ(results->_pointerController.Get(), pointer);
    EXPECT_EQ(pointer->_multipliers, (std::vector<int32_t>{2, 3}));
    EXPECT_FALSE(pointer->_pingPong);
    EXPECT_EQ(world.FindObjectOfType<GameTryInfoRender>()->_maxPerRow, 4);
    auto* roster = world.FindObjectOfType<RagdollManager>();
    EXPECT_EQ(roster->_flowManager.Get(), flow);
    // The scene writes the whole number 4, which must arrive as a float.
    EXPECT_FLOAT_EQ(roster->_jumpCooldownSeconds, 4.0f);
    EXPECT_EQ(world.FindObjectOfType<LevelGate>()->_targetLevel, 3);
    EXPECT_FLOAT_EQ(world.FindObjectOfType<RagdollRespawnTrigger>()->_cooldown, 0.0f); // clamped
}

} // namespace
