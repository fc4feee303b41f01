/*
 * Applies a ragdoll material to a ragdoll's meshes, bodies and bones and remembers the player's
 * choice. Awake collects the parts, then Start restores the saved choice, keeps a material that
 * was already set, or falls back to the default. SetMaterial is the common path: it puts on looks
 * and physics, adjusts bone toughness, announces the change and writes the id to the player data.
 * Toughness is computed from bone values captured at first use, so they must be read before
 * anything here changes them.
 */
#include "game/RagDoll/Materials/RagdollMaterialHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/Materials/TitaniumMaterial.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SaveManager.h"

#include <algorithm>

namespace Tumblewick {
namespace {

template <typename T>
void FillFromChildren(const engine::Component& owner, std::vector<engine::Ref<T>>& list) {
    // A list that already has entries is kept whole; children are searched only for an empty one.
    if (!list.empty())
        return;
    for (T* found : owner.GetComponentsInChildren<T>())
        list.emplace_back(found);
}

} // namespace

void RagdollMaterialHandler::Awake() {
    FillFromChildren(*this, _rigidbodies);
    FillFromChildren(*this, _colliders);
    FillFromChildren(*this, _bones);
}

const RagdollMaterial* RagdollMaterialHandler::CurrentMaterial() const {
    // Null when neither a current nor a default material is set, so callers must check.
    return _currentMaterial ? _currentMaterial : _defaultMaterial.Get();
}

void RagdollMaterialHandler::ApplyLooksAndPhysics(const RagdollMaterial& material) {
    if (material.VisualMaterial()) {
        for (size_t i = 0; i < _toggles.size(); ++i) {
            if (OutlineAndMaterialToggle* t = _toggles[i].Get()) {
                t->SetRenderMaterial(material.VisualMaterial());
            } else if (!_warnedEmptyToggle) {
                engine::LogWarning("[RagdollMaterialHandler] '" + Name() + "': toggle " + std::to_string(i) +
                                   " is empty; that mesh keeps its material.");
                _warnedEmptyToggle = true;
            }
        }
    }
    for (size_t i = 0; i < _rigidbodies.size(); ++i) {
        engine::Rigidbody* body = _rigidbodies[i].Get();
        if (!body)
            continue;
        // Bodies and colliders pair up by index. With 5 bodies and 3 colliders, indices 0 to 2 are
        // handled and the loop stops at 3, warning once per handler.
        if (i >= _colliders.size()) {
            if (!_warnedShortColliders)
                engine::LogWarning("[RagdollMaterialHandler] '" + Name() + "' has " +
                                   std::to_string(_rigidbodies.size()) + " bodies but only " +
                                   std::to_string(_colliders.size()) + " colliders; the rest get no physics material.");
            _warnedShortColliders = true;
            break;
        }
        material.ApplyPhysicsProperties(body, _colliders[i].Get());
    }
}

void RagdollMaterialHandler::ApplyBoneToughness(const RagdollMaterial* material) {
    // Captured on the first call and reused while the bone count stays the same. Scaling from
    // these values keeps repeated calls from compounding: a threshold of 500 with a multiplier of
    // 2 gives 1000 each time, not 2000 on the second call.
    if (_boneDefaults.size() != _bones.size()) {
        _boneDefaults.assign(_bones.size(), BoneDefaults{});
        for (size_t i = 0; i < _bones.size(); ++i)
            if (const Bone* bone = _bones[i].Get())
                _boneDefaults[i] = {bone->FractureForceThreshold(), bone->MinImpulseNs(), bone->MinNormalSpeed(),
                                    bone->MinNormalRatio(), true};
    }
    const auto* titanium = dynamic_cast<const TitaniumMaterial*>(material);
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone* bone = _bones[i].Get();
        const BoneDefaults& d = _boneDefaults[i];
        if (!bone || !d.initialized)
            continue;
        if (titanium) {
            bone->SetFractureForceThreshold(d.fracture * std::max(0.0f, titanium->FractureThresholdMultiplier()));
            bone->SetMinImpulseNs(d.minImpulse * std::max(0.0f, titanium->MinImpulseMultiplier()));
            bone->SetMinNormalSpeed(d.minNormalSpeed * std::max(0.0f, titanium->MinNormalSpeedMultiplier()));
            // The setter caps the ratio at 1, so 0.5 times 3 ends as 1, not 1.5.
            bone->SetMinNormalRatio(d.minNormalRatio * std::max(0.0f, titanium->MinNormalRatioMultiplier()));
        } else {
            bone->SetFractureForceThreshold(d.fracture);
            bone->SetMinImpulseNs(d.minImpulse);
            bone->SetMinNormalSpeed(d.minNormalSpeed);
            bone->SetMinNormalRatio(d.minNormalRatio);
        }
    }
}

void RagdollMaterialHandler::SetMaterial(const RagdollMaterial* newMaterial) {
    if (!newMaterial) {
        // Falling back is silent: no event, no session hook and no save, so the stored choice
        // survives. With no default either, nothing changes.
        if (const RagdollMaterial* fallback = _defaultMaterial.Get()) {
            _currentMaterial = fallback;
            ApplyLooksAndPhysics(*fallback);
            // Back to the default, the bones get their own toughness back too.
            ApplyBoneToughness(fallback);
        }
        return;
    }
    _currentMaterial = newMaterial;
    ApplyLooksAndPhysics(*newMaterial);
    ApplyBoneToughness(newMaterial);
    // Raised once looks and toughness are in place, so listeners find the ragdoll already changed.
    OnMaterialChanged.Raise(newMaterial);
    newMaterial->OnSessionStart(this);
    SaveSelectedMaterial(newMaterial);
}

void RagdollMaterialHandler::SaveSelectedMaterial(const RagdollMaterial* material) {
    SaveManager* save = SaveManager::Instance();
    if (!material || !save || !save->PlayerData)
        return;
    PlayerProgressData& data = *save->PlayerData;
    // The map is created on the first selection. It holds one material id per ragdoll index, so a
    // new pick replaces only that ragdoll's entry.
    if (!data.SelectedMaterialByRagdoll())
        data.SetSelectedMaterialByRagdoll(SelectedMaterialsMap{});
    (*data.SelectedMaterialByRagdoll())[data.CurrentRagdollIndex()] = material->Id();
    data.NotifyDataChanged();
}

void RagdollMaterialHandler::OnSessionEnd(int32_t earnings, FractureHandler* handler) {
    if (const RagdollMaterial* material = CurrentMaterial())
        material->OnSessionEnd(earnings, handler);
}

const RagdollMaterial* RagdollMaterialHandler::SavedSelection() const {
    SaveManager* save = SaveManager::Instance();
    if (!save || !save->PlayerData || !save->PlayerData->SelectedMaterialByRagdoll())
        return nullptr;
    const PlayerProgressData& data = *save->PlayerData;
    const SelectedMaterialsMap& selected = *data.SelectedMaterialByRagdoll();
    auto it = selected.find(data.CurrentRagdollIndex());
    if (it == selected.end())
        return nullptr;
    // An id that is saved but not owned for this ragdoll is ignored, and Start goes on as if
    // nothing were saved.
    if (!RagdollMaterialsStore::Instance().IsOwned(data.CurrentRagdollIndex(), it->second))
        return nullptr;
    const auto* catalogue = engine::FindObjectOfType<RagdollMaterialsHolder>();
    return catalogue ? catalogue->GetById(it->second) : nullptr;
}

void RagdollMaterialHandler::Start() {
    if (const RagdollMaterial* saved = SavedSelection()) {
        SetMaterial(saved);
        return;
    }
    if (!_currentMaterial) {
        SetMaterial(nullptr);
        return;
    }
    // A material set before Start is put on again without an event, a save or a toughness pass.
    ApplyLooksAndPhysics(*_currentMaterial);
}

} // namespace Tumblewick
