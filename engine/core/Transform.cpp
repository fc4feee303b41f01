/*
 * Keeps a tree of poses in which local values are the source and world values are a lazily filled
 * cache. Each change to a local value or to the parent link marks the whole subtree stale; world
 * readers call RefreshWorld, which first brings the ancestors up to date. World-space setters
 * convert their input into the parent's space and store only local values. SetParent also hands
 * scene and active state on to the game object.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// Links are not undone here: a transform dies together with its whole subtree, after its parent let go.
Transform::~Transform() = default;

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.Normalized();
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkWorldDirty();
}

// Does not stop at a transform that is already dirty, so each change raises the version and
// reaches the callback. Marking the full subtree keeps the rule RefreshWorld relies on: a clean
// transform has only clean ancestors.
void Transform::MarkWorldDirty() {
    _worldDirty = true;
    ++_changeVersion;
    // Runs while the parent's loop over _children may be in progress, so an override must not add,
    // remove or reorder siblings here.
    if (_reportsPoseChanges)
        OnWorldPoseChanged();
    for (Transform* child : _children)
        child->MarkWorldDirty();
}

void Transform::RefreshWorld() const {
    if (!_worldDirty)
        return;
    // The recursion ends at the nearest clean ancestor. Example: parent at (10,0,0), unrotated,
    // scale 2; local (1,0,0) becomes world (12,0,0).
    if (_parent) {
        _parent->RefreshWorld();
        _worldPosition = _parent->_worldPosition +
                         _parent->_worldRotation * Vector3::Scale(_parent->_worldScale, _localPosition);
        _worldRotation = (_parent->_worldRotation * _localRotation).Normalized();
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
}

Vector3 Transform::position() const {
    RefreshWorld();
    return _worldPosition;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return Matrix4x4::TRS(_worldPosition, _worldRotation, _worldScale);
}

Quaternion Transform::rotation() const {
    RefreshWorld();
    return _worldRotation;
}

Vector3 Transform::lossyScale() const {
    RefreshWorld();
    return _worldScale;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

// World is parent * local, so local is inverse(parent) * world; the factors cannot be swapped.
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}

// Writes both fields before one MarkWorldDirty, so the version rises by one and listeners never
// see a half-applied pose.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    if (_parent) {
        _localPosition = _parent->InverseTransformPoint(p);
        _localRotation = (Quaternion::Inverse(_parent->rotation()) * q).Normalized();
    } else {
        _localPosition = p;
        _localRotation = q.Normalized();
    }
    MarkWorldDirty();
}

namespace {
// An axis divided by zero gives 0 instead of infinity or NaN: (4,6,1) by (2,0,1) is (2,0,1).
Vector3 DivideSafe(Vector3 v, Vector3 by) {
    return Vector3(by.x != 0 ? v.x / by.x : 0.0f, by.y != 0 ? v.y / by.y : 0.0f, by.z != 0 ? v.z / by.z : 0.0f);
}
} // namespace

Vector3 Transform::TransformPoint(Vector3 p) const {
    RefreshWorld();
    return _worldPosition + _worldRotation * Vector3::Scale(_worldScale, p);
}

// Undoes TransformPoint in reverse order: subtract position, unrotate, then divide by scale.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    RefreshWorld();
    return DivideSafe(Quaternion::Inverse(_worldRotation) * (p - _worldPosition), _worldScale);
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

// Applies scale and rotation but no translation, so moving the transform leaves the result
// unchanged.
Vector3 Transform::TransformVector(Vector3 v) const {
    RefreshWorld();
    return _worldRotation * Vector3::Scale(_worldScale, v);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    RefreshWorld();
    return DivideSafe(Quaternion::Inverse(_worldRotation) * v, _worldScale);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 forwardDir = target - position();
    // A target closer than about 1e-6 units gives no usable direction; the rotation is kept.
    if (forwardDir.SqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(forwardDir, worldUp));
}

// Changes links only. The caller must mark the pose dirty afterwards or destroy the object.
void Transform::DetachFromParent() {
    if (!_parent)
        return;
    std::erase(_parent->_children, this);
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    // A cycle would make the walks in RefreshWorld, root and MarkWorldDirty endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        LogError("Cannot parent '" + Name() + "' under '" + parent->Name() + "': it would become its own ancestor.");
        return;
    }
    // Read while the old parent is still linked; a stale cache would otherwise be resolved against
    // the new one.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    DetachFromParent();
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);

    if (worldPositionStays) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPos);
            _localRotation = (Quaternion::Inverse(parent->rotation()) * worldRot).Normalized();
            // World scale 6 under a parent scaled 2 gives local 3.
            _localScale = DivideSafe(worldScale, parent->lossyScale());
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    MarkWorldDirty();

    GameObject& go = gameObject();
    if (parent)
        go.SetSceneRecursive(parent->gameObject().SceneHandle());
    // A root has no ancestor that could be switched off, hence true.
    go.UpdateActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
    OnParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// Counts the transform itself as its own child.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other)
            return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        LogError("Transform child out of bounds: '" + Name() + "' has " + std::to_string(childCount()) +
                 " children, index " + std::to_string(index) + " was asked for.");
        return nullptr;
    }
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent)
        return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    // The size is taken after the removal, so the end is a valid slot: in [A,B,C], moving A to 5
    // clamps to 2 and gives [B,C,A].
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
    _parent->OnChildOrderChanged();
}

void Transform::SetAsLastSibling() {
    if (_parent)
        SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

// Walks one level per path part and searches direct children only: "Arm/Hand" finds Arm here, then
// Hand under Arm. A part without a match gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->Name() == part && !child->IsDestroyed()) {
                next = child;
                break;
            }
        current = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

} // namespace engine
