/*
 * Holds material settings as plain loaded fields and, in OnLoaded, copies them into one
 * PhysicMaterial that GetMaterial hands out for sharing.
 */
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicMaterialCombine.h"

#include <memory>

namespace engine {

// A physics material written as designer data ({"kind": "PhysicMaterial", "fields": {"_bounciness": 0.8}});
// colliders share the PhysicMaterial it builds.
class PhysicMaterialAsset final : public DataAsset {
public:
    // Null until OnLoaded has run.
    [[nodiscard]] const std::shared_ptr<PhysicMaterial>& GetMaterial() const { return _material; }

    static void RegisterFields(FieldRegistry<PhysicMaterialAsset>& r) {
        r.Field("_dynamicFriction", &PhysicMaterialAsset::_dynamicFriction)
            .Field("_staticFriction", &PhysicMaterialAsset::_staticFriction)
            .Field("_bounciness", &PhysicMaterialAsset::_bounciness)
            .Field("_frictionCombine", &PhysicMaterialAsset::_frictionCombine)
            .Field("_bounceCombine", &PhysicMaterialAsset::_bounceCombine);
    }

    // These defaults match PhysicMaterial's own and should change together with them.
    float _dynamicFriction = 0.6f;
    float _staticFriction = 0.6f;
    float _bounciness = 0.0f;
    PhysicMaterialCombine _frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine _bounceCombine = PhysicMaterialCombine::Average;

protected:
    // Builds a new object each time, so holders of an earlier pointer keep the old values. Later
    // edits to the fields don't reach the material either.
    void OnLoaded() override {
        _material = std::make_shared<PhysicMaterial>(Name());
        // The setters clamp, so a friction of -0.2 becomes 0 and a bounciness of 1.5 becomes 1,
        // while the fields keep the raw numbers.
        _material->SetDynamicFriction(_dynamicFriction);
        _material->SetStaticFriction(_staticFriction);
        _material->SetBounciness(_bounciness);
        _material->SetFrictionCombine(_frictionCombine);
        _material->SetBounceCombine(_bounceCombine);
    }

private:
    std::shared_ptr<PhysicMaterial> _material;
};

} // namespace engine
