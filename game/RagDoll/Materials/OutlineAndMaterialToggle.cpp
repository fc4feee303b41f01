/*
 * Puts render materials on a mesh and flashes an outline when its bone fractures. Enabling
 * subscribes to the bone and captures the materials and layer mask that the flash must later
 * restore; SetRenderMaterial captures the materials again. The flash switches to the outline
 * state, waits in a coroutine and puts the captured values back, and disabling mid-flash does the
 * same at once.
 */
#include "game/RagDoll/Materials/OutlineAndMaterialToggle.h"

#include "engine/core/GameObject.h"
#include "game/RagDoll/Bone.h"

#include <algorithm>

namespace Tumblewick {

void OutlineAndMaterialToggle::Awake() {
    SetRenderingLayerIndex(_renderingLayerIndex);
    if (!_meshRenderer)
        _meshRenderer = GetComponent<engine::MeshRenderer>();
}

void OutlineAndMaterialToggle::OnEnable() {
    if (_isAi)
        return;
    if (!_bone)
        _bone = GetComponent<Bone>();
    if (Bone* bone = _bone.Get()) {
        bone->Fractured.Add(this, &OutlineAndMaterialToggle::OnBoneFractured);
        // Kept apart from _bone so that OnDisable unsubscribes from the bone used here even if
        // _bone is reassigned.
        _subscribedBone = bone;
    }
    CacheMaterialsIfNeeded(true);
    // Taken once, at the first enable that finds a renderer, so a later enable cannot replace it.
    if (!_originalMaskCaptured) {
        if (engine::MeshRenderer* renderer = _meshRenderer.Get()) {
            _originalRenderingLayerMask = renderer->renderingLayerMask();
            _originalMaskCaptured = true;
        }
    }
}

void OutlineAndMaterialToggle::OnDisable() {
    if (_isAi)
        return;
    if (Bone* bone = _subscribedBone.Get())
        bone->Fractured.Remove(this, &OutlineAndMaterialToggle::OnBoneFractured);
    _subscribedBone.Reset();
    // A flash cut short must not leave the mesh outlined or showing the fill.
    if (_flashRoutine.IsRunning()) {
        StopCoroutine(_flashRoutine);
        _flashRoutine = {};
        SetOutlineState(false);
    }
}

void OutlineAndMaterialToggle::SetRenderingLayerIndex(int index) {
    // Shifting a 32-bit value by 32 or more is undefined, hence the clamp; index 5 gives the mask
    // 32.
    _renderingLayerIndex = std::clamp(index, 0, 31);
    _bit = 1u << static_cast<uint32_t>(_renderingLayerIndex);
}

void OutlineAndMaterialToggle::CacheMaterialsIfNeeded(bool force) {
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    if (!renderer)
        return;
    const auto& current = renderer->sharedMaterials();
    const bool usable = !_originalSharedMaterials.empty() && !_sharedMaterialsFillReplace.empty() &&
                        _originalSharedMaterials.size() == current.size();
    if (!force && usable)
        return;
    _originalSharedMaterials = current;
    if (_fillMaterial)
        _sharedMaterialsFillReplace.assign(current.size(), _fillMaterial);
}

void OutlineAndMaterialToggle::SetRenderMaterial(const std::shared_ptr<engine::Material>& material) {
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    if (!renderer)
        return;
    if (material) {
        std::vector<std::shared_ptr<engine::Material>> slots(std::max<size_t>(1, renderer->sharedMaterials().size()),
                                                             material);
        renderer->SetSharedMaterials(std::move(slots));
    }
    // When a new material arrives during a flash, it is captured here, so the flash ends on it and
    // not on the old one.
    CacheMaterialsIfNeeded(true);
}

void OutlineAndMaterialToggle::SetOutlineState(bool outlineState) {
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    if (!renderer)
        return;
    renderer->SetRenderingLayerMask(outlineState ? _bit : _originalRenderingLayerMask);
    if (!_fillMaterial)
        return;
    if (outlineState) {
        // Unforced, because a repeated flash already shows the fill, and capturing now would store
        // the fill as the original.
        CacheMaterialsIfNeeded(false);
        renderer->SetSharedMaterials(_sharedMaterialsFillReplace);
    } else if (!_originalSharedMaterials.empty()) {
        renderer->SetSharedMaterials(_originalSharedMaterials);
    }
}

void OutlineAndMaterialToggle::OnBoneFractured(BoneType /*type*/) { FlashOutlineOneSecond(); }

void OutlineAndMaterialToggle::FlashOutlineOneSecond() {
    SetOutlineState(true);
    // The earlier wait must go, or it would end the new flash early: retriggered at 0.3 s with a
    // 0.5 s display time, the outline lasts until 0.8 s, not 0.5 s.
    if (_flashRoutine.IsRunning())
        StopCoroutine(_flashRoutine);
    _flashRoutine = StartCoroutine(FlashRoutine());
}

engine::Routine OutlineAndMaterialToggle::FlashRoutine() {
    // Game time: the flash freezes while the game is paused.
    co_await engine::WaitForSeconds(_outlineDisplayTime);
    SetOutlineState(false);
    _flashRoutine = {};
}

} // namespace Tumblewick
