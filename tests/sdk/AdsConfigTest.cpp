/*
 * Checks how ad settings get their values: from a JSON file, then from environment variables laid
 * over it, with the built-in default for whatever is not set validly. A log capture is opened
 * before each load whose complaints are counted, since warnings are logged during the load. Later
 * tests cover the arithmetic that scales delays, with a lower limit for repeating ones, and the
 * last applies the environment rules to the attribution settings.
 */
#include "ScopedEnv.h"

#include "sdk/ads/AdsConfig.h"
#include "sdk/attribution/AttributionConfig.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using engine::LogLevel;
using sdk_test::ScopedEnv;

// The stream is a temporary that is destroyed at the end of its statement, so the text is flushed
// and the file closed before the path is returned to a loader. An existing file of the same name
// is overwritten.
std::string WriteFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

// Five good fields and four bad ones share one file, to show that a bad field does not stop the
// others from loading.
TEST(AdsConfig, FileSetsGoodFieldsAndNamesEachBadOneKeepingItsDefault) {
    engine::LogCapture capture;
    std::string path = WriteFile("ads_config.json", R"({
        "fillRate": 0.25, "seed": 42, "rewardSkipped": true, "countryCode": "FR", "loadLatencyMs": 50,
        "displayFailRate": 1.5, "adDurationMs": "long", "fillrate": 1, "latencyScale": -1
    })");
    sdk::ads::AdsConfig config;
    config.LoadFile(path);

    EXPECT_EQ(config.FillRate, 0.25);
    EXPECT_EQ(config.Seed, 42u);
    EXPECT_TRUE(config.RewardSkipped);
    EXPECT_EQ(config.CountryCode, "FR");
    EXPECT_EQ(config.LoadLatencyMs, 50);
    sdk::ads::AdsConfig defaults;
    EXPECT_EQ(config.DisplayFailRate, defaults.DisplayFailRate);
    EXPECT_EQ(config.AdDurationMs, defaults.AdDurationMs);
    EXPECT_EQ(config.LatencyScale, defaults.LatencyScale);

    EXPECT_EQ(capture.Count(LogLevel::Warning, path + ": field 'displayFailRate'"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, path + ": field 'adDurationMs'"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, path + ": field 'latencyScale'"), 1);
    // This key differs from 'fillRate' only in case, so it has to count as unknown and must not
    // replace the 0.25 with 1.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "unknown field 'fillrate'"), 1);
    // With no text to match, this counts all warnings: four bad fields, four warnings, so a good
    // field that also warned would fail here.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
}

TEST(AdsConfig, UnreadableFilesAreErrorsNamingTheFile) {
    engine::LogCapture capture;
    sdk::ads::AdsConfig config;
    config.LoadFile("/nonexistent/ads.json");
    std::string notObject = WriteFile("ads_array.json", "[1, 2]");
    config.LoadFile(notObject);
    // Cut off after the colon, so this one fails in parsing, while the array above parses but has
    // the wrong type.
    std::string broken = WriteFile("ads_broken.json", "{\"fillRate\": ");
    config.LoadFile(broken);
    EXPECT_EQ(capture.Count(LogLevel::Error, "/nonexistent/ads.json"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, notObject), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, broken), 1);
    EXPECT_EQ(config.FillRate, sdk::ads::AdsConfig{}.FillRate);
}

TEST(AdsConfig, EnvironmentOverridesTheFile) {
    engine::LogCapture capture;
    std::string path = WriteFile("ads_env.json", R"({"fillRate": 0.25, "seed": 3})");
    ScopedEnv file("TUMBLEWICK_ADS_CONFIG", path.c_str());
    ScopedEnv fill("TUMBLEWICK_ADS_FILL_RATE", "0.5");
    ScopedEnv skipped("TUMBLEWICK_ADS_REWARD_SKIPPED", "1");
    ScopedEnv country("TUMBLEWICK_ADS_COUNTRY_CODE", "044");
    // A refused variable falls back to the file's value, 3, and not to the built-in default.
    ScopedEnv badSeed("TUMBLEWICK_ADS_SEED", "-4");
    sdk::ads::AdsConfig config = sdk::ads::AdsConfig::FromEnvironment();
    EXPECT_EQ(config.FillRate, 0.5);
    EXPECT_TRUE(config.RewardSkipped);
    EXPECT_EQ(config.CountryCode, "044") << "text fields take the variable as it is";
    EXPECT_EQ(config.Seed, 3u);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "environment TUMBLEWICK_ADS_SEED"), 1);
}

TEST(AdsConfig, LatencyScaleScalesEveryDelay) {
    sdk::ads::AdsConfig config;
    config.LatencyScale = 0.5;
    // 301 * 0.5 is 150.5, so 151 shows that the result is rounded and not cut off.
    EXPECT_EQ(config.Scaled(301), 151);
    config.LatencyScale = 0;
    EXPECT_EQ(config.Scaled(5000), 0);
}

// One-shot delays may scale to 0 (the SDK answers at once); a repeating one never drops below its floor.
TEST(AdsConfig, RepeatingIntervalsKeepAFloorUnderEveryScale) {
    struct Case {
        double scale;
        std::int64_t initDelay;
        std::int64_t bannerRefresh;
    };
    // The defaults behind these rows are 300 ms and 30000 ms. At 0.02 they become 6 and 600, and
    // the 600 is raised to 1000; at 0.1 they become 30 and 3000, which is already above the floor.
    for (const Case& c : {Case{0, 0, 1000}, Case{0.001, 0, 1000}, Case{0.02, 6, 1000}, Case{0.1, 30, 3000},
                          Case{1, 300, 30000}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        sdk::ads::AdsConfig config;
        config.LatencyScale = c.scale;
        EXPECT_EQ(config.Scaled(config.InitDelayMs), c.initDelay);
        EXPECT_EQ(config.ScaledInterval(config.BannerRefreshMs), c.bannerRefresh);
    }
}

TEST(AdsConfig, AScaleThatWouldRefreshBannersTooOftenIsNamedInAWarning) {
    struct Case {
        const char* scale;
        int warnings;
    };
    // 30000 * 0.034 is 1020, just over the floor of 1000, so it stays quiet; 0.01 gives 300 and
    // warns.
    for (const Case& c : {Case{"0", 1}, Case{"0.01", 1}, Case{"0.034", 0}, Case{"1", 0}}) {
        SCOPED_TRACE(std::string("scale ") + c.scale);
        // A new capture in each round keeps one scale's warnings out of the next count.
        engine::LogCapture capture;
        ScopedEnv scale("TUMBLEWICK_ADS_LATENCY_SCALE", c.scale);
        sdk::ads::AdsConfig config = sdk::ads::AdsConfig::FromEnvironment();
        EXPECT_EQ(capture.Count(LogLevel::Warning, "TUMBLEWICK_ADS_LATENCY_SCALE"), c.warnings);
        EXPECT_GE(config.ScaledInterval(config.BannerRefreshMs), sdk::ads::AdsConfig::MinRepeatIntervalMs);
    }

    engine::LogCapture capture;
    // Here the interval itself is under the floor, so the value is refused and the default stays.
    ScopedEnv refresh("TUMBLEWICK_ADS_BANNER_REFRESH_MS", "500");
    sdk::ads::AdsConfig config = sdk::ads::AdsConfig::FromEnvironment();
    EXPECT_EQ(config.BannerRefreshMs, sdk::ads::AdsConfig{}.BannerRefreshMs) << "a refresh under the floor is refused";
    EXPECT_EQ(capture.Count(LogLevel::Warning, "environment TUMBLEWICK_ADS_BANNER_REFRESH_MS"), 1);
}

// The attribution SDK reads its settings through the same field table machinery.
TEST(AttributionConfig, EnvironmentChoosesTheInstallSource) {
    engine::LogCapture capture;
    ScopedEnv network("TUMBLEWICK_ATTRIBUTION_AD_NETWORK", "network_x");
    ScopedEnv latency("TUMBLEWICK_ATTRIBUTION_LATENCY_MS", "soon");
    sdk::attribution::AttributionConfig config = sdk::attribution::AttributionConfig::FromEnvironment();
    EXPECT_EQ(config.AdNetwork, "network_x");
    EXPECT_EQ(config.AttributionLatencyMs, sdk::attribution::AttributionConfig{}.AttributionLatencyMs);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "environment TUMBLEWICK_ATTRIBUTION_LATENCY_MS"), 1);
}

} // namespace
