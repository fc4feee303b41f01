/*
 * Keeps a body's attachment state and its registration with the carrying handler in step. AttachTo
 * stores the point, aligns the body once and registers; from then on the handler reads the point
 * each physics step, until Detach withdraws both.
 */
#include "game/Environment/Attachable.h"

#include "engine/core/Vector3.h"
#include "game/Environment/AttachHandler.h"

namespace Tumblewick {

void Attachable::OnEnable() {
    if (!_rigidbody)
        _rigidbody = GetComponent<engine::Rigidbody>();
}

void Attachable::Start() {
    if (_attachOnStart && _attachTarget)
        AttachTo(_attachTarget.Get());
}

bool Attachable::AttachTo(engine::Transform* target) {
    if (!engine::IsAlive(target))
        return false;
    // The point must be set before Align, which reads it. Attaching again to another target needs
    // no Detach: Register ignores the duplicate, and the handler picks up the new point on its
    // next step.
    _attachTarget = target;
    _attachPoint = target;
    _isAttached = true;
    Align();
    if (AttachHandler* handler = AttachHandler::Instance())
        handler->Register(this);
    return true;
}

void Attachable::Detach() {
    if (!_isAttached)
        return;
    if (AttachHandler* handler = AttachHandler::Instance())
        handler->Unregister(this);
    _attachPoint.Reset();
    _isAttached = false;
}

void Attachable::SetRigidbodyState(bool isKinematic) {
    if (engine::Rigidbody* body = _rigidbody.Get())
        body->SetIsKinematic(isKinematic);
}

void Attachable::Align() {
    engine::Rigidbody* body = _rigidbody.Get();
    engine::Transform* point = _attachPoint.Get();
    if (!body || !point)
        return;
    body->transform().SetPositionAndRotation(point->position(), point->rotation());
    if (!body->isKinematic()) {
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
    }
}

} // namespace Tumblewick
