#pragma once

#include "sdk/store/Product.h"
#include "sdk/store/ProductType.h"
#include "services/Utils/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quorval::Master {

// One purchase as the analytics providers receive it: built from a store product for one report and
// copied by value.
class IapRevenueData {
public:
    struct BuildResult;

    std::string ProductID;
    sdk::store::ProductType ProductType = sdk::store::ProductType::Consumable;
    // The local price in US dollars; 0 while no exchange rate for the currency is known.
    float UsdPrice = 0.0f;
    Decimal LocalizedPrice;
    // ISO 4217 code of the local currency, as the store gives it.
    std::string CurrencyCode;
    int32_t Quantity = 1;
    // The receipt's payload text, unchanged.
    std::string Payload;
    // The payload's "json" member: the purchase data.
    std::string Data;
    // The payload's "signature" member.
    std::string Signature;
    // The product's own transaction id (not the receipt's member of that name).
    std::string TransactionID;

    // Builds the record of a purchase, main thread (UsdPrice reads the exchange rates). Fails, naming the
    // product and the fault, when the product is missing or has no receipt, the receipt is not a JSON
    // object, its Payload is empty, the payload is not a JSON object, "json" or "signature" is missing or
    // not a string, or the localized price is not a decimal amount. Logs nothing: the caller reports it.
    [[nodiscard]] static BuildResult FromProduct(const sdk::store::Product* product);
};

// The record, or why there is none.
struct IapRevenueData::BuildResult {
    std::optional<IapRevenueData> Record;
    std::string Error;

    explicit operator bool() const { return Record.has_value(); }
};

} // namespace Quorval::Master
