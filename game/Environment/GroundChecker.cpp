/*
 * Answers whether anything other than the ragdoll itself overlaps a sphere under the object. Each
 * physics step collects the overlaps into a fixed buffer, and the first foreign collider settles
 * the answer, which IsGrounded then returns until the next probe.
 */
#include "game/Environment/GroundChecker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <span>

namespace Tumblewick {

void GroundChecker::Reset() { _ragdollRoot = &transform().root(); }

void GroundChecker::FixedUpdate() { RefreshGrounded(); }

bool GroundChecker::IsOwnCollider(const engine::Collider& collider) const {
    const engine::Transform* root = _ragdollRoot.Get();
    if (!root)
        return false;
    const engine::Transform& t = collider.transform();
    return &t == root || t.IsChildOf(*root);
}

void GroundChecker::RefreshGrounded() {
    // The centre lies half of _probeDistance down: with both defaults at 0.5 it is 0.25 below the
    // object, so the sphere reaches from 0.25 above it to 0.75 below.
    const engine::Vector3 centre = transform().position() + engine::Vector3::Down() * (_probeDistance * 0.5f);
    _groundHits = engine::Physics::OverlapSphereNonAlloc(centre, _probeRadius, std::span(_overlapHits),
                                                         _groundLayers.value, engine::QueryTriggerInteraction::Ignore);
    _isGrounded = false;
    for (int i = 0; i < _groundHits; ++i) {
        const engine::Collider* collider = _overlapHits[static_cast<size_t>(i)];
        if (collider && !IsOwnCollider(*collider)) {
            _isGrounded = true;
            break;
        }
    }
    // Drops the pointers so that none outlives its collider between probes; _groundHits keeps the
    // count, own colliders included.
    for (int i = 0; i < _groundHits; ++i)
        _overlapHits[static_cast<size_t>(i)] = nullptr;
}

} // namespace Tumblewick
