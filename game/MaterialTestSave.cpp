/*
 * Unlocks a material through the economy manager and checks the outcome in the materials store, or
 * lists the owned ids straight from the saved progress. Both actions stop with a warning when
 * there is no progress record. The method table exposes them by name.
 */
#include "game/MaterialTestSave.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "game/Economy/EconomyManager.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SavedRecords.h"

#include <string>
#include <vector>

namespace Tumblewick {

const engine::MethodTable* MaterialTestSave::Methods() const {
    // Built on the first call and shared by all instances; it starts from the base component's
    // table.
    static const engine::MethodTable table = engine::MethodTable::Of<MaterialTestSave>(Component::Methods())
                                                 .Add("TestUnlockMaterial", &MaterialTestSave::TestUnlockMaterial)
                                                 .Add("LogOwnedMaterialsForCurrent",
                                                      &MaterialTestSave::LogOwnedMaterialsForCurrent);
    return &table;
}

void MaterialTestSave::TestUnlockMaterial(int materialIndex) {
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy) {
        engine::LogWarning("[MaterialTestSave] EconomyManager.Instance is null");
        return;
    }
    PlayerProgressData* data = SavedProgress();
    if (!data) {
        engine::LogWarning("[MaterialTestSave] PlayerData is null");
        return;
    }
    RagdollMaterialsStore& store = RagdollMaterialsStore::Instance();
    // Ownership is read on both sides of the unlock to tell three outcomes apart: false then true
    // is a new unlock, true then true was already owned, and false afterwards is a failure
    // whatever came before.
    const bool before = store.IsOwnedForCurrent(materialIndex);
    economy->UnlockMaterialForCurrentRagdoll(materialIndex);
    const bool after = store.IsOwnedForCurrent(materialIndex);
    const int32_t ragdoll = data->CurrentRagdollIndex();
    if (!after)
        engine::LogError(
            engine::Format("[MaterialTestSave] Failed to unlock material {0} for ragdoll {1}", materialIndex, ragdoll));
    else if (before)
        engine::Log(engine::Format("[MaterialTestSave] Material {0} already unlocked for ragdoll {1}", materialIndex,
                                   ragdoll));
    else
        engine::Log(
            engine::Format("[MaterialTestSave] Unlocked material {0} for ragdoll {1}", materialIndex, ragdoll));
}

void MaterialTestSave::LogOwnedMaterialsForCurrent() {
    const PlayerProgressData* data = SavedProgress();
    if (!data) {
        engine::LogWarning("[MaterialTestSave] PlayerData is null");
        return;
    }
    const int32_t ragdoll = data->CurrentRagdollIndex();
    const std::vector<bool>* flags = nullptr;
    // Both the whole map and a ragdoll's entry may be empty; either way flags stays null and the
    // log says there are no owned materials. A list that exists but holds no true flag is logged
    // as "(none)" instead.
    if (const auto& owned = data->OwnedMaterialsByRagdoll()) {
        const auto entry = owned->find(ragdoll);
        if (entry != owned->end() && entry->second)
            flags = &*entry->second;
    }
    if (!flags) {
        engine::Log(engine::Format("[MaterialTestSave] No owned materials for ragdoll {0}", ragdoll));
        return;
    }
    std::string ids;
    // The position in the list is the material id, so {true, false, true} gives "0,2".
    for (size_t i = 0; i < flags->size(); ++i)
        if ((*flags)[i])
            ids += (ids.empty() ? "" : ",") + std::to_string(i);
    engine::Log(engine::Format("[MaterialTestSave] Owned materials for ragdoll {0}: {1}", ragdoll,
                               ids.empty() ? std::string("(none)") : ids));
}

} // namespace Tumblewick
