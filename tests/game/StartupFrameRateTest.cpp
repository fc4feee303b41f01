#include "game/StartupFrameRate.h"

#include "engine/core/LoadHooks.h"
#include "engine/platform/Application.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

namespace {

// The game's registration puts the frame rate on both load hooks; each sets it to 60, so a scene object
// that changed it while being created does not keep its value.
TEST(StartupFrameRate, BothLoadHooksSetSixtyFramesASecond) {
    Tumblewick::RegisterGameTypes();
    for (engine::LoadTime when : {engine::LoadTime::BeforeFirstScene, engine::LoadTime::AfterFirstScene}) {
        engine::Application::SetTargetFrameRate(25);
        engine::LoadHooks::Run(when);
        EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    }
    engine::Application::SetTargetFrameRate(engine::Application::kPlatformDefault);
}

} // namespace
