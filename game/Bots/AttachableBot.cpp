/*
 * Switches a ragdoll between hanging from a point and falling freely. The bodies, transforms,
 * local poses and constraints are gathered once, and both AttachTo and Detach work from those
 * lists. AttachTo stills the bodies, restores the pose, freezes the limbs and leaves a routine to
 * release them after a physics step; from then on FixedUpdate carries the main body along with the
 * point. Detach cancels that routine and gives the bodies back to gravity with their original
 * constraints.
 */
#include "game/Bots/AttachableBot.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/Bots/BotNameBillboard.h"

#include <algorithm>

namespace Tumblewick {
namespace {

void StopMoving(engine::Rigidbody& body) {
    body.SetVelocity(engine::Vector3::Zero());
    body.SetAngularVelocity(engine::Vector3::Zero());
}

// Depth first, with the starting transform itself as the first entry, so its own local pose is
// recorded and restored too.
void CollectTransforms(engine::Transform& t, std::vector<engine::Ref<engine::Transform>>& out) {
    out.emplace_back(&t);
    for (int i = 0; i < t.childCount(); ++i)
        CollectTransforms(*t.GetChild(i), out);
}

} // namespace

void AttachableBot::OnEnable() {
    if (!_rigidbody)
        _rigidbody = GetComponent<engine::Rigidbody>();
    if (!_nameBillboard)
        _nameBillboard = GetComponentInChildren<BotNameBillboard>(true);
    CachePoseAndRigidbodies();
}

void AttachableBot::Start() {
    if (_attachOnStart && _attachTarget)
        AttachTo(_attachTarget.Get());
}

// The lists are matched by index: entry i of the poses belongs to transform i, and entry i of the
// constraints to body i. Adding to or removing from one list alone would give parts the wrong
// values. The flag also keeps a later enable from recording a fallen pose as the initial one.
void AttachableBot::CachePoseAndRigidbodies() {
    if (_poseCached)
        return;
    _poseCached = true;
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true))
        _allRigidbodies.emplace_back(body);
    CollectTransforms(transform(), _allTransforms);
    for (const engine::Ref<engine::Transform>& t : _allTransforms) {
        _initialLocalPositions.push_back(t->localPosition());
        _initialLocalRotations.push_back(t->localRotation());
    }
    for (const engine::Ref<engine::Rigidbody>& body : _allRigidbodies)
        _originalConstraints.push_back(body ? body->constraints() : engine::RigidbodyConstraints::None);
}

bool AttachableBot::AttachTo(engine::Transform* target) {
    if (!engine::IsAlive(target))
        return false;
    CachePoseAndRigidbodies();
    // The bodies are made kinematic and put to sleep before their transforms are written, so the
    // simulation does not act on them during the reset.
    for (const engine::Ref<engine::Rigidbody>& ref : _allRigidbodies) {
        if (engine::Rigidbody* body = ref.Get()) {
            StopMoving(*body);
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            body->Sleep();
        }
    }
    const size_t poses = std::min(_allTransforms.size(), _initialLocalPositions.size());
    for (size_t i = 0; i < poses; ++i)
        if (engine::Transform* t = _allTransforms[i].Get()) {
            t->SetLocalPosition(_initialLocalPositions[i]);
            t->SetLocalRotation(_initialLocalRotations[i]);
        }
    // Hands the transforms just written to the physics engine before the limbs become simulated
    // again, so they start from the reset pose and not from the one they fell into.
    engine::Physics::SyncTransforms();

    engine::Rigidbody* main = _rigidbody.Get();
    for (const engine::Ref<engine::Rigidbody>& ref : _allRigidbodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body)
            continue;
        if (body == main) {
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        } else {
            // Frozen for one step, so the limbs do not swing from the pose reset before the joints have it.
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
            body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        }
    }
    // A routine left from an earlier attach would lift the new freeze too soon, so it is stopped
    // before another starts.
    StopUnfreeze();
    if (gameObject().activeInHierarchy())
        _unfreeze = StartCoroutine(UnfreezeAfterStep());

    _attachTarget = target;
    _attachPoint = target;
    _isAttached = true;
    ShowLabel(true);
    // Needs _attachPoint, set just above. The pose reset also moved this component's own
    // transform, so the main body is placed on the point at once and does not wait for the next
    // physics step.
    AlignImmediate();
    return true;
}

engine::Routine AttachableBot::UnfreezeAfterStep() {
    co_await engine::WaitForFixedUpdate();
    const engine::Rigidbody* main = _rigidbody.Get();
    for (size_t i = 0; i < _allRigidbodies.size(); ++i) {
        engine::Rigidbody* body = _allRigidbodies[i].Get();
        if (!body || body == main)
            continue;
        // Puts back what each limb had when it was cached, not simply None, so constraints set up
        // on the ragdoll survive the freeze.
        body->SetConstraints(i < _originalConstraints.size() ? _originalConstraints[i]
                                                             : engine::RigidbodyConstraints::None);
        // Clears any velocity left in the limb, so it begins to hang from rest.
        StopMoving(*body);
        body->WakeUp();
    }
}

void AttachableBot::StopUnfreeze() {
    if (_unfreeze.IsRunning())
        StopCoroutine(_unfreeze);
    _unfreeze = {};
}

void AttachableBot::Detach() {
    if (!_isAttached)
        return;
    _attachPoint.Reset();
    _isAttached = false;
    // The loop below restores the constraints itself. A routine left waiting would later zero the
    // limbs' velocities in mid-fall.
    StopUnfreeze();
    ShowLabel(false);
    for (size_t i = 0; i < _allRigidbodies.size(); ++i) {
        engine::Rigidbody* body = _allRigidbodies[i].Get();
        if (!body)
            continue;
        // Needed even here, because a detach can come before the frozen step is over, with the
        // limbs still on FreezeAll.
        body->SetConstraints(i < _originalConstraints.size() ? _originalConstraints[i]
                                                             : engine::RigidbodyConstraints::None);
        body->SetUseGravity(true);
        body->WakeUp();
    }
    if (engine::Rigidbody* main = _rigidbody.Get()) {
        // While attached the main body was kinematic and ignored forces; it has to be simulated
        // again to fall with the limbs.
        main->SetIsKinematic(false);
        main->SetUseGravity(true);
    }
}

void AttachableBot::AlignImmediate() {
    engine::Rigidbody* body = _rigidbody.Get();
    const engine::Transform* point = _attachPoint.Get();
    if (!body || !point)
        return;
    body->transform().SetPositionAndRotation(point->position(), point->rotation());
    if (!body->isKinematic())
        StopMoving(*body);
}

void AttachableBot::FixedUpdate() {
    if (!_isAttached)
        return;
    engine::Rigidbody* body = _rigidbody.Get();
    const engine::Transform* point = _attachPoint.Get();
    if (!body || !point)
        return;
    // MovePosition and MoveRotation let physics treat the change as motion of a kinematic body, so
    // the joints pull the limbs along; writing the transform would be a teleport.
    body->MovePosition(point->position());
    body->MoveRotation(point->rotation());
}

void AttachableBot::ShowLabel(bool shown) {
    if (BotNameBillboard* label = _nameBillboard.Get())
        label->gameObject().SetActive(shown);
}

} // namespace Tumblewick
