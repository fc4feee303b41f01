/*
 * Checks two small contracts: a test purchase carries a receipt that unpacks step by step as
 * nested JSON, and a text passes as a decimal when it is plain digits with at most a leading minus
 * and one point. The tests share no state.
 */
#include "sdk/common/DecimalText.h"
#include "sdk/store/Product.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// The receipt is read the way the purchase report reads it: outer JSON, then its Payload as a JSON object
// with string members "json" and "signature".
TEST(Product, TestPurchaseReceiptHasThePayloadThePurchaseReportReads) {
    sdk::store::Product product = sdk::store::Product::MakeTestPurchase("coins_100", sdk::store::ProductType::Consumable,
                                                                       "EUR", "1.99", "tx-42");
    EXPECT_EQ(product.Definition.Id, "coins_100");
    EXPECT_EQ(product.Metadata.IsoCurrencyCode, "EUR");
    EXPECT_EQ(product.Metadata.LocalizedPrice, "1.99");
    EXPECT_EQ(product.TransactionId, "tx-42");
    ASSERT_TRUE(product.HasReceipt());

    nlohmann::json receipt = nlohmann::json::parse(product.Receipt);
    EXPECT_EQ(receipt["Store"], "TestStore");
    EXPECT_EQ(receipt["TransactionID"], "tx-42");
    // Payload is JSON kept as text inside the receipt, so it needs its own parse; its json member
    // is text again and is parsed a third time below.
    nlohmann::json payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
    ASSERT_TRUE(payload.is_object());
    ASSERT_TRUE(payload["json"].is_string());
    ASSERT_TRUE(payload["signature"].is_string());
    EXPECT_EQ(nlohmann::json::parse(payload["json"].get<std::string>())["productId"], "coins_100");
}

TEST(DecimalText, AcceptsPlainDecimalsOnly) {
    // Digits on one side of the point are enough, as in 12. and .5, while a lone minus or point
    // has no digit and fails.
    for (const char* good : {"0", "1.99", "-3", "12.", ".5", "0.000000000000001"})
        EXPECT_TRUE(sdk::IsDecimalText(good)) << good;
    for (const char* bad : {"", "-", ".", "1e-3", "1.2.3", " 1", "1,5", "NaN", "+1"})
        EXPECT_FALSE(sdk::IsDecimalText(bad)) << bad;
}

} // namespace
