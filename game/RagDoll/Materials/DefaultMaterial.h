#pragma once

#include "game/RagDoll/Materials/RagdollMaterial.h"

namespace Tumblewick {

// No rule beyond the base multiplier.
class DefaultMaterial final : public RagdollMaterial {};

} // namespace Tumblewick
