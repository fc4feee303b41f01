#pragma once

#include "sdk/ads/AdSdkCallbacks.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/BannerColor.h"
#include "sdk/ads/BannerPosition.h"
#include "sdk/ads/BannerState.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/FullscreenAdView.h"
#include "sdk/ads/IApplicationPauseListener.h"
#include "sdk/ads/IFullscreenAdPresenter.h"
#include "sdk/ads/RewardedNotices.h"
#include "sdk/ads/SdkConfiguration.h"
#include "sdk/common/IdleWaitBound.h"
#include "sdk/common/SdkClock.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace sdk::ads {

class AdSdkCore;

// Desktop stand-in for the phone's ad mediation SDK, with the call surface of its plugin: key, start,
// consent, per-format load / ready / show calls taking the ad unit id, banner calls, and the callback
// events of Callbacks(). It behaves like the real one: initialisation completes after a delay, loads after a
// latency with a fill rate, a shown full-screen ad covers the game through the presenter, pauses and resumes
// the application and pays revenue. Every callback is made on the SDK's own thread.
//
// Calls are made from any thread (the game makes them on the main thread) and return at once; outcomes
// come later as callbacks. The app makes one instance and publishes it with SetShared for code that, as
// on a phone, reaches the SDK statically.
class AdSdk {
public:
    // `clock` null: real time.
    explicit AdSdk(AdsConfig config = AdsConfig::FromEnvironment(), std::shared_ptr<SdkClock> clock = nullptr);
    ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    // Drops what is pending and joins the SDK thread; no callback comes after it returns. Idempotent; also
    // run by the destructor. Not to be called from a callback.
    void Shutdown();

    // Subscribe before InitializeSdk to hear the initialised event.
    [[nodiscard]] AdSdkCallbacks& Callbacks();

    // The rewarded-ad loaded and reward-granted notices, handed to the caller's thread by Deliver.
    [[nodiscard]] RewardedNotices SubscribeRewardedNotices(RewardedNotices::Handler onLoaded,
                                                           RewardedNotices::Handler onRewardGranted);

    // The instance the app published (null before and after). Not owned.
    static void SetShared(AdSdk* sdk);
    [[nodiscard]] static AdSdk* Shared();

    // Start-up. The key is kept in memory only and never logged or recorded.
    void SetSdkKey(const std::string& sdkKey);
    // Raises OnSdkInitialized once, after the configured delay; later calls do nothing.
    void InitializeSdk();
    [[nodiscard]] bool IsInitialized() const;
    // The configuration the initialised event carried (IsSuccessfullyInitialized false before).
    [[nodiscard]] SdkConfiguration GetSdkConfiguration() const;
    void SetHasUserConsent(bool hasConsent);
    [[nodiscard]] bool HasUserConsent() const;
    void SetDoNotSell(bool doNotSell);
    [[nodiscard]] bool IsDoNotSell() const;

    // Full-screen formats. A load while one is pending or an ad is ready is ignored; a load before the SDK
    // has initialised fails (NotInitialized). Show answers with displayed ... hidden, or display failed
    // (not ready, another full-screen ad showing, or the configured failure rate). Custom data is accepted
    // and not used.
    void LoadInterstitial(const std::string& adUnitId);
    [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                          const std::string& customData = {});
    void LoadRewardedAd(const std::string& adUnitId);
    [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                        const std::string& customData = {});
    void LoadAppOpenAd(const std::string& adUnitId);
    [[nodiscard]] bool IsAppOpenAdReady(const std::string& adUnitId) const;
    void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {},
                       const std::string& customData = {});

    // Banners. Created after initialisation; a created banner loads by itself and then refreshes every
    // BannerRefreshMs until StopBannerAutoRefresh. A shown, loaded banner pays revenue once per creative.
    // Calls for a banner that was not created are logged and ignored.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    void SetBannerWidth(const std::string& adUnitId, float width);
    void SetBannerBackgroundColor(const std::string& adUnitId, BannerColor color);
    void StopBannerAutoRefresh(const std::string& adUnitId);
    void SetBannerPlacement(const std::string& adUnitId, const std::string& placement);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);
    // The player tapped the banner (desktop window, tests): clicked, expanded, then collapsed a second later.
    void ClickBanner(const std::string& adUnitId);
    [[nodiscard]] std::optional<BannerState> GetBannerState(const std::string& adUnitId) const;
    // The banner on screen (shown and loaded; with several, the first by ad unit id), if any. Allocates nothing,
    // so the window can ask every frame.
    [[nodiscard]] std::optional<BannerView> ShownBanner() const;

    // Host hooks. Null presenter: the headless one. The listener may be null (no notices).
    void SetFullscreenAdPresenter(std::shared_ptr<IFullscreenAdPresenter> presenter);
    void SetApplicationPauseListener(std::shared_ptr<IApplicationPauseListener> listener);
    // The full-screen ad covering the game now, if any.
    [[nodiscard]] std::optional<FullscreenAdView> ShownFullscreenAd() const;

    [[nodiscard]] const AdsConfig& Config() const;
    // The thread every callback comes from.
    [[nodiscard]] std::thread::id CallbackThreadId() const;
    // Test support: waits until the SDK thread has nothing due now (see Scheduler::WaitIdle).
    bool WaitIdle(std::chrono::milliseconds timeout = kIdleWaitBound);

private:
    std::shared_ptr<AdSdkCore> _core;
};

} // namespace sdk::ads
