/*
 * Decides whether a physics contact breaks the bone. Enter and stay callbacks are reduced to an
 * ImpactSample and go through HandleContact, which filters repeats per collider, then
 * EvaluateImpact, which tests layer, approach speed, angle, impulse and finally force. An accepted
 * hit raises Fractured and blocks that collider until it has separated and the cooldown has
 * passed; a rejected one is judged again on the next stay callback.
 */
#include "game/RagDoll/Bone.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

#include <algorithm>
#include <cmath>

namespace Tumblewick {
ImpactSample ImpactSample::From(const engine::Collision& collision) {
    ImpactSample s;
    s.otherId = collision.colliderInstanceID() != 0 ? collision.colliderInstanceID() : collision.gameObjectInstanceID();
    s.otherLayer = collision.layer();
    if (const engine::Collider* other = collision.collider())
        s.otherName = other->Name();
    s.relativeVelocity = collision.relativeVelocity();
    s.impulse = collision.impulse();
    s.hasContactPoint = collision.contactCount() > 0;
    if (s.hasContactPoint)
        s.firstNormal = collision.GetContact(0).normal;
    return s;
}

void Bone::Awake() {
    _activeContactIds.reserve(32);
    _lastHitTimeById.reserve(32);
    if (!_rigidbody)
        _rigidbody = GetComponent<engine::Rigidbody>();
}

void Bone::SetFractureForceThreshold(float value) { _fractureForceThreshold = std::max(0.0f, value); }
void Bone::SetMinImpulseNs(float value) { _minImpulseNs = std::max(0.0f, value); }
void Bone::SetMinNormalSpeed(float value) { _minNormalSpeed = std::max(0.0f, value); }
// The measured ratio is a share of the speed and tops out at 1, so a larger minimum would reject
// every contact.
void Bone::SetMinNormalRatio(float value) { _minNormalRatio = std::clamp(value, 0.0f, 1.0f); }

void Bone::OnCollisionEnter(const engine::Collision& collision) { HandleContact(ImpactSample::From(collision)); }
void Bone::OnCollisionStay(const engine::Collision& collision) { HandleContact(ImpactSample::From(collision)); }

// Uses the same id rule as enter and stay, so the erased id matches the inserted one.
void Bone::OnCollisionExit(const engine::Collision& collision) { EndContact(ImpactSample::From(collision).otherId); }

void Bone::HandleContact(const ImpactSample& contact) {
    const int32_t id = contact.otherId;
    if (_activeContactIds.contains(id))
        return;
    const float now = engine::Time::Now();
    // Hit times outlive the contact, which catches bounces: with 0.2 s, a hit at 10.0 s makes a
    // new touch at 10.1 s wait, and if that touch still lasts at 10.3 s it is judged then.
    if (auto it = _lastHitTimeById.find(id); it != _lastHitTimeById.end() && now - it->second < _hitCooldownSeconds)
        return;
    if (EvaluateImpact(contact)) {
        _activeContactIds.insert(id);
        _lastHitTimeById[id] = now;
    }
}

bool Bone::EvaluateImpact(const ImpactSample& contact) {
    engine::Rigidbody* body = _rigidbody.Get();
    if (!body || (_oneShotFracture && _isFractured))
        return false;

    const int layer = contact.otherLayer;
    if (!_collisionLayers.Contains(layer)) {
        if (_debugLogs)
            engine::Log(engine::Format("Bone '{0}' ignore collision with '{1}' (layer={2}) by mask {3}", Name(),
                                       contact.otherName, layer, _collisionLayers.value));
        return false;
    }

    const bool alongNormal = _useNormalComponent && contact.hasContactPoint;
    const engine::Vector3 normal = contact.firstNormal;
    const engine::Vector3 v = contact.relativeVelocity;
    const float speed = v.Magnitude();
    const float vn = alongNormal ? std::fabs(engine::Vector3::Dot(v, normal)) : speed;
    // The guard avoids dividing by zero at rest. At speed 20 with 9 along the normal, the default
    // minimum speed of 8 is met, but 9 / 20 = 0.45 is under the default 0.5, so the contact counts
    // as sliding.
    const float ratio = speed > 0.0001f ? vn / speed : 0.0f;
    if (vn < _minNormalSpeed || ratio < _minNormalRatio) {
        if (_debugLogs)
            engine::Log(engine::Format("Bone '{0}' ignore sliding contact with '{1}' (vn={2:F3} < {3:F3} or "
                                       "ratio={4:F2} < {5:F2})",
                                       Name(), contact.otherName, vn, _minNormalSpeed, ratio, _minNormalRatio));
        return false;
    }

    const engine::Vector3 j = contact.impulse;
    const float impulse = j.Magnitude();
    const float jn = alongNormal ? std::fabs(engine::Vector3::Dot(j, normal)) : impulse;
    // An impulse of exactly zero is let through, because the force is then estimated below.
    if (jn < _minImpulseNs && impulse > 0.0f) {
        if (_debugLogs)
            engine::Log(engine::Format("Bone '{0}' ignore tiny impulse with '{1}' (J={2:F3} < {3:F3} N\u00b7s)", Name(),
                                       contact.otherName, jn, _minImpulseNs));
        return false;
    }

    // Impulse over one physics step gives the average force: 12 N·s in a 0.02 s step is 600 N,
    // above the default 500. With no impulse, 8 m/s and 2 kg give 800 N.
    const float step = engine::Time::FixedDeltaTime();
    // Without a reported impulse, estimate the force from the approach speed and the body's mass.
    const float force = jn > 0.0f ? jn / step : vn * body->mass() / step;
    if (_debugLogs)
        engine::Log(engine::Format("Bone '{0}' collision with '{1}': impulse={2:F2}, normalImp={3:F2}, avgF={4:F1} N",
                                   Name(), contact.otherName, impulse, jn, force));
    if (force < _fractureForceThreshold)
        return false;

    // State is updated before the event, so a listener that reads HitCount sees this hit included.
    _isFractured = true;
    ++_hitCount;
    Fractured.Raise(_type);
    if (_debugLogs)
        engine::Log(engine::Format("Bone '{0}' fractured. Force={1:F1} N, Threshold={2:F1} N, Hit Count={3}", Name(),
                                   force, _fractureForceThreshold, _hitCount));
    return true;
}

} // namespace Tumblewick
