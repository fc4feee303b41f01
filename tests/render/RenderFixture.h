/*
 * Gives render tests a ready world whose drawing is recorded instead of shown. Tests change the
 * scene, call Frame to step the clock and then read what the device recorded through Drawn or the
 * device itself.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

namespace render_test {

// A world with the null device and a camera at (0, 0, -10) looking along +Z at the origin.
class RenderFixture : public testing::Test {
protected:
    RenderFixture() {
        world.UseSteppedClock();
        auto owned = std::make_unique<engine::NullRenderDevice>();
        // The pointer must be taken before the move: the render system receives ownership, and the
        // local is null afterwards.
        device = owned.get();
        system = &world.AddSystem<engine::RenderSystem>(std::move(owned));
        system->SetViewportSize(400, 300);
        cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = cameraObject->AddComponent<engine::Camera>();
    }

    void Frame(int count = 1) { world.StepFrames(count); }
    [[nodiscard]] std::vector<engine::NullRenderDevice::RecordedDraw> Drawn(engine::RenderPass pass) const {
        return device->DrawsIn(pass);
    }

    // Declared first, so it exists before the pointers below are filled in; they do not own what
    // they point to.
    engine::World world;
    engine::NullRenderDevice* device = nullptr;
    engine::RenderSystem* system = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};

} // namespace render_test
