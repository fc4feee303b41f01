#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sdk::ads {

// How the ad SDK stand-in behaves. Defaults are a plausible phone; a JSON file (members named as in
// AdsConfig.cpp's table, e.g. "fillRate") and TUMBLEWICK_ADS_* environment variables override them.
struct AdsConfig {
    double FillRate = 0.9;        // chance that a load fills
    double DisplayFailRate = 0.0; // chance that a ready full-screen ad fails to display
    bool RewardSkipped = false;   // rewarded ads close without granting their reward
    std::uint64_t Seed = 1;       // the same seed gives the same fills, failures and revenues
    // Every delay below is multiplied by it; 0 makes the SDK answer at once. Repeating intervals (the
    // banner refresh) never drop below MinRepeatIntervalMs, or a shown banner would pay in a hot loop.
    double LatencyScale = 1.0;
    std::int64_t InitDelayMs = 300;
    std::int64_t LoadLatencyMs = 400;       // shortest load
    std::int64_t LoadLatencyJitterMs = 600; // plus up to this much
    std::int64_t AdDurationMs = 5000;       // interstitial and app-open countdown
    std::int64_t RewardedAdDurationMs = 15000;
    std::int64_t BannerRefreshMs = 30000;   // at least MinRepeatIntervalMs
    std::string CountryCode = "US";
    // Mean revenue per impression in US dollars; each impression draws 50% to 150% of it.
    double InterstitialRevenue = 0.01;
    double RewardedRevenue = 0.02;
    double AppOpenRevenue = 0.008;
    double BannerRevenue = 0.0005;

    // Defaults, then the file named by TUMBLEWICK_ADS_CONFIG (when set), then the variables. A latency scale
    // that would pull the banner refresh below MinRepeatIntervalMs is warned about, naming the variable.
    [[nodiscard]] static AdsConfig FromEnvironment();
    // Overrides the fields the file names; bad values are reported with file and field and keep the old one.
    void LoadFile(const std::filesystem::path& file);
    void ApplyEnvironment();

    static constexpr std::int64_t MinRepeatIntervalMs = 1000;

    // A one-shot delay after LatencyScale, never negative (0 allowed).
    [[nodiscard]] std::int64_t Scaled(std::int64_t ms) const;
    // A repeating interval after LatencyScale, never below MinRepeatIntervalMs.
    [[nodiscard]] std::int64_t ScaledInterval(std::int64_t ms) const;
};

} // namespace sdk::ads
