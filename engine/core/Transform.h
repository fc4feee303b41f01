#pragma once

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <vector>

namespace engine {

// Position, rotation and scale relative to the parent; children kept in order.
// World values are computed from the parent chain and cached until something above changes.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    [[nodiscard]] Vector3 localPosition() const { return _localPosition; }
    [[nodiscard]] Quaternion localRotation() const { return _localRotation; }
    [[nodiscard]] Vector3 localScale() const { return _localScale; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    [[nodiscard]] Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::Forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::Right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::Up(); }

    // Object to world: TRS of the world pose (exact for uniform scale chains, as lossyScale is).
    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    [[nodiscard]] Vector3 TransformPoint(Vector3 p) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 p) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 d) const;
    [[nodiscard]] Vector3 TransformVector(Vector3 v) const;
    [[nodiscard]] Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(_localRotation * Quaternion::Euler(eulerDegrees)); }
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());

    [[nodiscard]] Transform* parent() const { return _parent; }
    // Keeps the world pose by default, like the engine it mirrors.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] Transform& root();
    [[nodiscard]] bool IsChildOf(const Transform& other) const;
    [[nodiscard]] int childCount() const { return static_cast<int>(_children.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    [[nodiscard]] Transform* Find(const std::string& childName) const;

    // Incremented whenever this transform's world pose changes; physics and render read it to skip work.
    [[nodiscard]] uint32_t ChangeVersion() const { return _changeVersion; }

protected:
    // Called on the transform whose parent changed, after the change.
    virtual void OnParentChanged() {}
    // Called on a parent whose children changed order (SetSiblingIndex), after the change.
    virtual void OnChildOrderChanged() {}
    // Called whenever this transform's world pose changes (it or a parent moved), once ReportPoseChanges was
    // called; the pose is not recomputed yet. Others pay only a flag test.
    virtual void OnWorldPoseChanged() {}
    void ReportPoseChanges() { _reportsPoseChanges = true; }

private:
    friend class GameObject;
    friend class World;
    void MarkWorldDirty();
    void DetachFromParent();
    void RefreshWorld() const;

    Vector3 _localPosition = Vector3::Zero();
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // World pose cache, composed as position + rotation * (scale * point) down the chain.
    mutable Vector3 _worldPosition = Vector3::Zero();
    mutable Quaternion _worldRotation = Quaternion::Identity();
    mutable Vector3 _worldScale = Vector3::One();
    mutable bool _worldDirty = true;
    bool _reportsPoseChanges = false;
    uint32_t _changeVersion = 0;
};

} // namespace engine
