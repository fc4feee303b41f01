#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "tests/scenarios/ScratchSave.h"

#include <memory>

namespace scenario_tests {

// The systems `tumblewick --headless` gives a World before the hub loads (a stepped clock, the null render
// device at the phone's viewport, input, audio on the null device, UI), with the shipped assets.
inline void AddHeadlessSystems(engine::World& world) {
    world.UseSteppedClock();
    world.AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderDevice>()).SetViewportSize(540, 960);
    world.AddSystem<engine::InputSystem>();
    world.AddSystem<engine::AudioSystem>(nullptr);
    (void)engine::UISystem::Of(world);
    UseShippedAssets();
}

} // namespace scenario_tests
