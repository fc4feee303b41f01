/*
 * Validates a store product step by step and, only when every check has passed, fills a purchase
 * record from it. The receipt is unpacked in two layers: the receipt's own JSON, then its Payload,
 * which is text holding another JSON object. Bad input comes back as an error message in the
 * result, and each check clears the way for the reads after it.
 */
#include "services/Analytics/IapRevenueData.h"

#include "sdk/common/DecimalText.h"
#include "services/Analytics/Receipt.h"
#include "services/Analytics/UsdCurrency.h"

#include <nlohmann/json.hpp>

namespace Quorval::Master {
namespace {

// Decimal text ("1.99", "-3", "12.") as an exact Decimal; nullopt when it is not such text or holds more
// digits than the record keeps.
std::optional<Decimal> ParseDecimal(std::string_view text) {
    // Eighteen nines stay below the int64 maximum of about 9.22e18, so neither the multiplication
    // nor the negation below can overflow.
    constexpr int MAX_DIGITS = 18; // fits an int64 mantissa
    constexpr int MAX_DECIMALS = 28;
    // The loop relies on this check: it treats every character after the sign other than a point
    // as a digit.
    if (!sdk::IsDecimalText(text))
        return std::nullopt;
    const bool negative = text.front() == '-';
    int64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (char c : text.substr(negative ? 1 : 0)) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        // Leading zeros do not use up the digit allowance but still count as decimals: "0.05" has
        // one digit and two decimals.
        if (digits > 0 || c != '0')
            ++digits;
        if (digits > MAX_DIGITS)
            return std::nullopt;
        mantissa = mantissa * 10 + (c - '0');
        if (afterPoint)
            ++decimals;
    }
    if (decimals > MAX_DECIMALS)
        return std::nullopt;
    // "1.99" becomes mantissa 199 with exponent -2, and "12." becomes 12 with exponent 0.
    return Decimal::FromParts(negative ? -mantissa : mantissa, -decimals);
}

// Without a product the name is left out, giving "Purchase record not built: there is no product".
IapRevenueData::BuildResult Failure(const sdk::store::Product* product, const std::string& why) {
    const std::string name = product ? "of product '" + product->Definition.Id + "'" : "";
    return {std::nullopt,
            "Purchase record " + (name.empty() ? std::string() : name + " ") + "not built: " + why};
}

} // namespace

IapRevenueData::BuildResult IapRevenueData::FromProduct(const sdk::store::Product* product) {
    if (!product)
        return Failure(nullptr, "there is no product");
    if (!product->HasReceipt())
        return Failure(product, "the product has no receipt");
    std::string error;
    std::optional<Receipt> receipt = Receipt::FromJson(product->Receipt, error);
    if (!receipt)
        return Failure(product, error);
    if (receipt->Payload.empty())
        return Failure(product, "the receipt's Payload is empty");

    // With exceptions switched off, malformed text yields a discarded value instead of a throw, so
    // it can be reported like the other failures.
    const nlohmann::json payload = nlohmann::json::parse(receipt->Payload, nullptr, false);
    if (payload.is_discarded() || !payload.is_object())
        return Failure(product, "the receipt's Payload is not a JSON object");
    // Proving both members present and of string type here keeps the at() and get() calls further
    // down from throwing.
    for (const char* member : {"json", "signature"}) {
        auto it = payload.find(member);
        if (it == payload.end())
            return Failure(product, std::string("the payload has no \"") + member + "\"");
        if (!it->is_string())
            return Failure(product, std::string("the payload's \"") + member + "\" is not a string");
    }

    const std::optional<Decimal> price = ParseDecimal(product->Metadata.LocalizedPrice);
    if (!price)
        return Failure(product, "the localized price '" + product->Metadata.LocalizedPrice +
                                    "' is not a decimal amount");

    IapRevenueData record;
    record.ProductID = product->Definition.Id;
    record.ProductType = product->Definition.Type;
    record.CurrencyCode = product->Metadata.IsoCurrencyCode;
    record.LocalizedPrice = *price;
    // Only this conversion goes through floating point; LocalizedPrice keeps the exact decimal.
    record.UsdPrice = UsdCurrency::GetFrom(static_cast<float>(price->ToDouble()), record.CurrencyCode);
    record.Quantity = 1;
    record.Payload = receipt->Payload;
    record.Data = payload.at("json").get<std::string>();
    record.Signature = payload.at("signature").get<std::string>();
    record.TransactionID = product->TransactionId;
    return {std::move(record), {}};
}

} // namespace Quorval::Master
