/*
 * Loads scenes written as JSON text and checks the values that arrive on the components. Loading
 * has two stages: ReadText turns the text into a description, and Build creates the objects from
 * it in the current world. Types have to be registered before the text is read. The failing cases
 * stop at the first stage, with a log capture already in place to catch the message that names the
 * field.
 */
#include "GameFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/SceneLoader.h"
#include "game/Economy/EconomyManager.h"
#include "game/GameLayers.h"
#include "game/GameTypes.h"
#include "game/RagDoll/Bone.h"

namespace {

using namespace Tumblewick;

// A scene's save layer and economy set up as a designer would write them, then loaded on a fresh install.
TEST(GameDesignerData, SceneSetsUpTheSaveLayerRecordsAndTheEconomyTables) {
    RegisterGameTypes();
    // Declared first and so destroyed last: the directory outlives the world and the local handle
    // of the save file opened in it.
    game_tests::ScratchDataDir dir;
    engine::World world;
    world.UseSteppedClock();
    auto file = std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(dir.Path()));
    // The save file has to be in place before Build, which creates the SaveManager from the scene
    // text.
    SaveManager::UseSaveFile(file);

    // The per-level list is left empty so that the base reward of 40 is used, and ragdoll index 1
    // picks the multiplier 3.
    const std::string scene = R"({"objects": [
      {"name": "SaveManager", "components": [{"type": "SaveManager", "fields": {
          "PlayerData": {"_wallet": 250, "_currentRagdollIndex": 1},
          "SettingsData": {"_lookSensivity": 0.5, "_isVibration": true}}}]},
      {"name": "Economy", "components": [{"type": "EconomyManager", "fields": {
          "_baseRewardSkull": 40, "_ragdollRewardMultipliersByIndex": [1, 3], "_skullRewardsByLevel": []}}]}
    ]})";
    engine::LoadDiagnostics diagnostics;
    auto description =
        engine::SceneLoader::ReadText("Hub.json", scene, engine::AssetDatabase::Current(), diagnostics);
    ASSERT_TRUE(description);
    ASSERT_TRUE(engine::SceneLoader::Build(*description, engine::AssetDatabase::Current(), diagnostics));

    SaveManager* save = SaveManager::Instance();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->PlayerData->Wallet(), 250);
    EXPECT_FLOAT_EQ(save->SettingsData->LookSensivity(), 0.5f);
    EXPECT_TRUE(save->SettingsData->Vibration());
    EconomyManager* economy = EconomyManager::Instance();
    ASSERT_NE(economy, nullptr);
    // 40 x 3 = 120; with index 0 it would be 40.
    EXPECT_EQ(economy->ComputeReward(BoneType::Skull), 120); // ragdoll 1 of [1, 3]
    // The scene gives the economy no money of its own; the figure comes from the saved wallet.
    EXPECT_EQ(economy->Money(), 250);

    // The file was handed over through a static call, so it is taken back here and does not carry
    // over into the next test.
    SaveManager::UseSaveFile(nullptr);
}

TEST(GameDesignerData, AMisspelledFieldIsAnErrorNamingIt) {
    RegisterGameTypes();
    engine::World world;
    // Has to exist before ReadText, since it can only catch what is logged during its lifetime.
    engine::LogCapture log;
    engine::LoadDiagnostics diagnostics;
    auto description = engine::SceneLoader::ReadText(
        "Hub.json", R"({"objects": [{"name": "Economy", "components": [{"type": "EconomyManager",
            "fields": {"_baseRewardSkul": 3}}]}]})",
        engine::AssetDatabase::Current(), diagnostics);
    EXPECT_FALSE(description);
    EXPECT_TRUE(log.Contains("_baseRewardSkul"));
}

// Designer data names the game's layers; numbers stay accepted, and a name nobody gave a layer is an error
// naming the field.
TEST(GameDesignerData, LayersAndLayerMasksAreWrittenByName) {
    RegisterGameTypes();
    // Layer and mask are raw JSON fragments pasted into the scene, so the quotes and brackets are
    // part of the value. That lets one table hold both names and numbers.
    struct Case {
        const char* layer;
        const char* mask;
        int expectedLayer;
        int32_t expectedMask;
    };
    // Ragdoll is layer 8, so its bit is 0x100; Default adds bit 0, giving 0x101. -257 has every
    // bit set except bit 8 and has to come through with its sign intact.
    const Case cases[] = {
        {R"("Ragdoll")", R"(["Default", "Ragdoll"])", GameLayers::Ragdoll, 0x101},
        {"8", "-257", GameLayers::Ragdoll, -257},
        {R"("Ignore Raycast")", R"(["Ragdoll"])", 2, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " / " + c.mask);
        // A new world for each case, so Find can only meet the Shin of this pass.
        engine::World world;
        const std::string scene = std::string(R"({"objects": [{"name": "Shin", "layer": )") + c.layer +
                                  R"(, "components": [{"type": "Bone", "fields": {"_collisionLayers": )" +
                                  c.mask + "}}]}]}";
        engine::LoadDiagnostics diagnostics;
        auto description = engine::SceneLoader::ReadText("Layers.json", scene,
                                                         engine::AssetDatabase::Current(), diagnostics);
        ASSERT_TRUE(description);
        ASSERT_TRUE(engine::SceneLoader::Build(*description, engine::AssetDatabase::Current(), diagnostics));
        engine::GameObject* shin = world.Find("Shin");
        ASSERT_NE(shin, nullptr);
        EXPECT_EQ(shin->layer(), c.expectedLayer);
        EXPECT_EQ(shin->GetComponent<Bone>()->_collisionLayers.value, c.expectedMask);
    }
    EXPECT_EQ(engine::LayerMask::LayerToName(GameLayers::Ragdoll), "Ragdoll");

    engine::World world;
    engine::LogCapture log;
    engine::LoadDiagnostics diagnostics;
    auto description = engine::SceneLoader::ReadText(
        "Layers.json", R"({"objects": [{"name": "Shin", "components": [{"type": "Bone",
            "fields": {"_collisionLayers": ["Ragdol"]}}]}]})",
        engine::AssetDatabase::Current(), diagnostics);
    EXPECT_FALSE(description);
    EXPECT_TRUE(log.Contains("_collisionLayers")) << "the error names the field";
}

} // namespace
