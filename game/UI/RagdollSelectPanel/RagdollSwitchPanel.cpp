/*
 * Sorts the cards into owned, next to buy and locked by comparing each card's id with the saved
 * PlayerLevel, and turns a card click into a saved choice and a live ragdoll switch. Enabling the
 * panel subscribes to the event the cards share and then rebuilds them; disabling drops the
 * subscriptions. A click arrives in OnRagdollSelected, which lets SelectCard move the mark and
 * write the save data, then calls the manager. _selectedCard links the two paths: the rebuild and
 * SelectCard both set it, so the next selection knows which mark to clear.
 */
#include "game/UI/RagdollSelectPanel/RagdollSwitchPanel.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/ui/Button.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/SaveManager.h"
#include "game/UI/RagdollSelectPanel/RagdollCard.h"

#include <string>

namespace Tumblewick {

void RagdollSwitchPanel::RegisterFields(engine::FieldRegistry<RagdollSwitchPanel>& r) {
    r.Field("_cards", &RagdollSwitchPanel::_cards)
        .Field("_closeButton", &RagdollSwitchPanel::_closeButton)
        .Field("_ragdollManager", &RagdollSwitchPanel::_ragdollManager);
}

const engine::MethodTable* RagdollSwitchPanel::Methods() const {
    // Built on the first call and shared by all instances; it starts from the base class's table,
    // so the entries added here extend that one.
    static const engine::MethodTable table =
        engine::MethodTable::Of<RagdollSwitchPanel>(Component::Methods())
            .Add("OnPanelOpened", &RagdollSwitchPanel::OnPanelOpened)
            .Add("OnCloseButtonClicked", &RagdollSwitchPanel::OnCloseButtonClicked);
    return &table;
}

void RagdollSwitchPanel::OnEnable() {
    engine::Log(engine::Format("[RagdollSwitchPanel] OnEnable: '{0}'", gameObject().Name()));
    if (_closeButton) {
        _closeButton->onClick().AddListener(this, &RagdollSwitchPanel::OnCloseButtonClicked);
        engine::Log("[RagdollSwitchPanel] Close button listener added");
    }
    // The event is static and outlives this panel, so OnDisable has to remove the same object and
    // method pair.
    RagdollCard::OnRagdollSelected.Add(this, &RagdollSwitchPanel::OnRagdollSelected);
    engine::Log("[RagdollSwitchPanel] Subscribed to OnRagdollSelected event");
    OnPanelOpened();
}

void RagdollSwitchPanel::OnDisable() {
    if (_closeButton)
        _closeButton->onClick().RemoveListener(this, &RagdollSwitchPanel::OnCloseButtonClicked);
    RagdollCard::OnRagdollSelected.Remove(this, &RagdollSwitchPanel::OnRagdollSelected);
}

// Reads as 0 without a save manager or player data; the rebuild then treats card 0 as owned and
// card 1 as the next to buy.
int32_t RagdollSwitchPanel::GetPlayerLevel() const {
    const SaveManager* save = SaveManager::Instance();
    return save && save->PlayerData ? save->PlayerData->PlayerLevel() : 0;
}

int32_t RagdollSwitchPanel::GetCurrentRagdollIndex() const {
    const SaveManager* save = SaveManager::Instance();
    return save && save->PlayerData ? save->PlayerData->CurrentRagdollIndex() : 0;
}

void RagdollSwitchPanel::OnPanelOpened() {
    const int32_t level = GetPlayerLevel();
    const int32_t current = GetCurrentRagdollIndex();
    engine::Log(engine::Format(
        "[RagdollSwitchPanel] OnPanelOpened called. PlayerLevel: {0}, CurrentRagdollIndex: {1}, Cards count: {2}",
        level, current, _cards ? _cards->size() : 0));
    // An unset list is an error, while a set but empty one passes through the loop without doing
    // anything.
    if (!_cards) {
        engine::LogError("[RagdollSwitchPanel] Cards array is null!");
        return;
    }
    for (const engine::Ref<RagdollCard>& slot : *_cards) {
        RagdollCard* card = slot.Get();
        if (!card) {
            engine::LogWarning("[RagdollSwitchPanel] Found null card in array!");
            continue;
        }
        const int32_t id = card->GetId();
        engine::Log(engine::Format("[RagdollSwitchPanel] Processing card ID: {0}", id));
        // With level 2 and current 1, cards 0 to 2 can be selected and 1 is marked, card 3 can be
        // bought, and 4 upwards are locked. Each branch writes all four states, so a rebuild
        // doesn't depend on what the card showed before.
        if (id <= level) {
            const bool selected = id == current;
            card->SetLockedState(false);
            card->SetBuyState(false);
            card->SetSelectButtonState(true);
            card->SetSelectedState(selected);
            if (selected)
                _selectedCard = card;
            engine::Log(
                engine::Format("[RagdollSwitchPanel] Card {0} - Available for selection, Selected: {1}", id, selected));
        } else if (id == level + 1) {
            card->SetLockedState(false);
            card->SetBuyState(true);
            card->SetSelectButtonState(false);
            card->SetSelectedState(false);
            engine::Log(engine::Format("[RagdollSwitchPanel] Card {0} - Available for purchase", id));
        } else {
            card->SetLockedState(true);
            card->SetBuyState(false);
            card->SetSelectButtonState(false);
            card->SetSelectedState(false);
            engine::Log(engine::Format("[RagdollSwitchPanel] Card {0} - Locked", id));
        }
    }
}

void RagdollSwitchPanel::OnRagdollSelected(RagdollCard* card) {
    engine::Log(engine::Format("[RagdollSwitchPanel] OnRagdollSelected called with card ID: {0}",
                               card ? std::to_string(card->GetId()) : std::string()));
    SelectCard(card);
    if (!card)
        return;
    // SelectCard has already run here, so a missing manager skips just the live switch.
    if (!_ragdollManager) {
        engine::LogError("[RagdollSwitchPanel] RagdollManager is null!");
        return;
    }
    engine::Log(engine::Format("[RagdollSwitchPanel] Calling RagdollManager.SwitchTo({0})", card->GetId()));
    _ragdollManager->SwitchTo(card->GetId());
}

void RagdollSwitchPanel::SelectCard(RagdollCard* card) {
    // A card that has a select button is refused while that button is off; a card without one is
    // accepted.
    if (!card || (card->_selectButton && !card->GetSelectButtonState()))
        return;
    // The old mark is cleared before the new one is set, so choosing the already selected card
    // again leaves it marked.
    if (RagdollCard* previous = _selectedCard.Get())
        previous->SetSelectedState(false);
    card->SetSelectedState(true);
    _selectedCard = card;
    if (SaveManager* save = SaveManager::Instance(); save && save->PlayerData)
        save->PlayerData->SetCurrentRagdollIndex(card->GetId());
}

void RagdollSwitchPanel::OnCloseButtonClicked() {
    gameObject().SetActive(false);
}

} // namespace Tumblewick
