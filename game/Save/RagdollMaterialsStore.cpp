/*
 * Answers and changes material ownership directly in SaveManager's current progress record. Each
 * call fetches the record anew through Record(), so it follows a record that a load or reset has
 * put in place. The ragdoll calls check their arguments, make sure the map exists and then work on
 * one flag array; the ForCurrent calls only fill in the record's ragdoll index. Arrays are edited
 * in place, so this code calls NotifyDataChanged itself.
 */
#include "game/Save/RagdollMaterialsStore.h"

#include "engine/core/Log.h"
#include "game/Save/SaveManager.h"

#include <string>

namespace Tumblewick {

RagdollMaterialsStore& RagdollMaterialsStore::Instance() {
    static RagdollMaterialsStore store;
    return store;
}

// Null when there is no SaveManager or it has no progress record, so each caller tests the result
// first.
PlayerProgressData* RagdollMaterialsStore::Record() {
    SaveManager* save = SaveManager::Instance();
    return save ? save->PlayerData.get() : nullptr;
}

void RagdollMaterialsStore::EnsureMap(PlayerProgressData& data) {
    if (!data.OwnedMaterialsByRagdoll())
        data.SetOwnedMaterialsByRagdoll(OwnedMaterialsMap{});
}

bool RagdollMaterialsStore::IsOwned(int32_t ragdollIndex, int32_t materialId) {
    PlayerProgressData* data = Record();
    if (ragdollIndex < 0 || materialId < 0 || !data)
        return false;
    EnsureMap(*data);
    const OwnedMaterialsMap& owned = *data->OwnedMaterialsByRagdoll();
    auto it = owned.find(ragdollIndex);
    if (it == owned.end() || !it->second)
        return false;
    const std::vector<bool>& flags = *it->second;
    // The length test comes first because an array need not reach every id: with {true, false,
    // true}, id 2 is owned, while id 5 is past the end and counts as not owned.
    return static_cast<size_t>(materialId) < flags.size() && flags[static_cast<size_t>(materialId)];
}

void RagdollMaterialsStore::SetOwned(int32_t ragdollIndex, int32_t materialId, bool owned) {
    PlayerProgressData* data = Record();
    if (ragdollIndex < 0 || materialId < 0 || !data)
        return;
    if (materialId > MaxMaterialIndex) {
        engine::LogWarning("[RagdollMaterialsStore] Ignoring material id " + std::to_string(materialId) +
                           " for ragdoll " + std::to_string(ragdollIndex) + ": above " +
                           std::to_string(MaxMaterialIndex) + ".");
        return;
    }
    EnsureMap(*data);
    // Indexing the map adds a null entry for a new ragdoll, which the next step turns into an
    // array. Id 4 gives five flags; an array of two grows to five, the added ones false. The array
    // does not shrink, even when owned is false.
    auto& flags = (*data->OwnedMaterialsByRagdoll())[ragdollIndex];
    if (!flags)
        flags = std::vector<bool>(static_cast<size_t>(materialId) + 1, false);
    else if (flags->size() < static_cast<size_t>(materialId) + 1)
        flags->resize(static_cast<size_t>(materialId) + 1, false);
    (*flags)[static_cast<size_t>(materialId)] = owned;
    data->NotifyDataChanged();
}

bool RagdollMaterialsStore::IsOwnedForCurrent(int32_t materialId) {
    PlayerProgressData* data = Record();
    return data && IsOwned(data->CurrentRagdollIndex(), materialId);
}

void RagdollMaterialsStore::SetOwnedForCurrent(int32_t materialId, bool owned) {
    if (PlayerProgressData* data = Record())
        SetOwned(data->CurrentRagdollIndex(), materialId, owned);
}

void RagdollMaterialsStore::EnsureEntryForRagdoll(int32_t ragdollIndex, bool ensureDefaultZero) {
    PlayerProgressData* data = Record();
    if (ragdollIndex < 0 || !data)
        return;
    EnsureMap(*data);
    OwnedMaterialsMap& map = *data->OwnedMaterialsByRagdoll();
    auto it = map.find(ragdollIndex);
    // With ensureDefaultZero false an existing array is left alone, even an empty one. With it
    // true only flag 0 is touched, and DataChanged is raised only when that flag really changes.
    if (it != map.end() && it->second) {
        if (!ensureDefaultZero)
            return;
        std::vector<bool>& flags = *it->second;
        if (flags.empty()) {
            flags = {true};
            data->NotifyDataChanged();
        } else if (!flags[0]) {
            flags[0] = true;
            data->NotifyDataChanged();
        }
        return;
    }
    if (ensureDefaultZero) {
        map[ragdollIndex] = std::vector<bool>{true};
        data->NotifyDataChanged();
    } else {
        // Saved with the record's next change.
        map[ragdollIndex] = std::vector<bool>{};
    }
}

void RagdollMaterialsStore::EnsureEntryForCurrent(bool ensureDefaultZero) {
    if (PlayerProgressData* data = Record())
        EnsureEntryForRagdoll(data->CurrentRagdollIndex(), ensureDefaultZero);
}

} // namespace Tumblewick
