#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "game/DontDestroyBehaviour.h"
#include "sdk/ads/RewardedNotices.h"

#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace Tumblewick {

// The game's door to advertisements over the services layer's Ads facade: the no-ads flag
// (InAppData.RemoveInterstitial) in front of the banner and app-open ads, interstitials held back while a
// screen blocks them, rewarded ads for the front end (installed as RewardedVideo's provider while it is the
// instance), and notices when a rewarded ad has loaded. Runs after the save layer and before ordinary
// components. Application-wide. Main thread only.
//
// Answers come as the facade gives them: at once when a request is decided without showing anything, on a
// later frame when an ad was shown.
class AdsManager : public DontDestroyBehaviour<AdsManager> {
public:
    static constexpr int ExecutionOrder = -100;

    // Raised by no operation of the game; kept for listeners that scene data or later code adds.
    engine::Event<> OnInterstitialStart;
    // The first rewarded-ad loaded notice of the application's life.
    engine::Event<> OnFirstRewardLoaded;
    // Every rewarded-ad loaded notice (after OnFirstRewardLoaded on the first).
    engine::Event<> OnRewardReady;
    engine::Event<> OnRewardShowed;

    void ShowBanner();
    void HideBanner();
    void SkipNextAppOpen();
    void RefreshAppOpenState();
    // At once, or once the last interstitial blocker has gone. A request held back for a caller that is
    // destroyed meanwhile is dropped: neither shown nor answered.
    void ShowInterstitial(std::function<void(bool)> callback, const std::string& placement,
                          const engine::Object* caller = nullptr);
    // Hands the request to the facade and returns true; the outcome comes through the callback.
    bool ShowRewardVideo(const std::string& placement, std::function<void(bool)> callback);
    [[nodiscard]] bool IsRewardAvailable() const;
    [[nodiscard]] bool IsAdInterLoaded() const;
    [[nodiscard]] bool IsARewardLoaded() const;

    void Awake() override;
    void OnEnable() override;
    // Hands the SDK's rewarded notices that arrived since the last frame to the listeners.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterFields(engine::FieldRegistry<AdsManager>&) {}

    bool _isARewardLoaded = false;

private:
    void OnRewardedLoaded();
    void HoldInterstitial(std::function<void(bool)> callback, const std::string& placement,
                          const engine::Object* caller);

    sdk::ads::RewardedNotices _notices;
    bool _providesRewardedVideo = false;
};

} // namespace Tumblewick
