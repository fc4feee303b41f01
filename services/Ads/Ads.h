#pragma once

#include "engine/core/Event.h"
#include "services/Ads/AdCallbackMap.h"
#include "services/Ads/AdRevenueData.h"
#include "services/Ads/AdType.h"
#include "services/Ads/AdsState.h"
#include "services/Ads/IAdsProvider.h"
#include "services/Data/AdsSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace Quorval::Master {

// The application's one door to advertisements: requests, the pacing rules of AdsLogic over the one
// settings record, state and provider, the callback lists per kind and the debug lines. Started by
// Startup::OnLoad. Main thread only, except Log.
//
// Answers: interstitial and rewarded requests answer their callback with a bool once; answers that decide
// without showing anything come inside the call, results of shown ads on a later frame (or when the house
// ad is closed). A rewarded ad closed without its reward answers false a second of real time later and
// clears the ad pause, without a completion notice.
class Ads {
public:
    using PlacementCallbacks = AdCallbackMap<const std::string&>;
    using ErrorCallbacks = AdCallbackMap<const std::string&, const std::string&>;
    using RevenueCallbacks = AdCallbackMap<const AdRevenueData&>;

    // Start-up with the mediation provider. Calling it again starts over (tests).
    static void Initialize(const AdsSettings& settings);
    // The same with a provider of the caller's (tests drive the rules with a recording one).
    static void Initialize(const AdsSettings& settings, std::unique_ptr<IAdsProvider> provider);

    // The settings in use; the run-time switches change this record.
    [[nodiscard]] static AdsSettings& Settings();
    [[nodiscard]] static AdsState& State();
    // Null before Initialize.
    [[nodiscard]] static IAdsProvider* Provider();
    // Moves the facade's handlers from the previous provider to this one.
    static void SetProvider(std::unique_ptr<IAdsProvider> provider);

    // Raised with true when the provider reports the banner shown, false when hidden.
    static engine::Event<bool> OnBannerState;

    [[nodiscard]] static bool IsAdReady(AdType type);
    static void ShowBanner(const std::string& placement = {});
    static void HideBanner();
    // Whether the banner is wanted (not whether it is on screen).
    [[nodiscard]] static bool IsBannerShown();
    static void ShowInterstitial(std::function<void(bool)> callback, const std::string& placement);
    static void ShowInterstitialWithoutCooldown(std::function<void(bool)> callback, const std::string& placement);
    static void ShowRewarded(std::function<void(bool)> callback, const std::string& placement);
    static void ShowRewardedWithFallback(std::function<void(bool)> callback, const std::string& placement);
    static void ShowAppOpen();
    static void ResetInterstitialCooldown();
    [[nodiscard]] static float GetInterstitialCooldownRemainder();
    // Stores "AGE_RESTRICTION" and passes the flag to the provider.
    static void SetAgeRestriction(bool restricted);

    static void SetSkipMode(bool value);
    static void SetRewardsFallbackMode(bool value);
    static void SkipNextAppOpen();
    static void SetAppOpenEnabled(bool value);
    static void SetFakeAdIfNotInterstitial(bool value);
    static void SetFakeAdIfNotReward(bool value);
    static void SetFakeAdIfNotAppopen(bool value);
    static void SetInterCooldownAfterReward(int seconds);

    // No-ads reasons: any enumeration (or integer) of the caller's, its value used as a bit set.
    template <typename Reasons>
    static void AddNoAdsReasons(Reasons reasons) {
        AddNoAdsReasonBits(ToBits(reasons));
    }
    template <typename Reasons>
    static void RemoveNoAdsReasons(Reasons reasons) {
        RemoveNoAdsReasonBits(ToBits(reasons));
    }
    template <typename Reasons>
    [[nodiscard]] static bool HasNoAdsReasons(Reasons reasons) {
        return (State().NoAdsReasons & ToBits(reasons)) != 0;
    }
    [[nodiscard]] static bool HasAnyNoAdsReason() { return State().NoAdsActive(); }

    // Callbacks per kind: registered under every kind flag that lies wholly in `types`; the id removes them.
    static PlacementCallbacks::Id AddStartedCallback(int32_t types, PlacementCallbacks::Callback callback);
    static void RemoveStartedCallback(int32_t types, PlacementCallbacks::Id id);
    static PlacementCallbacks::Id AddCompletedCallback(int32_t types, PlacementCallbacks::Callback callback);
    static void RemoveCompletedCallback(int32_t types, PlacementCallbacks::Id id);
    static ErrorCallbacks::Id AddErrorCallback(int32_t types, ErrorCallbacks::Callback callback);
    static void RemoveErrorCallback(int32_t types, ErrorCallbacks::Id id);
    static RevenueCallbacks::Id AddRevenueCallback(int32_t types, RevenueCallbacks::Callback callback);
    static void RemoveRevenueCallback(int32_t types, RevenueCallbacks::Id id);

    // The provider's notices.
    static void InvokeStarted(AdType type, const std::string& placement);
    static void OnAdCompleted(AdType type, const std::string& placement);
    static void InvokeError(AdType type, const std::string& placement, const std::string& message);
    static void InvokeRevenue(AdType type, const AdRevenueData& revenueData);
    static void InvokeOnBanner(bool shown);

    // Writes "[Ads] " + message when the settings' Log switch is on. Any thread (the ad units log from the
    // SDK's thread); the switch is read from a copy published by Initialize.
    static void Log(const std::string& message);

    // Frame hooks (subscribed to FrameEvents by Initialize).
    static void OnPause(bool pause);
    static void OnUpdate(float deltaTime);

private:
    template <typename Reasons>
    static int32_t ToBits(Reasons reasons) {
        if constexpr (std::is_enum_v<Reasons>)
            return static_cast<int32_t>(static_cast<std::underlying_type_t<Reasons>>(reasons));
        else
            return static_cast<int32_t>(reasons);
    }
    static void AddNoAdsReasonBits(int32_t reasons);
    static void RemoveNoAdsReasonBits(int32_t reasons);
};

} // namespace Quorval::Master
