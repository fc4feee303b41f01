#pragma once

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "tests/scenarios/LabelFont.h"
#include "tests/scenarios/ScratchSave.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace scenario_tests {

// The shipped assets folder, a headless world with a recording renderer and a save file in a scratch
// directory (ScratchSave), types registered the way the executable's boot registers them. The log capture
// starts before anything loads so a test sees every line the content produced.
class HubFixture : public ::testing::Test {
protected:
    HubFixture() {
        world = std::make_unique<engine::World>();
        world->UseSteppedClock();
        render = &world->AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderDevice>());
        render->SetViewportSize(540, 960);
        UseShippedAssets();
        UseLabelFont();
        // The executable's services layer has the analytics stand-in running before the hub loads.
        sdk::analytics::ActivationConfig config;
        config.ApiKey = "scenario-key";
        analytics.Activate(config);
        sdk::analytics::AnalyticsSdk::SetShared(&analytics);
    }
    ~HubFixture() override {
        world.reset(); // the World goes before the save file
        sdk::analytics::AnalyticsSdk::SetShared(nullptr);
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
    ScratchSave save;
    sdk::analytics::AnalyticsSdk analytics{save.directory()};
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* render = nullptr;
};

} // namespace scenario_tests
