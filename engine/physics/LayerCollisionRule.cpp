/*
 * Marks every pairing of the two masks as ignored on enable and clears the same pairings on
 * disable.
 */
#include "engine/physics/LayerCollisionRule.h"

#include "engine/core/FieldRegistry.h"
#include "engine/physics/Physics.h"

namespace engine {

void LayerCollisionRule::RegisterFields(FieldRegistry<LayerCollisionRule>& r) {
    r.Field("_layers", &LayerCollisionRule::_layers)
        .Field("_ignoredLayers", &LayerCollisionRule::_ignoredLayers);
}

void LayerCollisionRule::OnEnable() {
    Apply(true);
}

void LayerCollisionRule::OnDisable() {
    Apply(false);
}

// Layers {1} against {2, 3} give calls for (1,2) and (1,3). Don't edit the masks while enabled:
// disabling walks them as they are then.
void LayerCollisionRule::Apply(bool ignore) const {
    for (int a = 0; a < 32; ++a) {
        if (!_layers.Contains(a))
            continue;
        for (int b = 0; b < 32; ++b)
            if (_ignoredLayers.Contains(b))
                Physics::IgnoreLayerCollision(a, b, ignore);
    }
}

} // namespace engine
