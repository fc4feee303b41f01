#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    // Designer data keys (see PhysicsDesignerData.cpp).
    static void RegisterFields(FieldRegistry<SphereCollider>& r);

    // Scaled by the largest axis of the transform's scale.
    [[nodiscard]] float radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    [[nodiscard]] std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    [[nodiscard]] float Volume(Vector3 scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
