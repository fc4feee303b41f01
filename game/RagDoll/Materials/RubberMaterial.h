#pragma once

#include "game/RagDoll/Materials/RagdollMaterial.h"

namespace Tumblewick {

// Puts its physics material on each collider of the ragdoll when applied (and leaves it there afterwards:
// only this kind touches colliders).
class RubberMaterial final : public RagdollMaterial {
public:
    void ApplyPhysicsProperties(engine::Rigidbody* body, engine::Collider* collider) const override;
};

} // namespace Tumblewick
