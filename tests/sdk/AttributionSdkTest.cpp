/*
 * Checks that calls on an attribution instance become JSON lines in attribution.jsonl with equal
 * records in memory, that a question about the install is answered later on the SDK's own thread,
 * and that paid impressions arrive through a subscription to the ad SDK. Instances come from
 * GetInstance with an API key, and their records are read back from the SDK that made them. Where
 * delays matter, a test advances a manual clock and waits for the SDK thread to go idle, so it
 * never sleeps.
 */
#include "AdSdkFixture.h"
#include "RecordFile.h"

#include "engine/core/Log.h"
#include "sdk/attribution/AttributionSdk.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using engine::LogLevel;
using sdk::attribution::AttributionSdk;
using Json = nlohmann::ordered_json;

constexpr const char* Key = "attribution-secret-key-7";

sdk::attribution::AttributionConfig Config(std::string adNetwork = {}) {
    sdk::attribution::AttributionConfig config;
    config.AttributionLatencyMs = 500;
    config.AdNetwork = std::move(adNetwork);
    // This tests the field and not the parameter, which the line above has moved from. A campaign
    // is set only together with a network, so an organic install has neither.
    config.Campaign = config.AdNetwork.empty() ? "" : "spring";
    return config;
}

TEST(AttributionSdk, RecordsEachCallAsAParsableLineWithTheKeyRedacted) {
    engine::LogCapture capture;
    std::filesystem::path dir = sdk_test::FreshDataDirectory("attribution_records");
    AttributionSdk sdk(dir, Config());
    std::shared_ptr<sdk::attribution::AttributionInstance> tenant = sdk.GetInstance(Key);
    EXPECT_EQ(sdk.GetInstance(Key), tenant);
    EXPECT_NE(sdk.GetInstance("other"), tenant);

    // These settings come before Connect because the connect record carries their values. They add
    // no lines of their own: the seven lines are the connect, two events, a transaction, an
    // impression and two conversion values.
    tenant->DebugLogs();
    tenant->OptInOutUsingCmp();
    tenant->SetAppStoreType(sdk::attribution::AppStoreType::GooglePlay);
    EXPECT_FALSE(tenant->IsConnected());
    tenant->Connect();
    EXPECT_TRUE(tenant->IsConnected());
    tenant->SendEvent("level");
    tenant->SendEvent("ad_impression", "0.0123");
    tenant->Transaction("coins", "USD", 1, 1.99, "", "{}", "sig");
    tenant->AdImpressionFromJson(R"({"creative_id":"","revenue":0.01})");
    tenant->UpdatePostbackConversionValue(12);
    tenant->UpdatePostbackConversionValue(41, "high");

    std::vector<Json> lines = sdk_test::ParseJsonLines(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines, sdk.Records());
    EXPECT_EQ(lines[0], (Json{{"type", "connect"},
                              {"api_key", "<redacted>"},
                              {"app_store", "googleplay"},
                              {"opt_in_out_using_cmp", true},
                              {"debug_logs", true}}));
    // Comparing the whole object also proves that a value that was not given is left out, not
    // written as an empty string.
    EXPECT_EQ(lines[1], (Json{{"type", "event"}, {"event", "level"}}));
    EXPECT_EQ(lines[2], (Json{{"type", "event"}, {"event", "ad_impression"}, {"value", "0.0123"}}));
    EXPECT_EQ(lines[3]["unit_price"], 1.99);
    EXPECT_EQ(lines[3]["signature"], "sig");
    EXPECT_EQ(lines[4]["source"], "json");
    EXPECT_EQ(lines[4]["impression"]["revenue"], 0.01);
    EXPECT_EQ(lines[5], (Json{{"type", "conversion_value"}, {"value", 12}}));
    EXPECT_EQ(lines[6], (Json{{"type", "conversion_value"}, {"value", 41}, {"coarse_value", "high"}}));

    EXPECT_EQ(sdk_test::ReadText(dir / "attribution.jsonl").find(Key), std::string::npos);
    EXPECT_FALSE(capture.Contains(Key));
    EXPECT_TRUE(capture.Contains("[AttributionSdk] event level")) << "debug logs were asked for";
}

TEST(AttributionSdk, DropsBadInputWithAWarning) {
    engine::LogCapture capture;
    AttributionSdk sdk(sdk_test::FreshDataDirectory("attribution_bad"), Config());
    // An empty key gets a warning but still yields an instance, which the calls below use.
    std::shared_ptr<sdk::attribution::AttributionInstance> tenant = sdk.GetInstance("");
    tenant->SendEvent("");
    tenant->SendEvent("", "v");
    tenant->Transaction("coins", "USD", 0, 1, "", "", "");
    // NaN has no form as a JSON number, so such a price has to be stopped before it reaches a
    // record.
    tenant->Transaction("coins", "USD", 1, std::nan(""), "", "", "");
    tenant->AdImpressionFromJson("not json");
    tenant->UpdatePostbackConversionValue(64);
    tenant->UpdatePostbackConversionValue(-1);
    // The number 3 is not the problem here, the word is; the whole call is dropped, not recorded
    // without the word.
    tenant->UpdatePostbackConversionValue(3, "huge");
    tenant->SubscribeAdImpressions(); // no ad SDK given
    EXPECT_TRUE(sdk.Records().empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning, "empty API key"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "without a name"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "transaction of 'coins'"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "not a JSON object"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "conversion value"), 3);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no ad SDK"), 1);
}

// The name is used both as the test's suffix and in its data directory, so it must be unique and
// made of letters, digits or underscores.
struct AttributionCase {
    const char* name;
    const char* adNetwork;
    bool hasAdNetwork;
};

class AttributionInfoTest : public ::testing::TestWithParam<AttributionCase> {};

TEST_P(AttributionInfoTest, AnswersLaterOnTheSdkThread) {
    auto clock = std::make_shared<sdk::ManualSdkClock>();
    AttributionSdk sdk(sdk_test::FreshDataDirectory(std::string("attribution_info_") + GetParam().name),
                       Config(GetParam().adNetwork), nullptr, clock);
    // The callback writes these variables on the SDK thread while the test thread reads them, so
    // both sides take the lock.
    std::mutex mutex;
    std::map<std::string, std::string> answer;
    std::thread::id answeredOn;
    int answers = 0;
    sdk.GetInstance("k")->GetAttributionInfo([&](const std::map<std::string, std::string>& info) {
        std::lock_guard lock(mutex);
        answer = info;
        answeredOn = std::this_thread::get_id();
        ++answers;
    });
    // One millisecond short of the 500 set in Config.
    clock->Advance(499);
    // Without this wait, zero answers could just mean that the SDK thread had not got round to it
    // yet.
    ASSERT_TRUE(sdk.WaitIdle());
    {
        // The lock has to be released before the clock moves on. If it were still held, the
        // callback would block on it while WaitIdle waited for the callback.
        std::lock_guard lock(mutex);
        EXPECT_EQ(answers, 0);
    }
    clock->Advance(1);
    ASSERT_TRUE(sdk.WaitIdle());
    std::lock_guard lock(mutex);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answeredOn, sdk.CallbackThreadId());
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(answer.contains("ad_network"), GetParam().hasAdNetwork);
    // An organic install gets the advertising id alone, 1 entry; one from an ad also gets network
    // and campaign, 3 entries.
    EXPECT_EQ(answer.size(), GetParam().hasAdNetwork ? 3u : 1u) << "advertising id (+ network and campaign)";
    // The question itself leaves a record too.
    EXPECT_EQ(sdk.Records().back()["type"], "attribution_info");
}

INSTANTIATE_TEST_SUITE_P(Installs, AttributionInfoTest,
                         ::testing::Values(AttributionCase{"Organic", "", false},
                                           AttributionCase{"FromAnAd", "network_x", true}),
                         [](const ::testing::TestParamInfo<AttributionCase>& p) { return std::string(p.param.name); });

class AttributionImpressionTest : public sdk_test::AdSdkFixture {};

TEST_F(AttributionImpressionTest, OwnSubscriptionRecordsEachPaidImpressionOnceUntilShutdown) {
    Make();
    std::filesystem::path dir = sdk_test::FreshDataDirectory("attribution_impressions");
    // Held by pointer so that the test can destroy it while the ad SDK and the instance live on.
    // It is given a raw pointer to the fixture's ad SDK, which therefore has to outlive it.
    auto attribution = std::make_unique<AttributionSdk>(dir, Config(), sdk.get(), clock);
    std::shared_ptr<sdk::attribution::AttributionInstance> tenant = attribution->GetInstance("k");
    tenant->SubscribeAdImpressions();
    tenant->SubscribeAdImpressions(); // the SDK subscribes once
    Initialize();
    sdk->LoadInterstitial("i");
    sdk->CreateBanner("b", sdk::ads::BannerPosition::BottomCenter);
    // The banner is shown before the interstitial, so its impression is expected as the first
    // record.
    sdk->ShowBanner("b");
    Step(200);
    sdk->ShowInterstitial("i", "AdBreakPanel");
    Step(0);

    std::vector<Json> records = attribution->Records();
    // One record per impression: a second subscription taking effect would double them. Connect is
    // not called, so there is no connect record.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["impression"]["format"], "BANNER");
    EXPECT_EQ(records[1]["source"], "subscription");
    EXPECT_EQ(records[1]["impression"]["format"], "INTERSTITIAL");
    EXPECT_EQ(records[1]["impression"]["placement"], "AdBreakPanel");
    EXPECT_EQ(records[1]["impression"]["ad_unit_id"], "i");
    EXPECT_EQ(sdk_test::ParseJsonLines(dir / "attribution.jsonl").size(), 2u);

    attribution.reset();
    // The count shows that destroying the attribution SDK removed its handler, which would
    // otherwise be called on a dead object.
    EXPECT_EQ(sdk->Callbacks().Interstitial.OnAdRevenuePaid.SubscriberCount(), 1u) << "only the fixture's";
    // The instance is shared and can outlive its SDK, so a late call must not reach into the
    // destroyed one.
    tenant->SendEvent("after the SDK is gone"); // harmless
    Step(5000);
}

} // namespace
