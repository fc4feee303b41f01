#pragma once

#include "engine/core/Vector3.h"

#include <optional>

namespace Tumblewick {

// Where a respawned ragdoll is placed: a ray straight down from probeHeight (at least 0.1) above the spawn
// point, probeHeight + 5 long, with the physics engine's default ray-cast layers and trigger handling. The
// hit point raised by max(0, lift), or the spawn point itself when the ray hits nothing.
[[nodiscard]] engine::Vector3 ProbeRespawnPlacement(engine::Vector3 spawnPosition, float probeHeight, float lift);

} // namespace Tumblewick
