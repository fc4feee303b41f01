/*
 * Checks how a store purchase becomes an analytics record. The product carries a receipt in JSON,
 * whose Payload is itself JSON in a string, with the purchase data and signature inside;
 * FromProduct unpacks these layers and returns either a record or an error text. The dollar price
 * depends on exchange rates held in UsdCurrency, which all tests share, so the fixture clears
 * them. The receipt reader is also tested alone.
 */
#include "services/Analytics/IapRevenueData.h"
#include "sdk/store/Product.h"
#include "services/Analytics/Receipt.h"
#include "services/Analytics/UsdCurrency.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

using namespace Quorval::Master;
using sdk::store::Product;
using sdk::store::ProductType;

class IapRevenueDataTest : public ::testing::Test {
protected:
    // Rates outlive a single test, so they are cleared before and after; a leftover EUR rate would
    // break the check for a zero dollar price.
    IapRevenueDataTest() { UsdCurrency::Reset(); }
    ~IapRevenueDataTest() override { UsdCurrency::Reset(); }

    // A purchase whose receipt has the given payload text (null: no Payload member).
    static Product WithPayload(const nlohmann::json& payload) {
        // Starts from a valid purchase and rewrites only the Payload, so a failure can come only
        // from the payload under test.
        Product product =
            Product::MakeTestPurchase("coins_100", ProductType::Consumable, "EUR", "1.99", "T-1");
        nlohmann::json receipt = nlohmann::json::parse(product.Receipt);
        // A null argument removes the member, so this helper cannot make a receipt whose Payload
        // is a JSON null.
        if (payload.is_null())
            receipt.erase("Payload");
        else
            receipt["Payload"] = payload;
        product.Receipt = receipt.dump();
        return product;
    }
};

TEST_F(IapRevenueDataTest, APurchaseGivesItsRecordWithQuantityOneAndNoDollarsBeforeTheRates) {
    Product product =
        Product::MakeTestPurchase("gems_500", ProductType::NonConsumable, "EUR", "4.99", "GPA.1");
    // The record takes the product's transaction id, not the receipt's member of that name.
    nlohmann::json receipt = nlohmann::json::parse(product.Receipt);
    receipt["TransactionID"] = "from-the-receipt";
    product.Receipt = receipt.dump();
    // The inner layer has to be parsed a second time, because the receipt holds it as text. The
    // record is expected to keep both that text, as Payload, and the text of its "json" member, as
    // Data.
    const nlohmann::json payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());

    IapRevenueData::BuildResult built = IapRevenueData::FromProduct(&product);
    ASSERT_TRUE(built) << built.Error;
    const IapRevenueData& r = *built.Record;
    EXPECT_EQ(r.ProductID, "gems_500");
    EXPECT_EQ(r.ProductType, ProductType::NonConsumable);
    EXPECT_EQ(r.CurrencyCode, "EUR");
    EXPECT_EQ(r.LocalizedPrice.ToString(), "4.99");
    EXPECT_EQ(r.Quantity, 1);
    EXPECT_EQ(r.UsdPrice, 0.0f) << "no rates yet";
    EXPECT_EQ(r.Payload, receipt["Payload"].get<std::string>());
    EXPECT_EQ(r.Data, payload["json"].get<std::string>());
    EXPECT_EQ(r.Signature, "test-signature-GPA.1");
    EXPECT_EQ(r.TransactionID, "GPA.1");

    // The rate is given in lower case and must still match the product's "EUR". It says how many
    // euros one dollar buys, so the price is divided by it: 4.99 / 0.5 = 9.98.
    ASSERT_EQ(UsdCurrency::ParseRate("\"eur\": 0.5,"), 1);
    built = IapRevenueData::FromProduct(&product);
    ASSERT_TRUE(built);
    EXPECT_FLOAT_EQ(built.Record->UsdPrice, 9.98f);
    EXPECT_EQ(built.Record->Quantity, 1);
}

TEST_F(IapRevenueDataTest, AnUnusableProductOrReceiptIsAnErrorNamingTheFault) {
    struct Case {
        const char* name;
        Product product;
        const char* error;
    };
    Product noReceipt = WithPayload("{}");
    noReceipt.Receipt.clear();
    Product receiptNotJson = WithPayload("{}");
    receiptNotJson.Receipt = "{\"Store\": ";
    Product receiptArray = WithPayload("{}");
    receiptArray.Receipt = "[]";
    Product payloadNumber = WithPayload("{}");
    payloadNumber.Receipt = R"({"Store": "TestStore", "Payload": 12})";
    Product badPrice = WithPayload(R"({"json": "{}", "signature": "s"})");
    // Its payload is complete, so the price is the only fault left to report.
    badPrice.Metadata.LocalizedPrice = "1,99";

    const Case cases[] = {
        {"no receipt", noReceipt, "has no receipt"},
        {"receipt is not JSON", receiptNotJson, "receipt is not a JSON object"},
        {"receipt is an array", receiptArray, "receipt is not a JSON object"},
        {"Payload is not text", payloadNumber, "\"Payload\" is not a string"},
        {"no Payload member", WithPayload(nullptr), "Payload is empty"},
        {"empty Payload", WithPayload(""), "Payload is empty"},
        {"Payload is not JSON", WithPayload("{\"json\": "), "Payload is not a JSON object"},
        {"Payload is an array", WithPayload("[\"json\", \"signature\"]"), "Payload is not a JSON object"},
        {"no json", WithPayload(R"({"signature": "s"})"), "payload has no \"json\""},
        {"no signature", WithPayload(R"({"json": "{}"})"), "payload has no \"signature\""},
        {"json is an object", WithPayload(R"({"json": {}, "signature": "s"})"), "\"json\" is not a string"},
        {"signature is null", WithPayload(R"({"json": "{}", "signature": null})"),
         "\"signature\" is not a string"},
        {"price with a comma", badPrice, "localized price '1,99' is not a decimal amount"},
    };
    for (const Case& c : cases) {
        IapRevenueData::BuildResult built = IapRevenueData::FromProduct(&c.product);
        EXPECT_FALSE(built) << c.name;
        // A failed build must not leave a half-filled record behind. The error has to name both
        // the fault and the product, here the "coins_100" set by WithPayload.
        EXPECT_FALSE(built.Record) << c.name;
        EXPECT_NE(built.Error.find(c.error), std::string::npos) << c.name << ": " << built.Error;
        EXPECT_NE(built.Error.find("'coins_100'"), std::string::npos) << c.name << ": " << built.Error;
    }

    // Without a product there is no id to name, so only the fault itself is looked for.
    IapRevenueData::BuildResult missing = IapRevenueData::FromProduct(nullptr);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.Error.find("no product"), std::string::npos) << missing.Error;
}

TEST_F(IapRevenueDataTest, TheLocalizedPriceIsKeptExactly) {
    struct Case {
        const char* text;
        const char* kept;
    };
    // The value is kept exactly but the spelling is not: a bare point and zeros at the end go, so
    // "12." becomes "12" and "149.000" becomes "149". The longest price here has 18 digits, more
    // than a float or a double can hold exactly.
    for (Case c : {Case{"0.99", "0.99"}, Case{"1000", "1000"}, Case{"12.", "12"}, Case{"149.000", "149"},
                   Case{"0.000001", "0.000001"}, Case{"123456789012.345678", "123456789012.345678"}}) {
        Product product = Product::MakeTestPurchase("p", ProductType::Consumable, "JPY", c.text, "T");
        IapRevenueData::BuildResult built = IapRevenueData::FromProduct(&product);
        ASSERT_TRUE(built) << c.text << ": " << built.Error;
        EXPECT_EQ(built.Record->LocalizedPrice.ToString(), c.kept) << c.text;
    }
    // Twenty digits in all. The build fails here instead of rounding the price.
    Product tooLong =
        Product::MakeTestPurchase("p", ProductType::Consumable, "JPY", "1234567890.1234567890", "T");
    EXPECT_FALSE(IapRevenueData::FromProduct(&tooLong)) << "more digits than the record keeps";
}

TEST(ReceiptTest, ReadsTheThreeMembersByNameAndLeavesAbsentOnesEmpty) {
    std::string error;
    // The members stand in another order and beside an unknown one, so they must be found by name.
    // Only malformed input is an error; a missing member just stays empty.
    std::optional<Receipt> r =
        Receipt::FromJson(R"({"Payload": "p", "Other": 1, "Store": "S", "TransactionID": "T"})", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->Store, "S");
    EXPECT_EQ(r->TransactionID, "T");
    EXPECT_EQ(r->Payload, "p");
    r = Receipt::FromJson(R"({"Store": "S"})", error);
    ASSERT_TRUE(r) << error;
    EXPECT_TRUE(r->Payload.empty());
    EXPECT_TRUE(r->TransactionID.empty());
}

} // namespace
