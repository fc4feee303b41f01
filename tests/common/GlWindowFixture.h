#pragma once

#include "engine/core/World.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "tests/common/Framebuffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace window_test {

// A real window with its GL 3.3 context, the GL render device and a stepped-clock world drawing through it,
// for tests that check drawn pixels or the window's event pump. Derive from it; a fixture wanting another
// size passes it to the constructor, and one needing more set-up overrides SetUpWorld.
//
// Skips when the machine has no display at all (the window tests' launcher, tests/render/with_display.sh,
// starts a virtual one when it can). With a display, a window, context or renderer that does not come up
// fails the test: that is a fault, not a missing machine feature.
class GlWindowFixture : public testing::Test {
protected:
    explicit GlWindowFixture(int width = 320, int height = 240) {
        _settings.width = width;
        _settings.height = height;
        _settings.resizable = false;
    }
    explicit GlWindowFixture(engine::WindowSettings settings) : _settings(std::move(settings)) {}

    void SetUp() override {
        if (!_settings.hidden && !HasDisplay())
            GTEST_SKIP() << "no display (set DISPLAY or run under xvfb-run)";
        window = engine::Window::Open(_settings);
        ASSERT_NE(window, nullptr) << "no window could be opened";
        world = std::make_unique<engine::World>();
        world->UseSteppedClock();
        std::unique_ptr<engine::GlRenderDevice> device = engine::GlRenderDevice::Create(true);
        ASSERT_NE(device, nullptr) << "no GL 3.3 renderer";
        render = &world->AddSystem<engine::RenderSystem>(std::move(device));
        render->SetViewportSize(window->DrawableWidth(), window->DrawableHeight());
        SetUpWorld();
    }
    void TearDown() override {
        world.reset(); // GL objects go while the context still exists
        window.reset();
    }

    // Runs at the end of SetUp, once window, world and renderer exist (never after a skip or failure).
    virtual void SetUpWorld() {}

    // Frames as the main loop runs them: the window's events (to `input` when set), one stepped frame,
    // then the frame shown.
    void StepFrames(int count) {
        for (int i = 0; i < count; ++i) {
            window->PumpEvents(input);
            world->StepFrames(1);
            window->Present();
        }
    }

    // The last drawn frame, read back from the device.
    [[nodiscard]] testing::AssertionResult ReadFramebuffer(Framebuffer& frame) {
        if (!render->Device().ReadPixels(frame.width, frame.height, frame.rgba))
            return testing::AssertionFailure() << "the renderer has no pixels to read";
        return testing::AssertionSuccess();
    }

    // Draws one frame through the render system's screenshot path and reads the PNG back. The file goes into
    // the temporary directory under this process's id (suites of other checkouts run the same test at the same
    // time on a shared machine, and would remove or overwrite each other's file) and is removed afterwards
    // unless TW_KEEP_SCREENSHOT is set.
    [[nodiscard]] testing::AssertionResult Screenshot(const std::string& fileName, Framebuffer& shot) {
        const std::string path =
            (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + fileName)).string();
        std::remove(path.c_str());
        render->RequestScreenshot(path);
        StepFrames(1);
        if (render->LastScreenshotOk() != std::optional<bool>(true))
            return testing::AssertionFailure() << "the screenshot " << path << " was not written";
        const bool read = engine::ReadPng(path, shot.width, shot.height, shot.rgba);
        if (!std::getenv("TW_KEEP_SCREENSHOT"))
            std::remove(path.c_str());
        if (!read)
            return testing::AssertionFailure() << "the screenshot " << path << " does not read back";
        return testing::AssertionSuccess();
    }

    [[nodiscard]] static bool HasDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* value = std::getenv(name);
            if (value && *value)
                return true;
        }
        return false;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world;
    engine::RenderSystem* render = nullptr;
    engine::InputSystem* input = nullptr; // events go nowhere until a fixture sets it

private:
    engine::WindowSettings _settings;
};

} // namespace window_test
