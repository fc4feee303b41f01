/*
 * Writes an owned/total count and a spin price into two labels and rewrites them when the player's
 * saved data changes. Enabling tries to subscribe at once and also fills the labels, so fallback
 * numbers show until a record exists. If there is none, a coroutine polls once per frame, then
 * subscribes and refreshes. Disabling stops that wait and drops the subscription, so the next
 * enable starts from a clean state.
 */
#include "game/UI/Hud/MaterialMarketView.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SavedRecords.h"

#include <algorithm>

namespace Tumblewick {
void MaterialMarketView::RegisterFields(engine::FieldRegistry<MaterialMarketView>& r) {
    using M = MaterialMarketView;
    r.Field("_selectMaterialsAmount", &M::_selectMaterialsAmount)
        .Field("_unlockMaterialsPrice", &M::_unlockMaterialsPrice)
        .Field("_materialsHolder", &M::_materialsHolder)
        .Field("_config", &M::_config)
        .Field("_fallbackTotalMaterials", &M::_fallbackTotalMaterials)
        .Field("_fallbackUnlockPrice", &M::_fallbackUnlockPrice);
}

std::string MaterialMarketView::FormatPrice(int32_t price) {
    std::string digits = engine::FormatGrouped(price);
    std::replace(digits.begin(), digits.end(), ',', ' ');
    return "$ " + digits;
}

void MaterialMarketView::OnEnable() {
    Attach();
    UpdateTexts();
}

void MaterialMarketView::OnDisable() {
    if (_waitForSaveData)
        StopCoroutine(_waitForSaveData);
    // Attach starts a wait only while this handle is empty, so a stale handle would keep a later
    // enable from waiting again.
    _waitForSaveData = {};
    if (_progress)
        _progress->DataChanged.Remove(this, &MaterialMarketView::UpdateTexts);
    _progress.reset();
    _subscribedToSaveData = false;
}

void MaterialMarketView::Attach() {
    if (_subscribedToSaveData)
        return;
    if (SaveManager* save = SaveManager::Instance(); save && save->PlayerData) {
        // Holding the record itself lets OnDisable unsubscribe from the same object, even if the
        // save manager has switched to another one by then.
        _progress = save->PlayerData;
        _progress->DataChanged.Add(this, &MaterialMarketView::UpdateTexts);
        _subscribedToSaveData = true;
        return;
    }
    if (!_waitForSaveData)
        _waitForSaveData = StartCoroutine(WaitForSaveData());
}

engine::Routine MaterialMarketView::WaitForSaveData() {
    while (!SavedProgress())
        co_await engine::NextFrame{};
    // Cleared before Attach, which could otherwise not start a new wait if it still found no
    // record.
    _waitForSaveData = {};
    Attach();
    UpdateTexts();
}

int32_t MaterialMarketView::CurrentRagdollIndex() {
    const PlayerProgressData* progress = SavedProgress();
    return progress ? std::max(0, progress->CurrentRagdollIndex()) : 0;
}

void MaterialMarketView::CountOwned(int32_t& owned, int32_t& total) const {
    const int32_t ragdoll = CurrentRagdollIndex();
    RagdollMaterialsStore& store = RagdollMaterialsStore::Instance();
    owned = 0;
    total = 0;
    if (_materialsHolder) {
        const auto& entries = _materialsHolder->GetAll();
        for (size_t slot = 0; slot < entries.size(); ++slot) {
            const RagdollMaterial* material = entries[slot].Get();
            if (!material)
                continue;
            ++total;
            // A negative id means the slot index stands in for it: a material in slot 3 with id -1
            // is looked up in the store as 3. Empty slots are skipped but still advance the slot
            // number.
            const int32_t id = material->Id() >= 0 ? material->Id() : static_cast<int32_t>(slot);
            owned += store.IsOwned(ragdoll, id) ? 1 : 0;
        }
    }
    // Reached without a holder or when its slots are all empty. Ids are then taken to run from 0,
    // so a fallback total of 12 checks ids 0 to 11.
    if (total == 0) {
        total = std::max(0, _fallbackTotalMaterials);
        owned = 0;
        for (int32_t id = 0; id < total; ++id)
            owned += store.IsOwned(ragdoll, id) ? 1 : 0;
    }
    owned = std::clamp(owned, 0, total);
}

int32_t MaterialMarketView::Price() const {
    const int32_t base = std::max(0, _fallbackUnlockPrice);
    if (!_config)
        return base;
    // The fallback price is also a floor: with a fallback of 50, a configured cost of 30 still
    // gives 50.
    const int32_t price = std::max(base, _config->GetSpinCost(CurrentRagdollIndex()));
    engine::Log(engine::Format("Price{0}", price));
    return price;
}

void MaterialMarketView::UpdateTexts() {
    int32_t owned = 0;
    int32_t total = 0;
    CountOwned(owned, total);
    if (_selectMaterialsAmount)
        _selectMaterialsAmount->SetText(engine::Format("{0}/{1}", owned, total));
    const int32_t price = Price();
    if (_unlockMaterialsPrice)
        _unlockMaterialsPrice->SetText(FormatPrice(price));
}

} // namespace Tumblewick
