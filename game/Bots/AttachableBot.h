#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/Bots/BotNameBillboard.h"

#include <vector>

namespace Tumblewick {

// A bot's ragdoll: hangs from an anchor of its walker (the main body carried by kinematic moves every physics
// step, the limbs hanging from it) and is let loose at a slope. Attaching puts every part back in the pose the
// ragdoll had when it was first enabled, so a pooled bot comes out tidy however it landed last time.
class AttachableBot : public engine::Component {
public:
    // Hangs the ragdoll from target; false for none.
    bool AttachTo(engine::Transform* target);
    // Lets the ragdoll fall freely; nothing unless attached.
    void Detach();
    // Puts the main body on the attach point now (a simulated body also loses its velocities).
    void AlignImmediate();
    // Collects the bodies and objects below, with their local poses and constraints; once per component life.
    void CachePoseAndRigidbodies();

    [[nodiscard]] bool IsAttached() const { return _isAttached; }
    [[nodiscard]] engine::Transform* AttachPoint() const { return _attachPoint.Get(); }
    [[nodiscard]] engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

    static void RegisterFields(engine::FieldRegistry<AttachableBot>& r) {
        r.Field("_rigidbody", &AttachableBot::_rigidbody)
            .Field("_attachTarget", &AttachableBot::_attachTarget)
            .Field("_attachOnStart", &AttachableBot::_attachOnStart)
            .Field("_nameBillboard", &AttachableBot::_nameBillboard);
    }

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Transform> _attachTarget;
    bool _attachOnStart = true;
    engine::Ref<BotNameBillboard> _nameBillboard;

private:
    engine::Routine UnfreezeAfterStep();
    void ShowLabel(bool shown);
    void StopUnfreeze();

    engine::Ref<engine::Transform> _attachPoint;
    bool _isAttached = false;
    std::vector<engine::Ref<engine::Rigidbody>> _allRigidbodies;
    std::vector<engine::Ref<engine::Transform>> _allTransforms;
    std::vector<engine::Vector3> _initialLocalPositions;
    std::vector<engine::Quaternion> _initialLocalRotations;
    std::vector<engine::RigidbodyConstraints> _originalConstraints;
    bool _poseCached = false;
    engine::RoutineHandle _unfreeze;
};

} // namespace Tumblewick
