#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/RagDoll/BoneType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tumblewick {

class Bone;

// On a bone mesh: the material handler's way to put a render material on the mesh, and a short outline
// flash when the bone fractures (the mesh moves to the outline's rendering layer alone and shows the fill
// material, then both are put back). Bots use it with _isAi on, which keeps only the material part.
class OutlineAndMaterialToggle : public engine::Component {
public:
    // Replaces every slot with the material (null leaves the slots alone), then re-captures what to restore.
    void SetRenderMaterial(const std::shared_ptr<engine::Material>& material);
    void SetOutlineState(bool outlineState);
    // Outline now, off after _outlineDisplayTime seconds of game time; a new call restarts the wait.
    void FlashOutlineOneSecond();
    void SetMeshRenderer(engine::MeshRenderer* renderer) { _meshRenderer = renderer; }
    void SetRenderingLayerIndex(int index);
    [[nodiscard]] bool IsFlashing() const { return _flashRoutine.IsRunning(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<OutlineAndMaterialToggle>& r) {
        using T = OutlineAndMaterialToggle;
        r.Field("_outlineDisplayTime", &T::_outlineDisplayTime)
            .Field("_renderingLayerIndex", &T::_renderingLayerIndex)
            .Field("_meshRenderer", &T::_meshRenderer)
            .Field("_bone", &T::_bone)
            .Field("_fillMaterial", &T::_fillMaterial)
            .Field("_isAi", &T::_isAi);
    }

    float _outlineDisplayTime = 0.5f;
    int _renderingLayerIndex = 5;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Ref<Bone> _bone;
    std::shared_ptr<engine::Material> _fillMaterial;
    bool _isAi = false;

private:
    void OnBoneFractured(BoneType type);
    void CacheMaterialsIfNeeded(bool force);
    engine::Routine FlashRoutine();

    uint32_t _bit = 1u << 5;
    uint32_t _originalRenderingLayerMask = 0;
    bool _originalMaskCaptured = false;
    std::vector<std::shared_ptr<engine::Material>> _originalSharedMaterials;
    std::vector<std::shared_ptr<engine::Material>> _sharedMaterialsFillReplace;
    engine::RoutineHandle _flashRoutine;
    engine::Ref<Bone> _subscribedBone;
};

} // namespace Tumblewick
