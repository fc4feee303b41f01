#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/RagDoll/BoneType.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {
class Collision;
}

namespace Tumblewick {

// The parts of one contact a bone judges, taken from the physics engine's collision report.
struct ImpactSample {
    int32_t otherId = 0; // the other collider's instance id, or its object's when it has no collider
    int otherLayer = 0;
    std::string otherName;
    engine::Vector3 relativeVelocity;
    engine::Vector3 impulse;
    bool hasContactPoint = false;
    engine::Vector3 firstNormal;

    [[nodiscard]] static ImpactSample From(const engine::Collision& collision);
};

// A breakable part of a ragdoll: watches its body's contacts and raises Fractured when an impact is strong
// enough. Keeps no money and no run state.
class Bone : public engine::Component {
public:
    // Raised with the bone's type on each fracture, inside the contact callback.
    engine::Event<BoneType> Fractured;

    [[nodiscard]] BoneType Type() const { return _type; }
    [[nodiscard]] bool IsFractured() const { return _isFractured; }
    [[nodiscard]] int32_t HitCount() const { return _hitCount; }
    [[nodiscard]] float FractureForceThreshold() const { return _fractureForceThreshold; }
    void SetFractureForceThreshold(float value);
    [[nodiscard]] float MinImpulseNs() const { return _minImpulseNs; }
    void SetMinImpulseNs(float value);
    [[nodiscard]] float MinNormalSpeed() const { return _minNormalSpeed; }
    void SetMinNormalSpeed(float value);
    [[nodiscard]] float MinNormalRatio() const { return _minNormalRatio; }
    void SetMinNormalRatio(float value);
    void ResetHitCount() { _hitCount = 0; }
    [[nodiscard]] engine::Rigidbody* Body() const { return _rigidbody.Get(); }

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    // A contact that began or stays this step: debounced per collider, then judged.
    void HandleContact(const ImpactSample& contact);
    // A contact that ended.
    void EndContact(int32_t otherId) { _activeContactIds.erase(otherId); }

    static void RegisterFields(engine::FieldRegistry<Bone>& r) {
        r.Field("_type", &Bone::_type)
            .Field("_collisionLayers", &Bone::_collisionLayers)
            .Field("_fractureForceThreshold", &Bone::_fractureForceThreshold)
            .Field("_minNormalSpeed", &Bone::_minNormalSpeed)
            .Field("_minNormalRatio", &Bone::_minNormalRatio)
            .Field("_minImpulseNs", &Bone::_minImpulseNs)
            .Field("_useNormalComponent", &Bone::_useNormalComponent)
            .Field("_oneShotFracture", &Bone::_oneShotFracture)
            .Field("_debugLogs", &Bone::_debugLogs)
            .Field("_rigidbody", &Bone::_rigidbody)
            .Field("_hitCooldownSeconds", &Bone::_hitCooldownSeconds);
    }

    BoneType _type = BoneType::Skull;
    engine::LayerMask _collisionLayers{-1};
    float _fractureForceThreshold = 500.0f;
    float _minNormalSpeed = 8.0f;
    float _minNormalRatio = 0.5f;
    float _minImpulseNs = 1.2f;
    bool _useNormalComponent = true;
    bool _oneShotFracture = false;
    bool _debugLogs = false;
    engine::Ref<engine::Rigidbody> _rigidbody;
    float _hitCooldownSeconds = 0.2f;

private:
    [[nodiscard]] bool EvaluateImpact(const ImpactSample& contact);

    bool _isFractured = false;
    int32_t _hitCount = 0;
    std::unordered_set<int32_t> _activeContactIds;
    std::unordered_map<int32_t, float> _lastHitTimeById;
};

} // namespace Tumblewick
