#pragma once

#include <cstdint>
#include <string>

namespace Quorval::Master {

// The pacing state of the ads facade. Times are real seconds since the application started.
struct AdsState {
    bool SkipModeActive = false;
    float LastInterstitialTime = 0.0f;
    float LastPausedTime = 0.0f;
    int32_t NoAdsReasons = 0;
    bool InternetReachable = true;
    float Time = 0.0f;
    float InterstitialCooldown = 0.0f;
    bool ShowBanner = false;
    bool AllRewardsFallback = false;
    bool IsPauseCausedByAd = false;
    bool SkipNextAppOpen = false;

    [[nodiscard]] bool NoAdsActive() const { return NoAdsReasons != 0; }
    // "time = .. | pause time = .. | inter time = .. | inter cd = .. | no ads = <base 2>" for debug lines.
    [[nodiscard]] std::string ToString() const;
};

} // namespace Quorval::Master
