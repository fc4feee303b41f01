#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Tumblewick::Tutorial {

class TutorialTargetRegistry;

// Puts its object in the registry under an id while it is enabled.
class TutorialTargetAnchor : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<TutorialTargetAnchor>& r) {
        r.Field("_targetId", &TutorialTargetAnchor::_targetId).Field("_registry", &TutorialTargetAnchor::_registry);
    }

    int32_t _targetId = 0;
    engine::Ref<TutorialTargetRegistry> _registry;
};

} // namespace Tumblewick::Tutorial
