#pragma once

#include "engine/core/Event.h"
#include "services/Ads/AdRevenueData.h"
#include "services/Ads/AdType.h"
#include "services/Data/AdsSettings.h"

#include <functional>
#include <string>

namespace Quorval::Master {

// An advertising back end as the ads facade drives it. Every operation and every event runs on the main
// thread; results of shown ads come from Update, answers that refuse a request come inside the call.
// Callbacks may be empty.
class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;

    // Once, when the SDK has initialised and the units are set up.
    [[nodiscard]] virtual engine::Event<>& OnInitialized() = 0;
    // One paid impression, its placement without the version suffix.
    [[nodiscard]] virtual engine::Event<AdType, const AdRevenueData&>& OnAdRevenue() = 0;
    // A full-screen ad is about to show (or the house ad opens, as Interstitial "local_ad").
    [[nodiscard]] virtual engine::Event<AdType, const std::string&>& OnAdStarted() = 0;
    // An interstitial closed, a reward was granted, an app-open ad closed or failed, the house ad closed.
    [[nodiscard]] virtual engine::Event<AdType, const std::string&>& OnAdCompleted() = 0;
    // (type, placement, message): part of the interface; the mediation provider never raises it.
    [[nodiscard]] virtual engine::Event<AdType, const std::string&, const std::string&>& OnAdError() = 0;
    // The house ad closed (the request's placement).
    [[nodiscard]] virtual engine::Event<const std::string&>& OnLocalAdCompleted() = 0;
    // true after a banner was shown, false after a hide.
    [[nodiscard]] virtual engine::Event<bool>& OnBannerState() = 0;
    // A rewarded ad closed without granting its reward and its request was answered false (placement).
    [[nodiscard]] virtual engine::Event<const std::string&>& OnRewardedClosedWithoutReward() = 0;

    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // Creates the units and starts the SDK.
    virtual void Initialize(const AdsSettings& settings) = 0;
    // Requests an ad of the kind; `loaded` runs once one is ready. Ignored before the SDK has initialised.
    virtual void LoadAd(AdType type, std::function<void()> loaded) = 0;
    [[nodiscard]] virtual bool IsAdReady(AdType type) const = 0;
    // Whether the kind has a unit with an id (one without is never initialised and never loads).
    [[nodiscard]] virtual bool HasAdUnit(AdType type) const = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowAppOpen(std::function<void()> completed, const std::string& placement) = 0;
    virtual void ShowInterstitial(std::function<void(bool)> result, const std::string& placement) = 0;
    virtual void ShowRewarded(std::function<void(bool)> result, const std::string& placement) = 0;
    virtual void ShowLocalAd(std::function<void()> completed, const std::string& placement) = 0;
    virtual void SetAgeRestriction(bool restricted) = 0;
    // Once per frame: delivers what the SDK reported since the last frame.
    virtual void Update() = 0;
};

} // namespace Quorval::Master
