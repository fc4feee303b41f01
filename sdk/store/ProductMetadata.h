#pragma once

#include <string>

namespace sdk::store {

// What the store says about a product in the player's country.
struct ProductMetadata {
    std::string IsoCurrencyCode;
    std::string LocalizedPrice; // exact decimal text ("1.99"), see sdk::IsDecimalText
};

} // namespace sdk::store
