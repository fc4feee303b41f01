/*
 * Boots the app's save layer and loads a start scene from a throwaway directory tree, checking
 * both what a good scene sets up and what a failed load logs. The fixture supplies the tree and
 * the command line options, and the tests write scene files into it as they need them. The asset
 * root has to point at that tree before a start scene is loaded.
 */
#include "app/Boot.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/SaveFile.h"
#include "game/Save/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

class BootTest : public ::testing::Test {
protected:
    BootTest() {
        std::random_device rd;
        root = fs::temp_directory_path() / ("tumblewick-boot-" + std::to_string(rd()));
        fs::create_directories(root / "assets" / "scenes");
        options.dataDir = (root / "data").string();
    }
    ~BootTest() override {
        // The save file is held statically and would outlive the test, so it is detached before
        // its directory is deleted.
        Tumblewick::SaveManager::UseSaveFile(nullptr);
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(root, ec);
    }
    void WriteScene(const std::string& name, const std::string& json) {
        std::ofstream(root / "assets" / "scenes" / (name + ".json")) << json;
    }
    fs::path root;
    app::CommandLine options;
};

TEST_F(BootTest, TheDefaultSceneLoadsWithTheSaveLayerOnTheChosenDataDirectory) {
    app::BootState boot = app::Boot(options);
    ASSERT_TRUE(boot.saveFile);
    engine::World world;
    world.UseSteppedClock();
    engine::AssetDatabase::Current().SetRoot(root / "assets");
    WriteScene("Hub", R"({"objects": [{"name": "SaveManager", "components": [{"type": "SaveManager"}]}]})");
    // No scene is named in the options here, so this passes only if the default resolves to the
    // Hub file just written.
    EXPECT_TRUE(app::LoadStartScene(options));
    ASSERT_NE(Tumblewick::SaveManager::Instance(), nullptr);
    // Nothing asks for a save after this, so the new amount has to be readable at once through a
    // second opening of the same directory.
    Tumblewick::SaveManager::Instance()->PlayerData->SetWallet(42);
    auto reopened = engine::SaveFile::Open(root / "data");
    ASSERT_NE(reopened->LoadText("PlayerData"), nullptr);
    EXPECT_NE(reopened->LoadText("PlayerData")->find("\"Wallet\":42"), std::string::npos);
}

TEST_F(BootTest, ANamedSceneThatIsMissingOrBrokenFailsWithItsFileNamed) {
    (void)app::Boot(options);
    engine::World world;
    engine::AssetDatabase::Current().SetRoot(root / "assets");
    engine::LogCapture log;
    options.scene = "Nope";
    EXPECT_FALSE(app::LoadStartScene(options));
    EXPECT_TRUE(log.Contains("Nope.json"));
    // This file exists and is valid JSON but names an unknown component type. The capture still
    // holds the first failure's lines, so the check below looks for a text that only this scene
    // contains.
    WriteScene("Broken", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchComponent"}]}]})");
    options.scene = "Broken";
    EXPECT_FALSE(app::LoadStartScene(options));
    EXPECT_TRUE(log.Contains("NoSuchComponent"));
}

} // namespace
