#include "GameFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/SceneLoader.h"
#include "game/Economy/EconomyManager.h"
#include "game/GameTypes.h"

namespace {

using namespace Tumblewick;

// A scene's save layer and economy set up as a designer would write them, then loaded on a fresh install.
TEST(GameDesignerData, SceneSetsUpTheSaveLayerRecordsAndTheEconomyTables) {
    RegisterGameTypes();
    game_tests::ScratchDataDir dir;
    engine::World world;
    world.UseSteppedClock();
    auto file = std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(dir.Path()));
    SaveManager::UseSaveFile(file);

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
    EXPECT_EQ(economy->ComputeReward(BoneType::Skull), 120); // ragdoll 1 of [1, 3]
    EXPECT_EQ(economy->Money(), 250);

    SaveManager::UseSaveFile(nullptr);
}

TEST(GameDesignerData, AMisspelledFieldIsAnErrorNamingIt) {
    RegisterGameTypes();
    engine::World world;
    engine::LogCapture log;
    engine::LoadDiagnostics diagnostics;
    auto description = engine::SceneLoader::ReadText(
        "Hub.json", R"({"objects": [{"name": "Economy", "components": [{"type": "EconomyManager",
            "fields": {"_baseRewardSkul": 3}}]}]})",
        engine::AssetDatabase::Current(), diagnostics);
    EXPECT_FALSE(description);
    EXPECT_TRUE(log.Contains("_baseRewardSkul"));
}

} // namespace
