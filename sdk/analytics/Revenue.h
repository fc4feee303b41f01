#pragma once

#include <cstdint>
#include <string>

namespace sdk::analytics {

// One purchase, as the analytics SDK takes it.
struct Revenue {
    struct Receipt {
        std::string Data;
        std::string Signature;
        std::string TransactionId;
    };

    std::int64_t PriceMicros = 0; // millionths of the currency unit
    std::string Currency;         // ISO 4217
    std::string ProductId;
    int Quantity = 1;
    std::string Payload;
    Receipt PurchaseReceipt;
};

} // namespace sdk::analytics
