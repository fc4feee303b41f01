/*
 * Gives one collider the shared physics material; without a collider or an assigned material,
 * nothing changes.
 */
#include "game/RagDoll/Materials/RubberMaterial.h"

#include "engine/physics/Collider.h"

namespace Tumblewick {

void RubberMaterial::ApplyPhysicsProperties(engine::Rigidbody* /*body*/, engine::Collider* collider) const {
    if (collider && _physicsMaterial)
        collider->SetSharedMaterial(_physicsMaterial);
}

} // namespace Tumblewick
