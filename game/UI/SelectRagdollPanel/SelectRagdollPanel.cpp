/*
 * Ownership here is one number, the player level: a card counts as owned when its index is at or
 * below it, so buying means raising the level. Enabling the panel finds the manager, hooks the
 * cards and the saved record, and paints every card from the save; disabling undoes the hooks.
 * Card clicks come in through events, change the manager or the record, and the cards are then
 * updated to match. The two subscription flags keep the hooks paired, so repeated calls neither
 * double nor miss a handler.
 */
#include "game/UI/SelectRagdollPanel/SelectRagdollPanel.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/SavedRecords.h"
#include "game/UI/SelectRagdollPanel/SelectRagdollCardHandler.h"

namespace Tumblewick {
void SelectRagdollPanel::RegisterFields(engine::FieldRegistry<SelectRagdollPanel>& r) {
    r.Field("_ragdollButtons", &SelectRagdollPanel::_ragdollButtons)
        .Field("_ragdollManager", &SelectRagdollPanel::_ragdollManager)
        .Field("_closeButton", &SelectRagdollPanel::_closeButton);
}

// The table is static, so it is built on the first call, on top of the base component's methods,
// and the returned pointer stays valid afterwards.
const engine::MethodTable* SelectRagdollPanel::Methods() const {
    static const engine::MethodTable table = engine::MethodTable::Of<SelectRagdollPanel>(Component::Methods())
                                                 .Add("CloseRagdollPanel", &SelectRagdollPanel::CloseRagdollPanel);
    return &table;
}

void SelectRagdollPanel::OnEnable() {
    EnsureRagdollManager();
    SubscribeToButtons();
    UpdateAvailability();
    SyncSelectionFromSave();
    TrySubscribe();
    if (_closeButton)
        _closeButton->onClick().AddListener(this, &SelectRagdollPanel::CloseRagdollPanel);
    else
        engine::LogError(engine::Format("[SelectRagdollPanel] '{0}': _closeButton is not set; the panel cannot be closed.",
                                        gameObject().Name()));
}

void SelectRagdollPanel::OnDisable() {
    UnsubscribeFromButtons();
    TryUnsubscribe();
    if (_closeButton)
        _closeButton->onClick().RemoveListener(this, &SelectRagdollPanel::CloseRagdollPanel);
}

// A manager set in scene data is kept; the scene search runs only while the reference is empty, so
// calling this repeatedly is cheap once one is found.
void SelectRagdollPanel::EnsureRagdollManager() {
    if (!_ragdollManager)
        _ragdollManager = engine::FindObjectOfType<RagdollManager>();
}

// The flag makes a second call a no-op; without it a card would hold two handlers and one click
// would be handled twice.
void SelectRagdollPanel::SubscribeToButtons() {
    if (_buttonsSubscribed)
        return;
    for (const engine::Ref<SelectRagdollCardHandler>& card : _ragdollButtons)
        if (card) {
            card->Selected.Add(this, &SelectRagdollPanel::HandleRagdollSelected);
            card->PurchaseRequested.Add(this, &SelectRagdollPanel::HandleRagdollPurchaseRequested);
        }
    _buttonsSubscribed = true;
}

void SelectRagdollPanel::UnsubscribeFromButtons() {
    if (!_buttonsSubscribed)
        return;
    for (const engine::Ref<SelectRagdollCardHandler>& card : _ragdollButtons)
        if (card) {
            card->Selected.Remove(this, &SelectRagdollPanel::HandleRagdollSelected);
            card->PurchaseRequested.Remove(this, &SelectRagdollPanel::HandleRagdollPurchaseRequested);
        }
    _buttonsSubscribed = false;
}

// With no save manager or no player record the flag stays false, so the next enable tries again.
void SelectRagdollPanel::TrySubscribe() {
    if (_isSubscribed)
        return;
    SaveManager* save = SaveManager::Instance();
    if (!save || !save->PlayerData)
        return;
    // The shared pointer keeps this very record alive until TryUnsubscribe, so the handler is
    // removed from the object it was added to even if the save manager holds another record by
    // then.
    _subscribedRecord = save->PlayerData;
    _subscribedRecord->PlayerLevelChanged.Add(this, &SelectRagdollPanel::HandlePlayerLevelChanged);
    _isSubscribed = true;
}

void SelectRagdollPanel::TryUnsubscribe() {
    if (!_isSubscribed)
        return;
    if (_subscribedRecord)
        _subscribedRecord->PlayerLevelChanged.Remove(this, &SelectRagdollPanel::HandlePlayerLevelChanged);
    _subscribedRecord.reset();
    _isSubscribed = false;
}

// Without a record the level is 0, which leaves the card with index 0 owned.
int32_t SelectRagdollPanel::PlayerLevel() {
    const PlayerProgressData* progress = SavedProgress();
    return progress ? progress->PlayerLevel() : 0;
}

// The list may be in any order and may have gaps. With level 2 and card indices 0, 4, 3 the scan
// takes 4 first, then replaces it with 3. Empty slots and cards without an info are skipped, since
// the latter would report -1.
int32_t SelectRagdollPanel::NextPurchasableIndex(int32_t level) const {
    int32_t next = -1;
    for (const engine::Ref<SelectRagdollCardHandler>& card : _ragdollButtons) {
        if (!card || !card->Info())
            continue;
        const int32_t index = card->RagdollIndex();
        if (index > level && (next < 0 || index < next))
            next = index;
    }
    return next;
}

// With level 2 and cards 0 to 5, cards 0 to 2 are unlocked, 3 can be bought, and 4 and 5 are
// neither. Price plays no part here: an unaffordable next card is still marked buyable, and the
// wallet is checked when the purchase is requested.
void SelectRagdollPanel::UpdateAvailability() {
    const int32_t level = PlayerLevel();
    const int32_t next = NextPurchasableIndex(level);
    for (const engine::Ref<SelectRagdollCardHandler>& slot : _ragdollButtons) {
        SelectRagdollCardHandler* card = slot.Get();
        if (!card)
            continue;
        if (!card->Info()) {
            card->SetAvailability(false, false);
            continue;
        }
        const int32_t index = card->RagdollIndex();
        card->SetAvailability(index <= level, next >= 0 && index == next);
    }
}

// Every card gets its flag set, not just the one that changed, so a stale frame is cleared as
// well. When nothing matches, the active selection becomes null.
void SelectRagdollPanel::SyncSelectionFromSave() {
    const PlayerProgressData* progress = SavedProgress();
    const int32_t current = progress ? progress->CurrentRagdollIndex() : -1;
    SelectRagdollCardHandler* selection = nullptr;
    for (const engine::Ref<SelectRagdollCardHandler>& slot : _ragdollButtons) {
        SelectRagdollCardHandler* card = slot.Get();
        if (!card)
            continue;
        // The check on current matters because -1 stands for no record and could otherwise match a
        // card whose info carries the index -1.
        const bool selected = current >= 0 && card->Info() && card->RagdollIndex() == current;
        card->SetSelected(selected);
        if (selected)
            selection = card;
    }
    UpdateSelectedCard(selection);
}

// The old card is switched off before the new one is stored, so at most one card is tracked as
// active. Null is allowed and only clears the selection.
void SelectRagdollPanel::UpdateSelectedCard(SelectRagdollCardHandler* card) {
    if (card == _activeSelection.Get())
        return;
    if (SelectRagdollCardHandler* old = _activeSelection.Get())
        old->SetSelected(false);
    _activeSelection = card;
    if (card)
        card->SetSelected(true);
}

bool SelectRagdollPanel::IsRagdollSelectable(const SelectRagdollCardHandler* card) const {
    if (!card || !card->Info() || card->RagdollIndex() < 0)
        return false;
    // Without a record only index 0 can be picked, in line with the level of 0 that PlayerLevel
    // reports in that case.
    if (!SavedProgress())
        return card->RagdollIndex() == 0;
    return card->RagdollIndex() <= PlayerLevel();
}

// The click is checked again here instead of relying on the state of the card's button. The
// manager does the switch when there is one; otherwise the index is written straight to the
// record, so the choice is still kept there.
void SelectRagdollPanel::HandleRagdollSelected(SelectRagdollCardHandler* card) {
    if (!IsRagdollSelectable(card))
        return;
    EnsureRagdollManager();
    if (_ragdollManager)
        _ragdollManager->SwitchTo(card->RagdollIndex());
    else if (PlayerProgressData* progress = SavedProgress())
        progress->SetCurrentRagdollIndex(card->RagdollIndex());
    UpdateSelectedCard(card);
}

void SelectRagdollPanel::HandlePlayerLevelChanged() {
    UpdateAvailability();
    SyncSelectionFromSave();
}

// Serves both cases: an unowned card is paid for and then selected, while an owned one is just
// selected at no cost.
void SelectRagdollPanel::HandleRagdollPurchaseRequested(SelectRagdollCardHandler* card) {
    PlayerProgressData* progress = SavedProgress();
    if (!card || !card->Info() || !progress || card->RagdollIndex() < 0)
        return;
    const int32_t index = card->RagdollIndex();
    if (index > progress->PlayerLevel()) {
        // Both conditions are read from the record at click time, so a card that is no longer next
        // in line, or costs more than the wallet holds, is refused. A wallet equal to the price is
        // enough.
        if (index != NextPurchasableIndex(progress->PlayerLevel()) || progress->Wallet() < card->Info()->Cost) {
            // Nothing is spent; the buttons show the state as it is now.
            UpdateAvailability();
            SyncSelectionFromSave();
            return;
        }
        // With level 2, wallet 500 and a card of index 3 costing 300, the record ends with wallet
        // 200, level 3 and current index 3. If the indices have a gap, the level jumps over it to
        // the bought index.
        progress->SetWallet(progress->Wallet() - card->Info()->Cost);
        progress->SetPlayerLevel(index);
        progress->SetCurrentRagdollIndex(index);
        if (_ragdollManager)
            _ragdollManager->SwitchTo(index);
        UpdateAvailability();
    } else {
        progress->SetCurrentRagdollIndex(index);
        if (_ragdollManager)
            _ragdollManager->SwitchTo(index);
    }
    // Runs after the current index has been written, because the selection is derived from that
    // value.
    SyncSelectionFromSave();
}

void SelectRagdollPanel::CloseRagdollPanel() {
    gameObject().SetActive(false);
}

} // namespace Tumblewick
