#pragma once

namespace Tumblewick {

// The shop stands of the hub: their designer types.
void RegisterShopTypes();

} // namespace Tumblewick
