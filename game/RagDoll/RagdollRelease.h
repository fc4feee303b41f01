#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace Tumblewick {

// Turns every live body of a ragdoll loose: simulated, under gravity, interpolated and kept awake for the
// whole tumble. Each body starts from the speed it was carried at (a teleport just before hands on none).
void TurnRagdollLoose(const std::vector<engine::Ref<engine::Rigidbody>>& bodies);

// The first object named "CameraTarget" under root, depth first (an object before its children, children in
// order, the root itself counted); null without a root or such an object.
[[nodiscard]] engine::Transform* FindCameraTargetByName(engine::Transform* root);

} // namespace Tumblewick
