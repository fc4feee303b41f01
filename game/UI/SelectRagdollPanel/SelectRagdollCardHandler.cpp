/*
 * Shows one ragdoll's name, cost and icon and reports clicks on its two buttons through the
 * Selected and PurchaseRequested events. The card decides nothing about ownership: its
 * availability and selection are set from outside through SetAvailability and SetSelected, and a
 * click changes no state here.
 */
#include "game/UI/SelectRagdollPanel/SelectRagdollCardHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tumblewick {

void SelectRagdollCardHandler::RegisterFields(engine::FieldRegistry<SelectRagdollCardHandler>& r) {
    using C = SelectRagdollCardHandler;
    r.Field("_ragdollInfo", &C::_ragdollInfo)
        .Field("_ragdollName", &C::_ragdollName)
        .Field("_ragdollCost", &C::_ragdollCost)
        .Field("_ragdollIcon", &C::_ragdollIcon)
        .Field("_selectButton", &C::_selectButton)
        .Field("_buyButton", &C::_buyButton)
        .Field("_lockMask", &C::_lockMask)
        .Field("_activeFrame", &C::_activeFrame);
}

void SelectRagdollCardHandler::Awake() {
    ApplyInfo();
    if (_selectButton)
        _selectButton->onClick().AddListener(this, &SelectRagdollCardHandler::HandleSelectClicked);
    if (_buyButton)
        _buyButton->onClick().AddListener(this, &SelectRagdollCardHandler::HandleBuyClicked);
    UpdateSelectedVisual();
}

// Mirrors Awake, so the listeners stay in place while the card is merely disabled and enabled
// again.
void SelectRagdollCardHandler::OnDestroy() {
    if (_selectButton)
        _selectButton->onClick().RemoveListener(this, &SelectRagdollCardHandler::HandleSelectClicked);
    if (_buyButton)
        _buyButton->onClick().RemoveListener(this, &SelectRagdollCardHandler::HandleBuyClicked);
}

void SelectRagdollCardHandler::ApplyInfo() {
    const RagdollActorInfo* info = _ragdollInfo.Get();
    // Without an info the cost is blanked, while the name and icon keep what they already show.
    if (_ragdollCost)
        _ragdollCost->SetText(info ? std::to_string(info->Cost) : std::string());
    if (!info)
        return;
    if (_ragdollName)
        _ragdollName->SetText(info->DisplayName);
    if (_ragdollIcon)
        _ragdollIcon->SetSprite(info->Sprite);
}

void SelectRagdollCardHandler::UpdateSelectedVisual() {
    if (_activeFrame)
        _activeFrame->SetActive(_isSelected);
}

// Unlocked enables selecting, purchasable shows the buy button, and neither shows the lock mask.
// For example, (false, true) gives a visible buy button, no mask and a select button that is off.
void SelectRagdollCardHandler::SetAvailability(bool isUnlocked, bool canPurchase) {
    if (_selectButton)
        _selectButton->SetInteractable(isUnlocked);
    if (_buyButton) {
        _buyButton->gameObject().SetActive(canPurchase);
        _buyButton->SetInteractable(canPurchase);
    }
    if (_lockMask)
        _lockMask->SetActive(!isUnlocked && !canPurchase);
    // A card that is no longer unlocked can't stay selected, so its frame goes off as well.
    if (!isUnlocked && _isSelected)
        SetSelected(false);
}

void SelectRagdollCardHandler::SetSelected(bool selected) {
    _isSelected = selected;
    UpdateSelectedVisual();
}

void SelectRagdollCardHandler::HandleSelectClicked() {
    // Also covers calls that don't come from the button itself; a card with no button set passes.
    if (_selectButton && !_selectButton->interactable())
        return;
    Selected.Raise(this);
}

void SelectRagdollCardHandler::HandleBuyClicked() {
    if (_buyButton && !_buyButton->interactable())
        return;
    // Just a request: the listeners have to carry out the purchase and then update the card.
    PurchaseRequested.Raise(this);
}

} // namespace Tumblewick
