#pragma once

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace engine {

template <typename T>
class FieldRegistry;

// A row of the collision matrix written as scene data: while the component is enabled, nothing on one of
// _layers collides with anything on one of _ignoredLayers (both ways). Disabling or destroying it (also
// with its scene) lets those pairs collide again. Main thread; a change re-admits every body at the next
// step, so it belongs at scene load, not in a frame loop.
class LayerCollisionRule final : public Component {
public:
    static void RegisterFields(FieldRegistry<LayerCollisionRule>& r);

    void OnEnable() override;
    void OnDisable() override;

    LayerMask _layers;
    LayerMask _ignoredLayers;

private:
    void Apply(bool ignore) const;
};

} // namespace engine
