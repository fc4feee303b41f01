/*
 * Builds the ad settings from defaults, a JSON file and environment variables, and turns
 * configured delays into the ones the SDK waits for. One table ties a setting's JSON name,
 * variable and member together, and each loading path hands it to the shared config helpers, so a
 * setting without a row keeps its default. Delays are stored unscaled; LatencyScale is applied
 * only when Scaled or ScaledInterval is called.
 */
#include "sdk/ads/AdsConfig.h"

#include "sdk/common/ConfigFields.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace sdk::ads {
namespace {

constexpr double MaxMs = 3'600'000; // an hour: anything longer is a typo
constexpr double MaxRevenue = 1000;
constexpr const char* Tag = "[AdSdk]";

using Field = ConfigField<AdsConfig>;
// The size must match the rows: one row too many does not compile, one too few leaves a
// value-initialised entry at the end.
const std::array<Field, 16> Fields{{
    {"fillRate", "TUMBLEWICK_ADS_FILL_RATE", &AdsConfig::FillRate, 0, 1},
    {"displayFailRate", "TUMBLEWICK_ADS_DISPLAY_FAIL_RATE", &AdsConfig::DisplayFailRate, 0, 1},
    {"rewardSkipped", "TUMBLEWICK_ADS_REWARD_SKIPPED", &AdsConfig::RewardSkipped},
    {"seed", "TUMBLEWICK_ADS_SEED", &AdsConfig::Seed},
    {"latencyScale", "TUMBLEWICK_ADS_LATENCY_SCALE", &AdsConfig::LatencyScale, 0, 100},
    {"initDelayMs", "TUMBLEWICK_ADS_INIT_DELAY_MS", &AdsConfig::InitDelayMs, 0, MaxMs},
    {"loadLatencyMs", "TUMBLEWICK_ADS_LOAD_LATENCY_MS", &AdsConfig::LoadLatencyMs, 0, MaxMs},
    {"loadLatencyJitterMs", "TUMBLEWICK_ADS_LOAD_LATENCY_JITTER_MS", &AdsConfig::LoadLatencyJitterMs, 0, MaxMs},
    {"adDurationMs", "TUMBLEWICK_ADS_AD_DURATION_MS", &AdsConfig::AdDurationMs, 0, MaxMs},
    {"rewardedAdDurationMs", "TUMBLEWICK_ADS_REWARDED_AD_DURATION_MS", &AdsConfig::RewardedAdDurationMs, 0,
     MaxMs},
    {"bannerRefreshMs", "TUMBLEWICK_ADS_BANNER_REFRESH_MS", &AdsConfig::BannerRefreshMs,
     AdsConfig::MinRepeatIntervalMs, MaxMs},
    {"countryCode", "TUMBLEWICK_ADS_COUNTRY_CODE", &AdsConfig::CountryCode},
    {"interstitialRevenue", "TUMBLEWICK_ADS_INTERSTITIAL_REVENUE", &AdsConfig::InterstitialRevenue, 0,
     MaxRevenue},
    {"rewardedRevenue", "TUMBLEWICK_ADS_REWARDED_REVENUE", &AdsConfig::RewardedRevenue, 0, MaxRevenue},
    {"appOpenRevenue", "TUMBLEWICK_ADS_APP_OPEN_REVENUE", &AdsConfig::AppOpenRevenue, 0, MaxRevenue},
    {"bannerRevenue", "TUMBLEWICK_ADS_BANNER_REVENUE", &AdsConfig::BannerRevenue, 0, MaxRevenue},
}};

} // namespace

AdsConfig AdsConfig::FromEnvironment() {
    AdsConfig config = ConfigFromEnvironment<AdsConfig>(Tag, "TUMBLEWICK_ADS_CONFIG", Fields);
    // The table's lower bound covers only the unscaled refresh, so the product is tested here:
    // 30000 ms at scale 0.02 gives 600 ms, below 1000. The stored values stay unchanged;
    // ScaledInterval raises the result on use.
    if (std::int64_t scaled = config.Scaled(config.BannerRefreshMs); scaled < MinRepeatIntervalMs)
        engine::LogWarning(fmt::format("{} latency scale {} (latencyScale, TUMBLEWICK_ADS_LATENCY_SCALE) would "
                                       "refresh banners every {} ms; they refresh every {} ms",
                                       Tag, config.LatencyScale, scaled, MinRepeatIntervalMs));
    return config;
}

void AdsConfig::LoadFile(const std::filesystem::path& file) { LoadConfigFile<AdsConfig>(Tag, file, Fields, *this); }

// Writes over the current values, so call it after LoadFile when the variables are to win.
void AdsConfig::ApplyEnvironment() { ApplyEnvFields<AdsConfig>(Tag, Fields, *this); }

std::int64_t AdsConfig::Scaled(std::int64_t ms) const { return ScaledDelay(ms, LatencyScale); }

// At scale 0.5, 30000 ms becomes 15000; at scale 0, Scaled gives 0 and this gives 1000.
std::int64_t AdsConfig::ScaledInterval(std::int64_t ms) const { return std::max(Scaled(ms), MinRepeatIntervalMs); }

} // namespace sdk::ads
