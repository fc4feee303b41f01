/*
 * Keeps one ad provider for the whole process and passes each request for a rewarded video on to
 * it.
 */
#include "game/UI/RewardedVideo.h"

#include "engine/core/Log.h"

namespace Tumblewick {

namespace {
RewardedVideo::Provider& CurrentProvider() {
    // Built on first use, so a provider can be installed even during static initialisation of
    // another source file.
    static RewardedVideo::Provider provider;
    return provider;
}
} // namespace

void RewardedVideo::SetProvider(Provider provider) {
    CurrentProvider() = std::move(provider);
}

bool RewardedVideo::HasProvider() {
    return static_cast<bool>(CurrentProvider());
}

bool RewardedVideo::Show(const std::string& placement, std::function<void(bool)> onResult) {
    const Provider& provider = CurrentProvider();
    if (!provider) {
        engine::LogWarning("[Ads] No AdsManager: rewarded video '" + placement + "' not shown.");
        return false;
    }
    return provider(placement, std::move(onResult));
}

} // namespace Tumblewick
