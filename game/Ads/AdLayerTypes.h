#pragma once

namespace Tumblewick {

// Registers the ad layer's and the AFK mode's components for designer data.
void RegisterAdLayerTypes();

} // namespace Tumblewick
