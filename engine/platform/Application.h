#pragma once

#include "engine/platform/NetworkReachability.h"

#include <string>
#include <string_view>

namespace engine {

// Application-wide facts and settings the game reads through one name. Values are atomics: readable from
// any thread, written on the main thread.
class Application {
public:
    // The build's version in four numeric parts ("0.1.0.1"), from the project version at configure time.
    [[nodiscard]] static const std::string& Version();

    // Frames per second the windowed main loop paces itself to; kPlatformDefault (-1) sets no pace of its
    // own. Headless runs ignore it: they step fixed frames as fast as they can.
    static constexpr int kPlatformDefault = -1;
    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // The operating system's reachability (or the test override); see NetworkReachability.
    [[nodiscard]] static Reachability InternetReachability() { return NetworkReachability::Current(); }

    // Opens an http, https or market link outside the game; anything else is refused with a warning.
    // See ExternalLink. Returns whether the opener was started.
    static bool OpenURL(std::string_view url);
};

} // namespace engine
