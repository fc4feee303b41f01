#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    // Designer data keys (see PhysicsDesignerData.cpp).
    static void RegisterFields(FieldRegistry<CapsuleCollider>& r);

    [[nodiscard]] float radius() const { return _radius; }
    void SetRadius(float radius);
    // Total height, caps included; a height below twice the radius gives a sphere.
    [[nodiscard]] float height() const { return _height; }
    void SetHeight(float height);
    // Axis of the capsule: 0 X, 1 Y, 2 Z.
    [[nodiscard]] int direction() const { return _direction; }
    void SetDirection(int direction);

protected:
    [[nodiscard]] std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
    [[nodiscard]] float Volume(Vector3 scale) const override;

private:
    void Dimensions(Vector3 scale, float& radius, float& cylinder) const;

    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
