/*
 * Each action looks up its singleton at the moment of the click, checks what it needs and writes
 * through the owning record, store or manager, keeping no state of its own. Ownership takes two
 * forms: ragdolls are opened by raising one level, materials by setting a flag per id.
 */
#include "game/UI/Settings/DeveloperMod.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "game/Economy/EconomyManager.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SaveManager.h"

#include <algorithm>

namespace Tumblewick {

void DeveloperMod::RegisterFields(engine::FieldRegistry<DeveloperMod>& r) {
    r.Field("_ragdollManager", &DeveloperMod::_ragdollManager)
        .Field("_materialsHolder", &DeveloperMod::_materialsHolder)
        .Field("_debugLogs", &DeveloperMod::_debugLogs);
}

// The strings are the names under which the actions can be bound, so renaming one breaks any
// binding that uses the old name.
const engine::MethodTable* DeveloperMod::Methods() const {
    static const engine::MethodTable table = engine::MethodTable::Of<DeveloperMod>(Component::Methods())
                                                 .Add("OpenAllCharacters", &DeveloperMod::OpenAllCharacters)
                                                 .Add("OpenMaterials", &DeveloperMod::OpenMaterials)
                                                 .Add("GetMoney", &DeveloperMod::GetMoney)
                                                 .Add("DisableInter", &DeveloperMod::DisableInter);
    return &table;
}

void DeveloperMod::OpenAllCharacters() {
    SaveManager* save = SaveManager::Instance();
    if (!_ragdollManager || !save || !save->PlayerData)
        return;
    // Indices start at 0, so a roster of 5 gives level 4. An empty roster would give -1, which is
    // raised to 0.
    const int32_t level = std::max(0, _ragdollManager->TotalRagdolls() - 1);
    save->PlayerData->SetPlayerLevel(level);
    if (_debugLogs)
        engine::Log(engine::Format("[DeveloperMod] OpenAllCharacters: PlayerLevel \u2192 {0}", level));
}

void DeveloperMod::OpenMaterials() {
    SaveManager* save = SaveManager::Instance();
    if (!_materialsHolder || !save || !save->PlayerData)
        return;
    RagdollMaterialsStore& store = RagdollMaterialsStore::Instance();
    // The entry of the current ragdoll is requested before the loop, ahead of the ownership writes
    // that go to it. Other ragdolls are not touched.
    store.EnsureEntryForCurrent(true);
    const int count = _materialsHolder->Count();
    for (int id = 0; id < count; ++id)
        store.SetOwnedForCurrent(id, true);
    if (_debugLogs)
        engine::Log(engine::Format("[DeveloperMod] OpenMaterials: unlocked 0..{0} for ragdoll {1}", count - 1,
                                   save->PlayerData->CurrentRagdollIndex()));
}

// Goes through the economy manager instead of writing the wallet here. The amount is passed on as
// given, with no range check.
void DeveloperMod::GetMoney(int moneyAmount) {
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy)
        return;
    economy->AddMoney(moneyAmount);
    if (_debugLogs)
        engine::Log(engine::Format("[DeveloperMod] GetMoney: +{0}", moneyAmount));
}

// The flag lives in the in-app record, so this works without player data, a ragdoll manager or a
// materials holder.
void DeveloperMod::DisableInter() {
    SaveManager* save = SaveManager::Instance();
    if (!save || !save->InAppData)
        return;
    save->InAppData->SetRemoveInterstitial(true);
}

} // namespace Tumblewick
