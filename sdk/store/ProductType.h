/*
 * Names the product kinds; a value-initialised one is Consumable, the first.
 */
#pragma once

namespace sdk::store {

enum class ProductType { Consumable, NonConsumable, Subscription };

} // namespace sdk::store
