#pragma once

#include "services/Ads/AdType.h"
#include "services/Ads/AdsState.h"
#include "services/Ads/IAdsProvider.h"
#include "services/Data/AdsSettings.h"
#include "services/Data/ISave.h"

#include <functional>
#include <string>

namespace Quorval::Master {

// The pacing rules. Every operation takes the settings, the state and the provider it works on and keeps
// nothing of its own; answers that decide a request without showing anything come inside the call. The
// completion steps handed to the provider hold the state and settings by reference: both must outlive
// the requests (the facade's live for the whole application). Main thread only.
class AdsLogic {
public:
    // A new state at start-up; reads and sets "FIRST_OPEN", starts the provider, applies the saved age
    // restriction.
    [[nodiscard]] static AdsState InitializeState(const AdsSettings& settings, IAdsProvider& provider, ISave& save,
                                                  float now, bool reachable);
    static void OnUpdate(AdsState& state, IAdsProvider& provider, float now, bool connected);
    // `causedByAd`: the notice comes from a full-screen ad covering or uncovering the game; its resume never
    // shows an app-open ad, whatever order it arrives in relative to the ad's own results.
    static void OnPause(AdsSettings& settings, AdsState& state, IAdsProvider& provider, bool pause, float now,
                        bool causedByAd = false);

    [[nodiscard]] static bool IsAdReady(const AdsState& state, const AdsSettings& settings,
                                        const IAdsProvider& provider, AdType type);
    static void ShowInterstitial(AdsSettings& settings, AdsState& state, IAdsProvider& provider,
                                 std::function<void(bool)> callback, const std::string& placement);
    static void ShowInterstitialWithoutCooldown(AdsSettings& settings, AdsState& state, IAdsProvider& provider,
                                                std::function<void(bool)> callback, const std::string& placement);
    static void ShowRewarded(AdsSettings& settings, AdsState& state, IAdsProvider& provider,
                             std::function<void(bool)> callback, const std::string& placement);
    static void ShowRewardedWithFallback(AdsSettings& settings, AdsState& state, IAdsProvider& provider,
                                         std::function<void(bool)> callback, const std::string& placement);
    static void ShowAppOpen(AdsSettings& settings, AdsState& state, IAdsProvider& provider);
    // A completion notice: clears the ad pause, maybe follows a quickly finished ad with an app-open one.
    static void OnAdCompleted(AdsSettings& settings, AdsState& state, IAdsProvider& provider, AdType type);

    static void ShowBanner(AdsState& state, IAdsProvider& provider, const std::string& placement);
    static void HideBanner(AdsState& state, IAdsProvider& provider);
    // Once the SDK is up: each kind of AutoLoad in turn, skipping kinds without a unit id.
    static void PreloadAds(AdsSettings& settings, AdsState& state, IAdsProvider& provider);

    static void AddNoAdsReasons(AdsState& state, int32_t reasons, IAdsProvider& provider);
    static void RemoveNoAdsReasons(AdsState& state, int32_t reasons, const AdsSettings& settings,
                                   IAdsProvider& provider);

    // "[Ads] " + message, when the settings' Log switch is on.
    static void Log(const AdsSettings& settings, const std::string& message);

private:
    static void RestartCooldown(AdsState& state, float cooldown);
};

} // namespace Quorval::Master
