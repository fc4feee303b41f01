/*
 * Casts one ray down to find the ground under a spawn point.
 */
#include "game/RagDoll/RagdollGroundProbe.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>

namespace Tumblewick {

engine::Vector3 ProbeRespawnPlacement(engine::Vector3 spawnPosition, float probeHeight, float lift) {
    // With probeHeight 2 the ray starts 2 above the spawn point and reaches 5 below it.
    const engine::Vector3 origin = spawnPosition + engine::Vector3::Up() * std::max(probeHeight, 0.1f);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, engine::Vector3::Down(), hit, probeHeight + 5.0f))
        return spawnPosition;
    return hit.point + engine::Vector3::Up() * std::max(0.0f, lift);
}

} // namespace Tumblewick
