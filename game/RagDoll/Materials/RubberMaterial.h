#pragma once

#include "game/RagDoll/Materials/RagdollMaterial.h"

namespace Tumblewick {

// Puts its physics material on each collider of the ragdoll when applied.
class RubberMaterial final : public RagdollMaterial {};

} // namespace Tumblewick
