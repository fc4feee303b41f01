#pragma once

#include "engine/core/Object.h"
#include "engine/physics/PhysicMaterialCombine.h"

#include <string>

namespace engine {

// Surface properties shared by colliders (an asset). Values are read when a contact is created, so a change
// reaches new contacts, not the ones already touching.
class PhysicMaterial final : public Object {
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string name) { SetName(std::move(name)); }

    [[nodiscard]] float dynamicFriction() const { return _dynamicFriction; }
    void SetDynamicFriction(float value) { _dynamicFriction = value < 0.0f ? 0.0f : value; }
    [[nodiscard]] float staticFriction() const { return _staticFriction; }
    void SetStaticFriction(float value) { _staticFriction = value < 0.0f ? 0.0f : value; }
    // 0 (no bounce) to 1 (no energy lost).
    [[nodiscard]] float bounciness() const { return _bounciness; }
    void SetBounciness(float value) { _bounciness = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    [[nodiscard]] PhysicMaterialCombine frictionCombine() const { return _frictionCombine; }
    void SetFrictionCombine(PhysicMaterialCombine mode) { _frictionCombine = mode; }
    [[nodiscard]] PhysicMaterialCombine bounceCombine() const { return _bounceCombine; }
    void SetBounceCombine(PhysicMaterialCombine mode) { _bounceCombine = mode; }

    // Combines two values by the winning mode of the two.
    [[nodiscard]] static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

private:
    float _dynamicFriction = 0.6f;
    float _staticFriction = 0.6f;
    float _bounciness = 0.0f;
    PhysicMaterialCombine _frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine _bounceCombine = PhysicMaterialCombine::Average;
};

} // namespace engine
