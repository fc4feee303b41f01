#include "app/CommandLine.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> g_quit{false};

void OnSignal(int) { g_quit = true; }

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLineResult parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tumblewick: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::CommandLine& options = *parsed.options;
    if (options.help) {
        std::fputs(app::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // Everything random is drawn from the shared generator, so one seed replays a whole session.
    const uint32_t seed = options.seed ? *options.seed
                                       : static_cast<uint32_t>(
                                             std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    engine::World world;
    if (options.headless)
        world.UseSteppedClock();
    engine::Log("tumblewick: no scene to load yet; running the empty engine loop");

    constexpr double frameSeconds = 1.0 / 60.0;
    int64_t frame = 0;
    while (!g_quit && (!options.frames || frame < *options.frames)) {
        if (options.headless) {
            world.StepFrames(1, frameSeconds);
        } else {
            auto next = std::chrono::steady_clock::now() + std::chrono::duration<double>(frameSeconds);
            world.RunFrame();
            std::this_thread::sleep_until(next);
        }
        ++frame;
    }
    return 0;
}
