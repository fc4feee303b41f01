#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/Save/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace scenario_tests {

// The shipped assets folder, a headless world with a recording renderer and a save file in a scratch
// directory, types registered the way the executable's boot registers them. The log capture starts before
// anything loads so a test sees every line the content produced.
class HubFixture : public ::testing::Test {
protected:
    HubFixture() {
        engine::RegisterUITypes();
        Tumblewick::RegisterGameTypes();
        world = std::make_unique<engine::World>();
        world->UseSteppedClock();
        render = &world->AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderDevice>());
        render->SetViewportSize(540, 960);
        engine::AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/assets");
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("tumblewick-hub-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        file = std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(dir));
        Tumblewick::SaveManager::UseSaveFile(file);
    }
    ~HubFixture() override {
        world.reset();
        Tumblewick::SaveManager::UseSaveFile(nullptr);
        file.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    [[nodiscard]] const engine::NullRenderDevice& device() const {
        return static_cast<const engine::NullRenderDevice&>(render->Device());
    }
    // Every error and warning line so far, one a line, for failure messages.
    [[nodiscard]] std::string Problems() const {
        std::string out;
        for (const auto& e : log.Entries())
            if (e.level == engine::LogLevel::Error || e.level == engine::LogLevel::Warning)
                out += e.message + "\n";
        return out;
    }

    engine::LogCapture log;
    std::filesystem::path dir;
    std::shared_ptr<engine::SaveFile> file;
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* render = nullptr;
};

} // namespace scenario_tests
