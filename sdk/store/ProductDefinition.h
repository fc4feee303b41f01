/*
 * Pairs a store id with its kind, Consumable unless set otherwise.
 */
#pragma once

#include "sdk/store/ProductType.h"

#include <string>

namespace sdk::store {

struct ProductDefinition {
    std::string Id;
    ProductType Type = ProductType::Consumable;
};

} // namespace sdk::store
