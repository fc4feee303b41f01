/*
 * Follows one store purchase into the two records it can produce, a revenue entry for the
 * analytics SDK and a transaction for attribution, and checks the price conversion. The fixture
 * tests call Launch, AdSdkUp and SendIapRevenue and then read back what was recorded. The order
 * counts: a purchase sent before AdSdkUp reaches analytics alone. The last test calls the
 * conversion directly and needs no fixture.
 */
#include "AnalyticsFixture.h"

#include "sdk/store/Product.h"
#include "services/Analytics/Providers/AppMetricaAnalytics.h"

namespace {

using namespace Quorval::Master;

using PurchaseReport = services_tests::AnalyticsTest;

TEST_F(PurchaseReport, AStorePurchaseReachesTheAnalyticsSdkInMillionthsAndAttributionInDollars) {
    Launch();
    AdSdkUp();
    const sdk::store::Product product =
        sdk::store::Product::MakeTestPurchase("coins_100", sdk::store::ProductType::Consumable, "EUR", "0.99", "tx-1");
    Analytics::SendIapRevenue(&product);

    const std::vector<nlohmann::ordered_json> revenue = AnalyticsRecords("revenue");
    ASSERT_EQ(revenue.size(), 1u);
    // 0.99 times 1,000,000, as a whole number in the purchase's own currency.
    EXPECT_EQ(revenue[0]["price_micros"], 990000);
    EXPECT_EQ(revenue[0]["currency"], "EUR");
    EXPECT_EQ(revenue[0]["product_id"], "coins_100");
    EXPECT_EQ(revenue[0]["quantity"], 1);
    EXPECT_EQ(revenue[0]["receipt"]["signature"], "test-signature-tx-1");
    EXPECT_EQ(revenue[0]["receipt"]["transaction_id"], "tx-1");
    EXPECT_NE(revenue[0]["receipt"]["data"].get<std::string>().find("coins_100"), std::string::npos);

    const std::vector<nlohmann::ordered_json> transactions = AttributionRecords("transaction");
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0]["currency"], "USD");
    EXPECT_EQ(transactions[0]["unit_price"], 0.0) << "no exchange rate is known yet";
    // Attribution gets the signature but an empty transaction id, unlike the analytics record
    // above.
    EXPECT_EQ(transactions[0]["transaction_id"], "");
    EXPECT_EQ(transactions[0]["signature"], "test-signature-tx-1");
}

TEST_F(PurchaseReport, AProductThatGivesNoRecordIsAnErrorAndNothingIsSent) {
    Launch();
    AdSdkUp();
    sdk::store::Product noReceipt =
        sdk::store::Product::MakeTestPurchase("gems", sdk::store::ProductType::Consumable, "USD", "1.99", "tx-2");
    noReceipt.Receipt.clear();
    const sdk::store::Product* const products[] = {nullptr, &noReceipt};
    for (const sdk::store::Product* product : products) {
        // A new capture per pass, so the null product and the one without a receipt must each log
        // exactly one error.
        engine::LogCapture capture;
        Analytics::SendIapRevenue(product);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "[Analytics] Purchase not reported: "), 1);
    }
    EXPECT_TRUE(AnalyticsRecords("revenue").empty());
    EXPECT_TRUE(AttributionRecords("transaction").empty());
}

TEST_F(PurchaseReport, BeforeTheConnectionAPurchaseReachesOnlyTheAnalyticsSdk) {
    Launch();
    const sdk::store::Product product =
        sdk::store::Product::MakeTestPurchase("coins_100", sdk::store::ProductType::Consumable, "EUR", "0.99", "tx-3");
    Analytics::SendIapRevenue(&product);
    // Connecting after the purchase gives a held-back transaction its chance to go out, so the
    // empty list below shows it was dropped.
    AdSdkUp();
    EXPECT_EQ(AnalyticsRecords("revenue").size(), 1u);
    EXPECT_TRUE(AttributionRecords("transaction").empty()) << "dropped, not held back";
}

TEST(PriceMicros, MillionthsAreCutTowardZeroAndSaturate) {
    const struct {
        Decimal amount;
        int64_t micros;
    } cases[] = {
        {Decimal::FromParts(99, -2), 990000},
        {Decimal::FromParts(12345678, -7), 1234567},
        {Decimal::FromParts(-15, -7), -1},
        {Decimal::FromParts(5, -7), 0},
        {Decimal::FromParts(0, 0), 0},
        {Decimal::FromParts(42, 3), 42000000000},
        {Decimal::FromParts(123456789012345, 0), std::numeric_limits<int64_t>::max()},
        {Decimal::FromParts(-123456789012345, 0), std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppMetricaAnalytics::PriceMicros(c.amount), c.micros) << c.amount.ToString();
}

} // namespace
