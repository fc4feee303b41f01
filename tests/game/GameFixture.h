#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/SaveFile.h"
#include "game/Save/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

namespace game_tests {

// A fresh data directory per test, removed afterwards.
class ScratchDataDir {
public:
    ScratchDataDir() {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() /
                ("tumblewick-game-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(_path);
    }
    ~ScratchDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A world with a save layer on a real save file in a scratch directory. Restart() simulates quitting and
// starting the game again on the same data directory.
class SavedGameTest : public ::testing::Test {
protected:
    SavedGameTest() { Start(); }
    ~SavedGameTest() override { Stop(); }

    // Runs before the save layer is created; tests use it to set the scene's records.
    std::function<void(Tumblewick::SaveManager&)> sceneSetup;

    void Start() {
        world = std::make_unique<engine::World>();
        world->UseSteppedClock();
        file = std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(dir.Path()));
        Tumblewick::SaveManager::UseSaveFile(file);
        world->BeginBatch();
        engine::GameObject* go = engine::GameObject::Create("SaveManager");
        save = go->AddComponent<Tumblewick::SaveManager>();
        if (sceneSetup)
            sceneSetup(*save);
        world->EndBatch();
    }
    void Stop() {
        world.reset();
        Tumblewick::SaveManager::UseSaveFile(nullptr);
        file.reset();
    }
    void Restart() {
        Stop();
        Start();
    }
    // A second look at the file on disk, as a separate process would see it.
    [[nodiscard]] std::string StoredText(const std::string& key) const {
        auto reopened = engine::SaveFile::Open(dir.Path());
        const std::string* text = reopened->LoadText(key);
        return text ? *text : std::string();
    }

    ScratchDataDir dir;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::SaveFile> file;
    Tumblewick::SaveManager* save = nullptr;
};

} // namespace game_tests
