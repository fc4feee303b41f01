/*
 * Registers the object's transform as a path target on enable and withdraws it on disable.
 */
#include "game/Tutorial/TutorialTargetAnchor.h"

#include "engine/core/World.h"
#include "game/Tutorial/TutorialTargetRegistry.h"

namespace Tumblewick::Tutorial {

void TutorialTargetAnchor::OnEnable() {
    // The registry found is kept, so OnDisable withdraws from the same one.
    if (!_registry)
        _registry = engine::FindObjectOfType<TutorialTargetRegistry>();
    if (TutorialTargetRegistry* registry = _registry.Get())
        registry->RegisterTarget(_targetId, &transform());
}

void TutorialTargetAnchor::OnDisable() {
    if (TutorialTargetRegistry* registry = _registry.Get())
        registry->UnregisterTarget(_targetId, &transform());
}

} // namespace Tumblewick::Tutorial
