#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    // Designer data keys (see PhysicsDesignerData.cpp).
    static void RegisterFields(FieldRegistry<BoxCollider>& r);

    // Full edge lengths in the transform's local space.
    [[nodiscard]] Vector3 size() const { return _size; }
    void SetSize(Vector3 size);

protected:
    [[nodiscard]] std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    [[nodiscard]] float Volume(Vector3 scale) const override;

private:
    Vector3 _size = Vector3::One();
};

} // namespace engine
