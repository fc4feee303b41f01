/*
 * Holds the process-wide frame rate target, hands out the build's version string and passes links
 * on to ExternalLink.
 */
#include "engine/platform/Application.h"

#include "engine/platform/ExternalLink.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<int> targetFrameRate{Application::kPlatformDefault};

} // namespace

const std::string& Application::Version() {
    static const std::string version = TW_APP_VERSION;
    return version;
}

int Application::TargetFrameRate() {
    // Relaxed order is enough, as the number stands alone and announces no other data.
    return targetFrameRate.load(std::memory_order_relaxed);
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate.store(framesPerSecond, std::memory_order_relaxed);
}

bool Application::OpenURL(std::string_view url) {
    return ExternalLink::Open(url);
}

} // namespace engine
