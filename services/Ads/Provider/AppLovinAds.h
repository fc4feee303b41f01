#pragma once

#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "services/Ads/IAdsProvider.h"
#include "services/Ads/Provider/LocalAdCycles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Quorval::Master {

// The provider over the ad mediation SDK (the one AdSdk::Shared() publishes): one unit per kind, the SDK
// started with the settings' key, consent set once it is up, results handed to the main thread through the
// units' queues and delivered by Update. Main thread only (see IAdsProvider). Without a published SDK it
// logs an error and stays uninitialised: every request is refused, the house ad still shows.
class AppLovinAds final : public IAdsProvider {
public:
    class AdUnit;
    class Interstitial;
    class Rewarded;
    class Banner;
    class AppOpen;

    static constexpr const char* LOCAL_AD_PLACEMENT = LocalAdCycles::LOCAL_AD_PLACEMENT;

    AppLovinAds();
    // Leaves the SDK alone: its subscriptions hold only what they need, so the SDK may already be gone.
    ~AppLovinAds() override;
    AppLovinAds(const AppLovinAds&) = delete;
    AppLovinAds& operator=(const AppLovinAds&) = delete;

    engine::Event<>& OnInitialized() override { return onInitialized; }
    engine::Event<AdType, const AdRevenueData&>& OnAdRevenue() override { return onAdRevenue; }
    engine::Event<AdType, const std::string&>& OnAdStarted() override { return onAdStarted; }
    engine::Event<AdType, const std::string&>& OnAdCompleted() override { return onAdCompleted; }
    engine::Event<AdType, const std::string&, const std::string&>& OnAdError() override { return onAdError; }
    engine::Event<const std::string&>& OnLocalAdCompleted() override { return onLocalAdCompleted; }
    engine::Event<bool>& OnBannerState() override { return onBannerState; }
    engine::Event<const std::string&>& OnRewardedClosedWithoutReward() override { return onRewardedClosed; }

    [[nodiscard]] bool IsInitialized() const override { return isInitialized; }
    void Initialize(const AdsSettings& settings) override;
    void LoadAd(AdType type, std::function<void()> loaded) override;
    [[nodiscard]] bool IsAdReady(AdType type) const override;
    [[nodiscard]] bool HasAdUnit(AdType type) const override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override;
    void ShowAppOpen(std::function<void()> completed, const std::string& placement) override;
    void ShowInterstitial(std::function<void(bool)> result, const std::string& placement) override;
    void ShowRewarded(std::function<void(bool)> result, const std::string& placement) override;
    void ShowLocalAd(std::function<void()> completed, const std::string& placement) override;
    void SetAgeRestriction(bool restricted) override;
    void Update() override;

    [[nodiscard]] const AdsSettings::AppLovinSettings& Settings() const { return settings.AppLovin; }
    // The placement as the SDK gets it: "_" and the app version appended to a non-empty one when the
    // settings ask for it.
    [[nodiscard]] std::string GetPlacementForAd(const std::string& placement) const;
    // A placement from an SDK callback with the version suffixes removed (when the settings add them).
    [[nodiscard]] std::string GetPlacementForCallback(const std::string& placement) const;
    // The unit of a kind, null before Initialize.
    [[nodiscard]] AdUnit* Unit(AdType type) const;

private:
    void CreateAdUnits();
    void OnSdkInitialized();
    engine::Routine WaitingCompleteLoadRoutine(AdType type, std::weak_ptr<bool> alive);
    void ForwardRevenue(AdType type, const AdRevenueData& data);
    void SendRevenuePaidInterstitial(const AdRevenueData& data);
    void SendRevenuePaidRewarded(const AdRevenueData& data);
    void SendRevenuePaidBanner(const AdRevenueData& data);
    void SendRevenuePaidAppOpen(const AdRevenueData& data);

    engine::Event<> onInitialized;
    engine::Event<AdType, const AdRevenueData&> onAdRevenue;
    engine::Event<AdType, const std::string&> onAdStarted;
    engine::Event<AdType, const std::string&> onAdCompleted;
    engine::Event<AdType, const std::string&, const std::string&> onAdError;
    engine::Event<const std::string&> onLocalAdCompleted;
    engine::Event<bool> onBannerState;
    engine::Event<const std::string&> onRewardedClosed;

    // Insertion order: interstitial, rewarded, banner, app-open.
    std::vector<std::pair<AdType, std::unique_ptr<AdUnit>>> adUnits;
    AdsSettings settings;
    bool isInitialized = false;
    // The SDK's initialised event, handed over from its thread; drained first in Update.
    std::shared_ptr<engine::MainThreadQueue> sdkEvents = std::make_shared<engine::MainThreadQueue>();
    // One readiness wait per kind; later requests join its completion list.
    std::map<AdType, std::vector<std::function<void()>>> loadWaits;
    LocalAdCycles localAds;
    // Expires with the provider; its routines check it after every wait.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

} // namespace Quorval::Master
