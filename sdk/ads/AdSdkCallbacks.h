#pragma once

#include "sdk/ads/AdInfo.h"
#include "sdk/ads/ErrorInfo.h"
#include "sdk/ads/Reward.h"
#include "sdk/ads/SdkConfiguration.h"
#include "sdk/common/SdkEvent.h"

#include <string>

namespace sdk::ads {

// Every callback event of the ad SDK, per format (not per unit): each carries the ad unit id first. All are
// raised on the ad SDK's own thread, never on the caller's; a handler that touches game state hands over to
// the main thread (engine::MainThreadQueue).
struct AdSdkCallbacks {
    // Interstitial and app-open. Hidden or display failed comes once per shown ad.
    struct Fullscreen {
        SdkEvent<std::string, AdInfo> OnAdLoaded;
        SdkEvent<std::string, ErrorInfo> OnAdLoadFailed;
        SdkEvent<std::string, AdInfo> OnAdDisplayed;
        SdkEvent<std::string, AdInfo> OnAdClicked;
        SdkEvent<std::string, AdInfo> OnAdHidden;
        SdkEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailed;
        SdkEvent<std::string, AdInfo> OnAdRevenuePaid;
    };
    // Rewarded: the reward comes before hidden, unless the config skips it or the ad was closed early.
    struct RewardedAd : Fullscreen {
        SdkEvent<std::string, Reward, AdInfo> OnAdReceivedReward;
    };
    // A banner has no hidden or display-failed callback; it loads by itself once created, and again on
    // every auto-refresh.
    struct BannerAd {
        SdkEvent<std::string, AdInfo> OnAdLoaded;
        SdkEvent<std::string, ErrorInfo> OnAdLoadFailed;
        SdkEvent<std::string, AdInfo> OnAdClicked;
        SdkEvent<std::string, AdInfo> OnAdRevenuePaid;
        SdkEvent<std::string, AdInfo> OnAdExpanded;
        SdkEvent<std::string, AdInfo> OnAdCollapsed;
    };
    // The game makes no medium rectangles; the event exists for subscribers of every format's revenue.
    struct MRecAd {
        SdkEvent<std::string, AdInfo> OnAdRevenuePaid;
    };

    // Once, some time after InitializeSdk.
    SdkEvent<SdkConfiguration> OnSdkInitialized;
    Fullscreen Interstitial;
    RewardedAd Rewarded;
    Fullscreen AppOpen;
    BannerAd Banner;
    MRecAd MRec;
};

} // namespace sdk::ads
