/*
 * Builds a test purchase whose receipt nests JSON as text: the purchase becomes a string inside
 * the payload, and the payload a string inside the receipt. A reader has to parse three times to
 * reach the order id.
 */
#include "sdk/store/Product.h"

#include <nlohmann/json.hpp>

namespace sdk::store {

Product Product::MakeTestPurchase(const std::string& productId, ProductType type, const std::string& currencyCode,
                                  const std::string& price, const std::string& transactionId) {
    nlohmann::ordered_json purchase{{"orderId", transactionId},
                                    {"productId", productId},
                                    {"purchaseState", 0},
                                    {"purchaseToken", "token-" + transactionId}};
    auto dump = [](const nlohmann::ordered_json& j) {
        // Invalid UTF-8 in an argument is replaced here, where a default dump would throw.
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    nlohmann::ordered_json payload{{"json", dump(purchase)}, {"signature", "test-signature-" + transactionId}};
    nlohmann::ordered_json receipt{{"Store", "TestStore"}, {"TransactionID", transactionId}, {"Payload", dump(payload)}};
    return Product{{productId, type}, {currencyCode, price}, transactionId, dump(receipt)};
}

} // namespace sdk::store
