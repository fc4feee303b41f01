#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/RagDoll/Bone.h"
#include "game/RagDoll/Materials/OutlineAndMaterialToggle.h"
#include "game/RagDoll/Materials/RagdollMaterial.h"

#include <vector>

namespace Tumblewick {

class FractureHandler;

// Applies a material to one ragdoll: its render material on every mesh, its physics hook on every body and
// collider, titanium toughness (or the bones' own values) on every bone; then tells listeners and stores the
// material as the current ragdoll's selection. Material assets outlive the ragdoll (the asset database keeps
// them), so the handler holds plain pointers to them.
class RagdollMaterialHandler : public engine::Component {
public:
    engine::Event<const RagdollMaterial*> OnMaterialChanged;

    // The last material applied, else the default one (null when neither is set).
    [[nodiscard]] const RagdollMaterial* CurrentMaterial() const;
    void SetMaterial(const RagdollMaterial* newMaterial);
    void SaveSelectedMaterial(const RagdollMaterial* material);
    void OnSessionEnd(int32_t earnings, FractureHandler* handler);

    void Awake() override;
    void Start() override;

    static void RegisterFields(engine::FieldRegistry<RagdollMaterialHandler>& r) {
        using H = RagdollMaterialHandler;
        r.Field("_defaultMaterial", &H::_defaultMaterial)
            .Field("_toggles", &H::_toggles)
            .Field("_rigidbodies", &H::_rigidbodies)
            .Field("_colliders", &H::_colliders)
            .Field("_bones", &H::_bones);
    }

    engine::AssetRef<RagdollMaterial> _defaultMaterial;
    std::vector<engine::Ref<OutlineAndMaterialToggle>> _toggles;
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    std::vector<engine::Ref<Bone>> _bones;

private:
    struct BoneDefaults {
        float fracture = 0.0f;
        float minImpulse = 0.0f;
        float minNormalSpeed = 0.0f;
        float minNormalRatio = 0.0f;
        bool initialized = false;
    };

    void ApplyLooksAndPhysics(const RagdollMaterial& material);
    void ApplyBoneToughness(const RagdollMaterial* material);
    [[nodiscard]] const RagdollMaterial* SavedSelection() const;

    const RagdollMaterial* _currentMaterial = nullptr;
    std::vector<BoneDefaults> _boneDefaults;
    bool _warnedShortColliders = false;
    bool _warnedEmptyToggle = false;
};

} // namespace Tumblewick
