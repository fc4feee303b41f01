/*
 * Runs one ragdoll card: the panel sets its locked, selected and buyable states, and the card
 * handles its own two buttons. Selecting only raises OnRagdollSelected with the card and leaves
 * the change to the listeners. Buying is done here: it checks the level, spends the cost, raises
 * the player level in the save data and has the panel redraw. A ragdoll's index serves both as the
 * card's id and as the level reached by buying it. Much of the rest is logging that helps to find
 * out why a select button does not respond.
 */
#include "game/UI/RagdollSelectPanel/RagdollCard.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Economy/EconomyManager.h"
#include "game/Save/SaveManager.h"
#include "game/UI/RagdollSelectPanel/RagdollSwitchPanel.h"

#include <string>

namespace Tumblewick {
namespace {

// Looks for the image on the button's own object only. A button whose graphic sits on a child is
// reported as false.
bool RaycastTarget(const engine::Button& button) {
    const engine::Graphic* graphic = button.gameObject().GetComponent<engine::Image>();
    return graphic && graphic->raycastTarget();
}

} // namespace

void RagdollCard::RegisterFields(engine::FieldRegistry<RagdollCard>& r) {
    using C = RagdollCard;
    r.Field("_ragdollInfo", &C::_ragdollInfo)
        .Field("_lockedMask", &C::_lockedMask)
        .Field("_buyMask", &C::_buyMask)
        .Field("_selectedMask", &C::_selectedMask)
        .Field("_selectButton", &C::_selectButton)
        .Field("_buyButton", &C::_buyButton)
        .Field("_costText", &C::_costText);
}

const engine::MethodTable* RagdollCard::Methods() const {
    // Built once and shared by all cards. Besides the click handlers it offers the three
    // diagnostic methods by name, so they can be called without a reference to them in code.
    static const engine::MethodTable table = engine::MethodTable::Of<RagdollCard>(Component::Methods())
                                                 .Add("OnSelectButtonClicked", &RagdollCard::OnSelectButtonClicked)
                                                 .Add("OnBuyButtonClicked", &RagdollCard::OnBuyButtonClicked)
                                                 .Add("TestSelect", &RagdollCard::TestSelect)
                                                 .Add("CheckSelectButtonState", &RagdollCard::CheckSelectButtonState)
                                                 .Add("ForceEnableSelectButton", &RagdollCard::ForceEnableSelectButton);
    return &table;
}

// Hands the mask to the caller, or logs an error and returns null so that the caller skips its
// change. The error repeats at every call while the field is unset.
engine::GameObject* RagdollCard::RequiredMask(const engine::Ref<engine::GameObject>& mask, const char* field) const {
    if (engine::GameObject* go = mask.Get())
        return go;
    ReportMissing(field);
    return nullptr;
}

void RagdollCard::ReportMissing(const char* field) const {
    const RagdollSwitchPanel* panel = GetComponentInParent<RagdollSwitchPanel>(true);
    engine::LogError(engine::Format("[RagdollCard] '{0}' of panel '{1}': {2} is not set.", gameObject().Name(),
                                    panel ? panel->gameObject().Name() : std::string("<none>"), field));
}

void RagdollCard::OnEnable() {
    engine::Log(engine::Format("[RagdollCard] OnEnable: BuyButton: {0}, SelectButton: {1}, RagdollInfo: {2}",
                               static_cast<bool>(_buyButton), static_cast<bool>(_selectButton),
                               static_cast<bool>(_ragdollInfo)));
    if (!_buyButton)
        engine::LogWarning("[RagdollCard] Buy button is null!");
    if (!_selectButton)
        engine::LogWarning("[RagdollCard] Select button is null!");
    if (!_ragdollInfo)
        engine::LogWarning("[RagdollCard] RagdollInfo is null!");
    engine::Log(engine::Format("[RagdollCard] BuyButton enabled: {0}, SelectButton enabled: {1}",
                               _buyButton && _buyButton->enabled(), _selectButton && _selectButton->enabled()));
    // Listeners are added even when _ragdollInfo is missing, since both click handlers check it
    // themselves before doing anything.
    if (_buyButton) {
        _buyButton->onClick().AddListener(this, &RagdollCard::OnBuyButtonClicked);
        engine::Log("[RagdollCard] Buy button listener added");
    }
    if (_selectButton) {
        _selectButton->onClick().AddListener(this, &RagdollCard::OnSelectButtonClicked);
        engine::Log("[RagdollCard] Select button listener added");
    }
}

void RagdollCard::Start() {
    engine::Log(engine::Format("[RagdollCard] Start: select button state of card {0}", GetId()));
    LogSelectButtonState("  - SelectButton");
    if (_selectButton) {
        // Exactly one select listener, whatever was added before the first frame.
        _selectButton->onClick().RemoveListener(this, &RagdollCard::OnSelectButtonClicked);
        _selectButton->onClick().AddListener(this, &RagdollCard::OnSelectButtonClicked);
    }
    engine::Log("[RagdollCard] Start: select listener re-added");
}

void RagdollCard::OnDisable() {
    if (_buyButton)
        _buyButton->onClick().RemoveListener(this, &RagdollCard::OnBuyButtonClicked);
    if (_selectButton)
        _selectButton->onClick().RemoveListener(this, &RagdollCard::OnSelectButtonClicked);
}

// Logs the separate conditions that can each keep a click from arriving: a missing or disabled
// button, an inactive object, a button that is not interactable, or an image that takes no
// raycasts. Start and CheckSelectButtonState share it with different prefixes.
void RagdollCard::LogSelectButtonState(const char* prefix) const {
    engine::Log(engine::Format("{0} exists: {1}", prefix, static_cast<bool>(_selectButton)));
    if (const engine::Button* button = _selectButton.Get()) {
        engine::Log(engine::Format("{0} enabled: {1}", prefix, button->enabled()));
        engine::Log(engine::Format("{0} active: {1}", prefix, button->gameObject().activeInHierarchy()));
        engine::Log(engine::Format("{0} interactable: {1}", prefix, button->interactable()));
        engine::Log(engine::Format("{0} raycast target: {1}", prefix, RaycastTarget(*button)));
    }
}

void RagdollCard::SetLockedState(bool locked) {
    if (engine::GameObject* mask = RequiredMask(_lockedMask, "_lockedMask"))
        mask->SetActive(locked);
}

void RagdollCard::SetSelectedState(bool selected) {
    if (engine::GameObject* mask = RequiredMask(_selectedMask, "_selectedMask"))
        mask->SetActive(selected);
}

void RagdollCard::SetSelectButtonState(bool enabled) {
    engine::Log(engine::Format("[RagdollCard] SetSelectButtonState called with: {0}. Button exists: {1}", enabled,
                               static_cast<bool>(_selectButton)));
    // A missing select button is only a warning here, while a missing mask or buy button is logged
    // as an error with the panel's name.
    if (!_selectButton) {
        engine::LogWarning("[RagdollCard] Cannot set select button state - button is null!");
        return;
    }
    // Changes the enabled flag alone, which is the one OnSelectButtonClicked tests; interactable
    // keeps its value.
    _selectButton->SetEnabled(enabled);
    engine::Log(engine::Format("[RagdollCard] Select button enabled set to: {0}", enabled));
}

bool RagdollCard::GetSelectButtonState() const {
    return _selectButton && _selectButton->enabled();
}

void RagdollCard::SetBuyState(bool buyable) {
    // The mask is handled before the button is checked, so it still follows the state on a card
    // that has no buy button.
    if (engine::GameObject* mask = RequiredMask(_buyMask, "_buyMask"))
        mask->SetActive(buyable);
    if (!_buyButton) {
        ReportMissing("_buyButton");
        return;
    }
    _buyButton->SetEnabled(buyable);
    // Has to follow SetEnabled, because the cost text takes its visibility from the buy button's
    // enabled flag.
    UpdateCostDisplay();
}

void RagdollCard::UpdateCostDisplay() {
    if (!_costText || !_ragdollInfo)
        return;
    _costText->SetText(std::to_string(_ragdollInfo->Cost));
    // The price is shown only while the ragdoll can be bought. The text is written either way, so
    // it is already right when it appears.
    _costText->gameObject().SetActive(_buyButton && _buyButton->enabled());
}

int32_t RagdollCard::GetId() const {
    // -1 stands for a card without info, keeping it apart from the ragdoll with index 0.
    return _ragdollInfo ? _ragdollInfo->Index : -1;
}

int32_t RagdollCard::GetCost() const {
    return _ragdollInfo ? _ragdollInfo->Cost : 0;
}

void RagdollCard::OnSelectButtonClicked() {
    engine::Log(engine::Format("[RagdollCard] OnSelectButtonClicked called. RagdollInfo: {0}, SelectButton enabled: {1}",
                               static_cast<bool>(_ragdollInfo), GetSelectButtonState()));
    if (_selectButton)
        engine::Log(engine::Format("[RagdollCard] SelectButton active: {0}, interactable: {1}",
                                   _selectButton->gameObject().activeInHierarchy(), _selectButton->interactable()));
    if (!_ragdollInfo) {
        engine::LogWarning("[RagdollCard] RagdollInfo is null!");
        return;
    }
    // Only a button that exists and is disabled stops the selection. A card without a button still
    // passes, unlike in GetSelectButtonState, which returns false for it.
    if (_selectButton && !_selectButton->enabled()) {
        engine::LogWarning("[RagdollCard] Select button is disabled - card not available for selection!");
        return;
    }
    engine::Log(engine::Format("[RagdollCard] Invoking OnRagdollSelected event for ragdoll ID: {0}", GetId()));
    // Passes the card itself, so listeners can read its id and state and need no lookup.
    OnRagdollSelected.Raise(this);
}

void RagdollCard::OnBuyButtonClicked() {
    if (!_ragdollInfo)
        return;
    EconomyManager* economy = EconomyManager::Instance();
    SaveManager* save = SaveManager::Instance();
    // All three are needed before any money moves: without player data the purchase could be paid
    // for but not recorded.
    if (!economy || !save || !save->PlayerData)
        return;
    // Ragdolls are bought strictly in order: at level 2 only the card with id 3 passes. This also
    // stops a second click on the same card, because the level is 3 by then and 3 is not 3 + 1, so
    // the cost is not spent twice.
    if (GetId() != save->PlayerData->PlayerLevel() + 1) {
        // A stale card (bought elsewhere since it was drawn): show the truth instead of spending.
        UpdatePlayer();
        return;
    }
    // A refused payment ends here with the level unchanged. The level is raised only after the
    // money has been taken.
    if (!economy->TrySpend(GetCost()))
        return;
    save->PlayerData->SetPlayerLevel(GetId());
    // The purchase changes more than this card, since the next ragdoll in order now becomes the
    // one to buy, so the whole panel is refreshed.
    UpdatePlayer();
}

void RagdollCard::UpdatePlayer() {
    // Looks the panel up in the scene at each call; without one the saved purchase stands and
    // nothing is redrawn.
    if (RagdollSwitchPanel* panel = engine::FindObjectOfType<RagdollSwitchPanel>())
        panel->OnPanelOpened();
}

void RagdollCard::TestSelect() {
    engine::Log("[RagdollCard] TestSelect called from inspector");
    // Takes the same path as a real click, so missing info or a disabled button refuses it here as
    // well.
    OnSelectButtonClicked();
}

void RagdollCard::CheckSelectButtonState() {
    engine::Log("[RagdollCard] Select Button State Check:");
    LogSelectButtonState("  - Button");
    engine::Log(engine::Format("  - RagdollInfo exists: {0}", static_cast<bool>(_ragdollInfo)));
    // Read only when the info exists; GetId would print -1 in its place.
    if (_ragdollInfo)
        engine::Log(engine::Format("  - RagdollInfo ID: {0}", _ragdollInfo->Index));
}

void RagdollCard::ForceEnableSelectButton() {
    engine::Button* button = _selectButton.Get();
    if (!button)
        return;
    // Opens the three switches that can block a click, without touching ownership or the lock
    // mask. A later SetSelectButtonState(false) disables the button again but leaves it
    // interactable and its object active.
    button->SetEnabled(true);
    button->SetInteractable(true);
    button->gameObject().SetActive(true);
    engine::Log("[RagdollCard] Select button force enabled for testing");
}

} // namespace Tumblewick
