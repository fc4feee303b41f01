#include "app/Game.h"

#include "app/AdPresenterInstall.h"
#include "app/Boot.h"
#include "app/FontBridge.h"
#include "app/FramePacer.h"
#include "app/StartChecks.h"
#include "app/SteppedSdkTime.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/GlyphProvider.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"
#include "services/Ads/LocalAd.h"
#include "services/Runtime/Startup.h"

#include <fmt/format.h>

#include <atomic>
#include <optional>
#include <chrono>
#include <thread>

namespace app {
namespace {

std::atomic<bool> g_quit{false};

// Headless runs step this much simulated time per frame, whatever the target frame rate.
constexpr double kFrameSeconds = 1.0 / 60.0;

} // namespace

void RequestQuit() {
    g_quit = true;
}

int RunGame(const CommandLine& options) {
    using namespace engine;
    StartChecks checks = CheckBeforeStart(options);
    if (checks.exitCode != 0)
        return checks.exitCode;
    // Everything random is drawn from the shared generator, so one seed replays a whole session.
    const uint32_t seed =
        options.seed ? *options.seed
                     : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    // Kept for the whole run: the save layer writes through it.
    const BootState boot = Boot(options);
    if (!boot.ok)
        return 1;

    // World-space labels (bot nicknames) draw with the UI's face; held here for the whole run.
    const std::shared_ptr<GlyphProvider> labelFont = MakeGlyphProvider(Font::Default());
    GlyphProvider::SetDefault(labelFont);

    // The window (and its GL context) outlives the world, whose render system and meshes free GL objects.
    std::unique_ptr<Window> window;
    World world;
    RenderSystem& render = world.AddSystem<RenderSystem>();
    InputSystem& input = world.AddSystem<InputSystem>();
    // Headless runs stay silent on the null device (which still keeps time and records every sound).
    world.AddSystem<AudioSystem>(options.headless ? nullptr : SdlAudioDevice::Open());
    // Made here, not by the first UI object, so no system list changes while the frame loop walks it.
    (void)UISystem::Of(world);
    if (checks.script)
        input.PlayScript(std::move(*checks.script));

    const bool wantsPixels = !options.headless || options.screenshot.has_value();
    // Nobody sees a headless frame without a screenshot: the cameras need not draw it.
    render.SetDrawUnseenFrames(wantsPixels);
    if (wantsPixels) {
        WindowSettings settings;
        settings.hidden = options.headless;
        window = Window::Open(settings);
        if (!window) {
            LogError(options.headless
                         ? "tumblewick: --screenshot draws through an offscreen OpenGL context, and "
                           "none could be made"
                         : "tumblewick: cannot open a window (run with --headless to play without one)");
            return 1;
        }
        std::unique_ptr<GlRenderDevice> device = GlRenderDevice::Create(!options.headless);
        if (!device)
            return 1;
        render.SetDevice(std::move(device));
        render.SetViewportSize(window->DrawableWidth(), window->DrawableHeight());
        window->SetFocusListener([&world](bool focused) { world.PostApplicationFocus(focused); });
    }
    if (options.headless)
        world.UseSteppedClock();
    // Installed before the services layer starts, so no ad is ever shown without it.
    AdPresenterInstall adPresenter(!options.headless);
    // Headless, the SDK stand-ins run on the game's stepped clock; made before the services layer makes them.
    std::optional<SteppedSdkTime> sdkTime;
    if (options.headless)
        sdkTime.emplace();
    // Nobody can press the house ad's close button headless.
    Quorval::Master::LocalAd::SetClosesItself(options.headless);
    // The services layer starts as the engine's hook before the first scene loads.
    Quorval::Master::Startup::RegisterLoadHook();
    // However the run ends, the SDK threads stop before the world and the process statics go.
    struct ServicesStop {
        ~ServicesStop() { Quorval::Master::Startup::Shutdown(); }
    } servicesStop;

    if (!LoadStartScene(options))
        return 1;

    FramePacer pacer;
    int64_t frame = 0;
    while (!g_quit && (!options.frames || frame < *options.frames)) {
        if (window) {
            window->PumpEvents(options.headless ? nullptr : &input);
            if (window->CloseRequested())
                break;
            render.SetViewportSize(window->DrawableWidth(), window->DrawableHeight());
        }
        if (options.screenshot && options.frames && frame + 1 == *options.frames)
            render.RequestScreenshot(*options.screenshot);
        if (options.headless) {
            sdkTime->Step(kFrameSeconds);
            world.StepFrames(1, kFrameSeconds);
        } else {
            const std::optional<FramePacer::Clock::time_point> deadline =
                pacer.NextDeadline(FramePacer::Clock::now(), Application::TargetFrameRate());
            adPresenter.Pump();
            world.RunFrame();
            window->Present();
            // The desktop build's way out (a phone's back button arrives as Escape too), unless the Escape
            // only let go of a cursor captured for looking.
            if (Input::GetKeyDown(KeyCode::Escape) && !input.escapeReleasedCursor())
                break;
            if (deadline)
                std::this_thread::sleep_until(*deadline);
        }
        ++frame;
    }
    if (options.screenshot && render.LastScreenshotOk() != std::optional<bool>(true)) {
        LogError(fmt::format("tumblewick: no screenshot was written to '{}'", *options.screenshot));
        return 1;
    }
    return 0;
}

} // namespace app
