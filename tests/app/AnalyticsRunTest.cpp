// Plays the tumblewick executable headless and reads what reached the analytics and attribution SDK
// stand-ins: their record files in the data directory, one JSON object per line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class AnalyticsRun : public ::testing::Test {
protected:
    AnalyticsRun() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tw_analytics_run_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        // The shipped designer data, with the exchange rates asked of a closed port on this machine so the
        // run sends nothing off it.
        fs::copy(TW_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
        const fs::path settingsFile = dir / "assets/resources/QuorvalMasterSettings.json";
        Json settings = Json::parse(std::ifstream(settingsFile));
        settings["fields"]["AnalyticsSettings"]["UsdRateUris"] = {"http://127.0.0.1:9/usd.json",
                                                                  "http://127.0.0.1:9/usd-mirror.json"};
        std::ofstream(settingsFile) << settings.dump(2);
    }
    ~AnalyticsRun() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // One start of the game in the test's data directory, with an ad SDK that answers at once (and a
    // banner that does not refresh within the run) and an attribution answer without delay.
    std::string Play(int frames) {
        const fs::path log = dir / "run.log";
        const std::string command =
            "TUMBLEWICK_DATA_DIR=" + dir.string() + " TUMBLEWICK_ASSETS_DIR=" + (dir / "assets").string() +
            " TUMBLEWICK_ADS_INIT_DELAY_MS=0 TUMBLEWICK_ADS_LOAD_LATENCY_MS=0 TUMBLEWICK_ADS_LOAD_LATENCY_JITTER_MS=0"
            " TUMBLEWICK_ADS_FILL_RATE=1 TUMBLEWICK_ADS_BANNER_REFRESH_MS=600000 TUMBLEWICK_ATTRIBUTION_LATENCY_MS=0 " +
            std::string(TW_GAME_BINARY) + " --headless --frames " + std::to_string(frames) + " >" + log.string() +
            " 2>&1";
        const int raw = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << text.str();
        return text.str();
    }

    // Every line of a record file, each of which must be a JSON object.
    std::vector<Json> Records(const std::string& file) const {
        std::vector<Json> records;
        std::ifstream in(dir / file);
        EXPECT_TRUE(in) << file;
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            Json record = Json::parse(line, nullptr, false);
            EXPECT_TRUE(record.is_object()) << file << ":" << number << ": " << line;
            if (record.is_object())
                records.push_back(std::move(record));
        }
        return records;
    }
    // The records whose text member `key` is `value`.
    static std::vector<Json> With(const std::vector<Json>& records, const char* key, const std::string& value) {
        std::vector<Json> out;
        for (const Json& r : records)
            if (r.value(key, "") == value)
                out.push_back(r);
        return out;
    }
    static std::vector<Json> OfType(const std::vector<Json>& records, const std::string& type) {
        return With(records, "type", type);
    }
    static std::vector<Json> Events(const std::vector<Json>& records, const std::string& name) {
        return With(records, "event", name);
    }

    fs::path dir;
};

TEST_F(AnalyticsRun, TheGameReportsActivationAttributionAndPaidImpressionsAndTheInstallOnce) {
    const std::string output = Play(600);
    EXPECT_EQ(output.find("error: "), std::string::npos) << output;
    EXPECT_EQ(output.find("warning: "), std::string::npos) << output;

    std::vector<Json> analytics = Records("analytics.jsonl");
    std::vector<Json> attribution = Records("attribution.jsonl");
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics[0]["type"], "activation") << "activated before anything is reported";
    EXPECT_EQ(analytics[0]["first_activation_as_update"], false);
    EXPECT_EQ(analytics[0]["api_key"], "<redacted>") << "the settings asset names a key";
    EXPECT_EQ(OfType(analytics, "external_attribution").size(), 1u);
    const std::vector<Json> installs = Events(analytics, "new_install");
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0]["payload"], Json::parse(R"({"organic":""})"));

    const std::vector<Json> connects = OfType(attribution, "connect");
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0]["app_store"], "googleplay");
    EXPECT_EQ(OfType(attribution, "attribution_info").size(), 1u);

    // The banner the preload chain shows pays: one revenue report each way, and the attribution SDK's own
    // impression link sees it too.
    const std::vector<Json> revenue = OfType(analytics, "ad_revenue");
    ASSERT_FALSE(revenue.empty()) << "no ad was paid in the run";
    EXPECT_EQ(revenue[0]["ad_type"], "banner");
    const std::vector<Json> impressions = Events(attribution, "ad_impression");
    ASSERT_EQ(impressions.size(), revenue.size());
    for (size_t i = 0; i < revenue.size(); ++i)
        EXPECT_EQ(impressions[i]["value"], revenue[i]["amount"]) << i;
    EXPECT_EQ(OfType(attribution, "ad_impression").size(), revenue.size());
    EXPECT_TRUE(Events(analytics, "banner_show").empty()) << "show events are off in the shipped settings";

    // A second start of the same installation: an update, attribution imported again, no second install.
    Play(60);
    analytics = Records("analytics.jsonl");
    attribution = Records("attribution.jsonl");
    const std::vector<Json> activations = OfType(analytics, "activation");
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[1]["first_activation_as_update"], true);
    EXPECT_EQ(OfType(analytics, "external_attribution").size(), 2u);
    EXPECT_EQ(Events(analytics, "new_install").size(), 1u);
    EXPECT_EQ(OfType(attribution, "connect").size(), 2u);
}

} // namespace
