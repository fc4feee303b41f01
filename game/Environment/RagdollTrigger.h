#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace Tumblewick {

// A start zone: a puppet whose actor's own collider enters it is turned loose and the run starts scoring;
// the first run ever is recorded and reported. Needs a trigger collider on its object.
class RagdollTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Tumblewick
