#pragma once

#include "engine/core/Component.h"

namespace Tumblewick {

// A component without behaviour that scene data may carry. Its first-frame and per-frame work is empty, so
// it overrides neither and costs nothing per frame.
class NewBehaviourScript : public engine::Component {};

} // namespace Tumblewick
