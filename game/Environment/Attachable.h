#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Tumblewick {

// A ragdoll body that can hang from a point on the walking character. Attaching aligns the body with the
// point at once and registers it with the AttachHandler, which carries it there every physics step.
class Attachable : public engine::Component {
public:
    // Aligns the body with target and registers it with the handler (when one exists). False for no target.
    bool AttachTo(engine::Transform* target);
    // Unregisters from the handler and forgets the point; the designer target stays.
    void Detach();
    void SetRigidbodyState(bool isKinematic);
    // Puts the body on the point now, a teleport rather than a sweep; a simulated body also loses its
    // velocities. Nothing without a body or a point.
    void Align();

    [[nodiscard]] bool IsAtached() const { return _isAttached; }
    [[nodiscard]] engine::Transform* GetAttachPoint() const { return _attachPoint.Get(); }
    [[nodiscard]] engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }

    void OnEnable() override;
    void Start() override;

    static void RegisterFields(engine::FieldRegistry<Attachable>& r) {
        r.Field("_rigidbody", &Attachable::_rigidbody)
            .Field("_attachTarget", &Attachable::_attachTarget)
            .Field("_attachOnStart", &Attachable::_attachOnStart);
    }

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Transform> _attachTarget;
    bool _attachOnStart = false;

private:
    engine::Ref<engine::Transform> _attachPoint;
    bool _isAttached = false;
};

} // namespace Tumblewick
