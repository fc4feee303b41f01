#pragma once

#include "sdk/ads/AdSdk.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/common/ManualSdkClock.h"

#include <gtest/gtest.h>

#include <cstdint>

// The ad SDK stand-in as the sdk and services tests drive it: on a manual clock, with latencies that are exact
// so a test can step to the millisecond where something happens.
namespace exact_ad_sdk {

// Every load fills; 100 ms to initialise, 200 ms per load with no jitter, ads of 1000 ms (rewarded 2000 ms),
// banners refreshing every `bannerRefreshMs`.
[[nodiscard]] inline sdk::ads::AdsConfig Config(std::int64_t bannerRefreshMs) {
    sdk::ads::AdsConfig config;
    config.FillRate = 1;
    config.InitDelayMs = 100;
    config.LoadLatencyMs = 200;
    config.LoadLatencyJitterMs = 0;
    config.AdDurationMs = 1000;
    config.RewardedAdDurationMs = 2000;
    config.BannerRefreshMs = bannerRefreshMs;
    return config;
}

// Moves SDK time on by `ms` and waits until everything that became due has run on the SDK's thread.
[[nodiscard]] inline testing::AssertionResult Advance(sdk::ManualSdkClock& clock, sdk::ads::AdSdk& sdk,
                                                      std::int64_t ms) {
    clock.Advance(ms);
    if (!sdk.WaitIdle())
        return testing::AssertionFailure() << "the SDK thread did not settle after " << ms << " ms";
    return testing::AssertionSuccess();
}

} // namespace exact_ad_sdk
