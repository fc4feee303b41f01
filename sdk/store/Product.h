#pragma once

#include "sdk/store/ProductDefinition.h"
#include "sdk/store/ProductMetadata.h"

#include <string>

namespace sdk::store {

// An in-app store product after a purchase, as the store component hands it over. The receipt is the
// store's JSON text: {"Store": ..., "TransactionID": ..., "Payload": <text>}, where the payload is itself
// the text of a JSON object with "json" (the purchase data) and "signature".
struct Product {
    ProductDefinition Definition;
    ProductMetadata Metadata;
    std::string TransactionId;
    std::string Receipt;

    [[nodiscard]] bool HasReceipt() const { return !Receipt.empty(); }

    // A purchase as the desktop store makes it, receipt included (a test signature, not a real one).
    [[nodiscard]] static Product MakeTestPurchase(const std::string& productId, ProductType type,
                                                  const std::string& currencyCode, const std::string& price,
                                                  const std::string& transactionId);
};

} // namespace sdk::store
