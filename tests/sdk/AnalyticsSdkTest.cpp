/*
 * Drives the analytics SDK through activation and reports, then compares its two outputs: the JSON
 * lines in analytics.jsonl and the records kept in memory. Activation has to come before the
 * reports and is a record itself, so expected totals are one higher than the number of accepted
 * reports. Other tests cover calls that are dropped with a warning, keeping the API key out of the
 * output, the send buffer, and a file that cannot be written.
 */
#include "RecordFile.h"

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;
using sdk::analytics::AnalyticsSdk;
using Json = nlohmann::ordered_json;

constexpr const char* Key = "analytics-secret-key-42";

// Logs is on so that the SDK's own lines reach the capture, which also gives the key test some log
// text to search.
sdk::analytics::ActivationConfig Config() {
    sdk::analytics::ActivationConfig config;
    config.ApiKey = Key;
    config.SessionTimeout = 3;
    config.Logs = true;
    config.FirstActivationAsUpdate = true;
    return config;
}

TEST(AnalyticsSdk, RecordsEveryReportAsAParsableLineAndInMemory) {
    engine::LogCapture capture;
    std::filesystem::path dir = sdk_test::FreshDataDirectory("analytics_records");
    AnalyticsSdk sdk(dir);
    sdk.Activate(Config());
    EXPECT_TRUE(sdk.IsActivated());
    sdk.ReportEvent("TutorialComplete");
    sdk.ReportEvent("TutorialStep", R"({"step":"jump"})");

    sdk::analytics::AdRevenue ad;
    // The amount travels as text, so it never passes through a double that could change its last
    // digits.
    ad.AdRevenueAmount = "0.012345678901234";
    ad.Currency = "USD";
    ad.Type = sdk::analytics::AdType::Interstitial;
    ad.AdNetwork = "Net";
    ad.AdPlacementName = "result_multiplier";
    ad.Payload = {{"k", "v"}};
    sdk.ReportAdRevenue(ad);

    sdk::analytics::Revenue purchase;
    // The price is in millionths of the currency unit, so this is 1.99.
    purchase.PriceMicros = 1'990'000;
    purchase.Currency = "EUR";
    purchase.ProductId = "coins_100";
    purchase.PurchaseReceipt = {"{\"orderId\":\"1\"}", "sig", "tx-1"};
    sdk.ReportRevenue(purchase);
    sdk.ReportExternalAttribution(sdk::analytics::ExternalAttribution::FromAttributionSdk({{"ad_network", "n"}}));

    // The file is read while the SDK is still alive, so each line has to be on disk by the time
    // its call returns.
    std::vector<Json> lines = sdk_test::ParseJsonLines(dir / "analytics.jsonl");
    // One activation and five reports. This is an ASSERT because the indexing below would run past
    // the end of a shorter vector.
    ASSERT_EQ(lines.size(), 6u);
    // Objects in ordered_json are equal only if their keys come in the same order, so file and
    // memory must agree on field order too.
    EXPECT_EQ(lines, sdk.Records());
    EXPECT_EQ(lines[0]["type"], "activation");
    EXPECT_EQ(lines[0]["session_timeout"], 3);
    EXPECT_EQ(lines[0]["first_activation_as_update"], true);
    EXPECT_EQ(lines[1], (Json{{"event", "TutorialComplete"}}));
    // The payload goes in as text but is recorded as a nested object, not as a quoted string.
    EXPECT_EQ(lines[2], (Json{{"event", "TutorialStep"}, {"payload", {{"step", "jump"}}}}));
    EXPECT_EQ(lines[3]["amount"], "0.012345678901234") << "the decimal is kept exactly";
    EXPECT_EQ(lines[3]["ad_type"], "interstitial");
    EXPECT_EQ(lines[3]["ad_placement_name"], "result_multiplier");
    EXPECT_EQ(lines[3]["payload"]["k"], "v");
    EXPECT_EQ(lines[4]["price_micros"], 1'990'000);
    EXPECT_EQ(lines[4]["receipt"]["transaction_id"], "tx-1");
    EXPECT_EQ(lines[5]["values"]["ad_network"], "n");
    EXPECT_TRUE(capture.Contains("[AnalyticsSdk] event TutorialStep")) << "the SDK's own logs were asked for";
}

TEST(AnalyticsSdk, KeyIsNeverWrittenToTheFileOrTheLog) {
    engine::LogCapture capture;
    std::filesystem::path dir = sdk_test::FreshDataDirectory("analytics_key");
    {
        // The inner scope destroys the SDK before the file is read, so whatever it writes on
        // shutdown is searched as well.
        AnalyticsSdk sdk(dir);
        sdk.Activate(Config());
        sdk.ReportEvent("e");
    }
    std::string text = sdk_test::ReadText(dir / "analytics.jsonl");
    EXPECT_EQ(text.find(Key), std::string::npos);
    // Without this check an empty file would pass the one above.
    EXPECT_NE(text.find("<redacted>"), std::string::npos);
    EXPECT_FALSE(capture.Contains(Key));
}

TEST(AnalyticsSdk, DropsWhatThePhoneWouldRejectWithAWarning) {
    engine::LogCapture capture;
    AnalyticsSdk sdk(sdk_test::FreshDataDirectory("analytics_drops"));
    // A report made too early is lost for good: the activation that follows does not bring it
    // back.
    sdk.ReportEvent("early");
    sdk.Activate(Config());
    sdk.Activate(Config());
    sdk.ReportEvent("");
    // This payload is not valid JSON and the next one is valid but an array; both get the same
    // warning, because only an object is accepted.
    sdk.ReportEvent("broken", R"({"step":)");
    sdk.ReportEvent("array", "[1]");
    sdk::analytics::AdRevenue ad;
    // Exponent form is refused even though it is a valid number. The currency is set so that the
    // amount is the only thing wrong.
    ad.AdRevenueAmount = "1e-3";
    ad.Currency = "USD";
    sdk.ReportAdRevenue(ad);
    sdk::analytics::Revenue noCurrency;
    sdk.ReportRevenue(noCurrency);

    EXPECT_EQ(sdk.Records().size(), 1u) << "only the activation";
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'early' before activation"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Activate called again"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "without a name"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'broken': payload is not a JSON object"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'array': payload is not a JSON object"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "amount '1e-3'"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "without a currency"), 1);
}

TEST(AnalyticsSdk, TextThatIsNotUtf8StillMakesAParsableLine) {
    std::filesystem::path dir = sdk_test::FreshDataDirectory("analytics_utf8");
    AnalyticsSdk sdk(dir);
    sdk.Activate(Config());
    // The bytes ff and fe never occur in UTF-8, and the JSON library throws on such text by
    // default when writing it. The newline has to be escaped, or this record would spread over two
    // lines.
    sdk.ReportEvent(std::string("bad\xff\xfe name\n\"quoted\""));
    std::vector<Json> lines = sdk_test::ParseJsonLines(dir / "analytics.jsonl");
    EXPECT_EQ(lines.size(), 2u);
}

TEST(AnalyticsSdk, SendBufferEmptiesTheBufferUnlessDataSendingIsOff) {
    AnalyticsSdk on(sdk_test::FreshDataDirectory("analytics_send_on"));
    on.Activate(Config());
    on.ReportEvent("a");
    // The activation is buffered along with the event.
    EXPECT_EQ(on.BufferedCount(), 2);
    on.SendEventsBuffer();
    EXPECT_EQ(on.BufferedCount(), 0);
    EXPECT_EQ(on.SendRequestCount(), 1);

    AnalyticsSdk off(sdk_test::FreshDataDirectory("analytics_send_off"));
    sdk::analytics::ActivationConfig config = Config();
    config.DataSendingEnabled = false;
    off.Activate(config);
    off.ReportEvent("a");
    off.SendEventsBuffer();
    // With sending off, the request leaves both entries in the buffer.
    EXPECT_EQ(off.BufferedCount(), 2);
}

TEST(AnalyticsSdk, UnwritableDataDirectoryKeepsRecordsInMemory) {
    engine::LogCapture capture;
    // Directories cannot be created under /proc, even by root, so opening the file fails.
    AnalyticsSdk sdk("/proc/no-such-dir");
    sdk.Activate(Config());
    sdk.ReportEvent("a");
    EXPECT_EQ(sdk.Records().size(), 2u);
    // Two records were made but one error is expected, so the failure is not logged again for each
    // record.
    EXPECT_EQ(capture.Count(LogLevel::Error, "/proc/no-such-dir/analytics.jsonl"), 1);
}

} // namespace
