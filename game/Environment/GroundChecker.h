#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <array>

namespace engine {
class Collider;
}

namespace Tumblewick {

// Whether a ragdoll body has ground under it: a sphere probe just below the object each physics step. The
// ragdoll's own colliders (under _ragdollRoot) never count as ground. A probe allocates nothing.
class GroundChecker : public engine::Component {
public:
    static constexpr int BufferSize = 16;

    // Probes now.
    void RefreshGrounded();
    [[nodiscard]] bool IsGrounded() const { return _isGrounded; }
    [[nodiscard]] int GroundHits() const { return _groundHits; }

    // What adding the component in the designer tool does: the root becomes the object's topmost ancestor.
    void Reset();
    void FixedUpdate() override;

    static void RegisterFields(engine::FieldRegistry<GroundChecker>& r) {
        r.Field("_groundLayers", &GroundChecker::_groundLayers)
            .Field("_probeRadius", &GroundChecker::_probeRadius)
            .Field("_probeDistance", &GroundChecker::_probeDistance)
            .Field("_maxHits", &GroundChecker::_maxHits)
            .Field("_ragdollRoot", &GroundChecker::_ragdollRoot);
    }

    engine::LayerMask _groundLayers{-1};
    float _probeRadius = 0.5f;
    float _probeDistance = 0.5f;
    // Designer value only; the buffer holds BufferSize whatever it says.
    int _maxHits = 8;
    engine::Ref<engine::Transform> _ragdollRoot;

private:
    [[nodiscard]] bool IsOwnCollider(const engine::Collider& collider) const;

    std::array<engine::Collider*, BufferSize> _overlapHits{};
    int _groundHits = 0;
    bool _isGrounded = false;
};

} // namespace Tumblewick
