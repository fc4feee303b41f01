#include "game/RagDoll/RagdollGroundProbe.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>
#include <array>
#include <span>

namespace Tumblewick {
namespace {

// The nearest hit of a thin sphere swept down; stands in for a ray.
std::optional<engine::Vector3> CastDown(engine::Vector3 origin, float length) {
    constexpr float kRadius = 0.001f;
    std::array<engine::RaycastHit, 16> hits{};
    const int count = engine::PhysicsWorld::Of(engine::World::Current())
                          .CapsuleCastNonAlloc(origin, origin, kRadius, engine::Vector3::Down(), std::span(hits),
                                               length, engine::Physics::DefaultRaycastLayers,
                                               engine::QueryTriggerInteraction::UseGlobal);
    std::optional<engine::Vector3> best;
    float bestDistance = length + 1.0f;
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = hits[static_cast<size_t>(i)];
        if (hit.distance > 0.0f && hit.distance < bestDistance) {
            bestDistance = hit.distance;
            best = origin + engine::Vector3::Down() * (hit.distance + kRadius);
        }
    }
    return best;
}

} // namespace

engine::Vector3 ProbeRespawnPlacement(engine::Vector3 spawnPosition, float probeHeight, float lift) {
    const engine::Vector3 origin = spawnPosition + engine::Vector3::Up() * std::max(probeHeight, 0.1f);
    const std::optional<engine::Vector3> hit = CastDown(origin, probeHeight + 5.0f);
    if (!hit)
        return spawnPosition;
    return *hit + engine::Vector3::Up() * std::max(0.0f, lift);
}

} // namespace Tumblewick
