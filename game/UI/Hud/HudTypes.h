#pragma once

namespace Tumblewick {

// Designer types of the HUD, its panels (ragdoll, material, settings, developer menu) and the bonus
// materials. Part of RegisterGameTypes.
void RegisterHudTypes();

} // namespace Tumblewick
