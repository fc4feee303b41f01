/*
 * Forwards the static query to the current world's navigation system; without a world or system,
 * it returns false and a default hit placed at the queried point.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask) {
    World* world = World::CurrentOrNull();
    const NavMeshSystem* system = world ? world->GetSystem<NavMeshSystem>() : nullptr;
    if (!system) {
        hit = NavMeshHit{};
        hit.position = point;
        return false;
    }
    return system->SamplePosition(point, hit, maxDistance, areaMask);
}

} // namespace engine
