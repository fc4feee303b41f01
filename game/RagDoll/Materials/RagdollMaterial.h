#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/PhysicsFieldCodecs.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/RagDoll/BoneType.h"
#include "game/RagDoll/Materials/Tier.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace Tumblewick {

class FractureHandler;
class RagdollMaterialHandler;

// What a ragdoll is made of: looks, rarity, a score multiplier for every fracture and, per kind, one rule
// of its own. Shared read-only by every ragdoll and bot that uses it; the rules are carried out by the run
// scoring and the material handler, which tell a kind by its class.
class RagdollMaterial : public engine::DataAsset {
public:
    [[nodiscard]] int32_t Id() const { return _id; }
    [[nodiscard]] const std::string& MaterialName() const { return _materialName; }
    [[nodiscard]] const std::shared_ptr<engine::Material>& VisualMaterial() const { return _visualMaterial; }
    [[nodiscard]] const std::shared_ptr<const engine::Texture2D>& Icon() const { return _icon; }
    [[nodiscard]] Tier GetTier() const { return _tier; }
    [[nodiscard]] const std::string& Description() const { return _description; }
    [[nodiscard]] const std::shared_ptr<engine::PhysicMaterial>& PhysicsMaterial() const { return _physicsMaterial; }
    [[nodiscard]] float BaseScoreMultiplier() const { return _baseScoreMultiplier; }
    [[nodiscard]] float DropWeight() const { return _dropWeight; }

    // Hooks; every kind keeps them empty, the rules live with their readers.
    virtual void OnFracture(BoneType /*bone*/, int32_t /*hitCount*/, FractureHandler* /*handler*/) const {}
    virtual void OnSessionStart(RagdollMaterialHandler* /*handler*/) const {}
    virtual void OnSessionEnd(int32_t /*earnings*/, FractureHandler* /*handler*/) const {}
    virtual void ApplyPhysicsProperties(engine::Rigidbody* /*body*/, engine::Collider* /*collider*/) const {}

    static void RegisterFields(engine::FieldRegistry<RagdollMaterial>& r) {
        r.Field("_id", &RagdollMaterial::_id)
            .Field("_materialName", &RagdollMaterial::_materialName)
            .Field("_visualMaterial", &RagdollMaterial::_visualMaterial)
            .Field("_icon", &RagdollMaterial::_icon)
            .Field("_tier", &RagdollMaterial::_tier)
            .Field("_description", &RagdollMaterial::_description)
            .Field("_physicsMaterial", &RagdollMaterial::_physicsMaterial)
            .Field("_baseScoreMultiplier", &RagdollMaterial::_baseScoreMultiplier)
            .Field("_dropWeight", &RagdollMaterial::_dropWeight);
    }

    int32_t _id = 0;
    std::string _materialName;
    std::shared_ptr<engine::Material> _visualMaterial;
    std::shared_ptr<const engine::Texture2D> _icon;
    Tier _tier = Tier::Common;
    std::string _description;
    std::shared_ptr<engine::PhysicMaterial> _physicsMaterial;
    float _baseScoreMultiplier = 1.0f;
    float _dropWeight = 1.0f;
};

} // namespace Tumblewick
