#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/Environment/GroundChecker.h"

namespace Tumblewick {

// Makes an airborne ragdoll body fall harder than plain gravity, with a cap on the fall speed. The extra
// gravity is applied as an acceleration of _extraGravity x mass, so heavier bodies fall harder still; the game
// is tuned on that.
class AdditionalGravityHandler : public engine::Component {
public:
    // What adding the component in the designer tool does: take the object's own checker and body.
    void Reset();
    void FixedUpdate() override;

    static void RegisterFields(engine::FieldRegistry<AdditionalGravityHandler>& r) {
        r.Field("_groundChecker", &AdditionalGravityHandler::_groundChecker)
            .Field("_rigidbody", &AdditionalGravityHandler::_rigidbody)
            .Field("_extraGravity", &AdditionalGravityHandler::_extraGravity)
            .Field("_maxDownwardVelocity", &AdditionalGravityHandler::_maxDownwardVelocity);
    }

    engine::Ref<GroundChecker> _groundChecker;
    engine::Ref<engine::Rigidbody> _rigidbody;
    float _extraGravity = 5.0f;
    float _maxDownwardVelocity = 25.0f;
};

} // namespace Tumblewick
