/*
 * Draws the material cards from the catalogue, the save data and the ragdoll manager, and applies
 * the material of a clicked card. OnEnable subscribes to the cards' shared event and refreshes the
 * panel through OnPanelOpened. A click comes back through OnMaterialSelected, which moves the
 * mark, applies the material and then refreshes the info area. The manager holds the truth about
 * the current material; _selectedCard only remembers which card carries the mark.
 */
#include "game/UI/MaterialSelectPanel/MaterialSwitchPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/RagDoll/Materials/RagdollMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SaveManager.h"
#include "game/UI/MaterialSelectPanel/MaterialCard.h"

#include <string>

namespace Tumblewick {

void MaterialSwitchPanel::RegisterFields(engine::FieldRegistry<MaterialSwitchPanel>& r) {
    using P = MaterialSwitchPanel;
    r.Field("_cards", &P::_cards)
        .Field("_closeButton", &P::_closeButton)
        .Field("_materialsHolder", &P::_materialsHolder)
        .Field("_ragdollManager", &P::_ragdollManager)
        .Field("_currentIconImage", &P::_currentIconImage)
        .Field("_nameText", &P::_nameText)
        .Field("_tierText", &P::_tierText)
        .Field("_descriptionText", &P::_descriptionText);
}

const engine::MethodTable* MaterialSwitchPanel::Methods() const {
    // Built once on first use and shared by all panels, on top of the base component's table. The
    // strings are the names these methods are found under, so they must be kept in step with any
    // caller that uses them.
    static const engine::MethodTable table =
        engine::MethodTable::Of<MaterialSwitchPanel>(Component::Methods())
            .Add("OnPanelOpened", &MaterialSwitchPanel::OnPanelOpened)
            .Add("OnCloseButtonClicked", &MaterialSwitchPanel::OnCloseButtonClicked);
    return &table;
}

void MaterialSwitchPanel::OnEnable() {
    if (_closeButton)
        _closeButton->onClick().AddListener(this, &MaterialSwitchPanel::OnCloseButtonClicked);
    // The event is static and so outlives any one panel. OnDisable has to remove this listener, or
    // a closed panel would go on reacting to clicks.
    MaterialCard::OnMaterialSelected.Add(this, &MaterialSwitchPanel::OnMaterialSelected);
    OnPanelOpened();
}

void MaterialSwitchPanel::OnDisable() {
    if (_closeButton)
        _closeButton->onClick().RemoveListener(this, &MaterialSwitchPanel::OnCloseButtonClicked);
    MaterialCard::OnMaterialSelected.Remove(this, &MaterialSwitchPanel::OnMaterialSelected);
}

void MaterialSwitchPanel::OnPanelOpened() {
    const SaveManager* save = SaveManager::Instance();
    // Without a save or player data, ownership is shown for ragdoll 0.
    const int32_t ragdoll = save && save->PlayerData ? save->PlayerData->CurrentRagdollIndex() : 0;
    if (!_cards || !_materialsHolder)
        return;
    const RagdollMaterial* current = _ragdollManager ? _ragdollManager->GetCurrentMaterial() : nullptr;
    for (size_t i = 0; i < _cards->size(); ++i) {
        MaterialCard* card = (*_cards)[i].Get();
        if (!card)
            continue;
        const int32_t id = static_cast<int32_t>(i);
        const RagdollMaterial* material = _materialsHolder->GetById(id);
        // The id is set even when the catalogue has no such material, because OnMaterialSelected
        // finds cards by id and a stale one could match the wrong card.
        card->SetData(id, material ? material->Icon() : nullptr);
        // Has to leave before the comparison below: with no current material both pointers would
        // be null, and an empty card would be marked as selected.
        if (!material) {
            card->SetLockedState(true);
            card->SetSelectButtonState(false);
            card->SetSelectedState(false);
            continue;
        }
        const bool owned = RagdollMaterialsStore::Instance().IsOwned(ragdoll, id);
        const bool selected = material == current;
        card->SetLockedState(!owned);
        card->SetSelectButtonState(owned);
        card->SetSelectedState(selected);
        // Remembered so that the next selection can clear this mark without walking through the
        // cards.
        if (selected)
            _selectedCard = card;
    }
    UpdateInfo();
}

void MaterialSwitchPanel::OnMaterialSelected(int32_t materialId) {
    if (!_cards)
        return;
    MaterialCard* card = nullptr;
    // Searches by the id the card carries, not by its position, and skips unset slots. The first
    // match wins.
    for (const engine::Ref<MaterialCard>& slot : *_cards)
        if (slot && slot->Id() == materialId) {
            card = slot.Get();
            break;
        }
    // The event may name an id this panel has no card for, or a card whose button has been turned
    // off since; both are ignored.
    if (!card || !card->GetSelectButtonState())
        return;
    // The old mark is cleared before the new one is set, so that selecting the same card again
    // leaves it marked.
    if (MaterialCard* previous = _selectedCard.Get())
        previous->SetSelectedState(false);
    card->SetSelectedState(true);
    _selectedCard = card;
    // Has to come before UpdateInfo, which reads the current material back from the manager and
    // would otherwise show the previous one.
    if (_ragdollManager)
        _ragdollManager->ApplyMaterial(_materialsHolder ? _materialsHolder->GetById(materialId) : nullptr);
    UpdateInfo();
}

void MaterialSwitchPanel::UpdateInfo() {
    const RagdollMaterial* material = _ragdollManager ? _ragdollManager->GetCurrentMaterial() : nullptr;
    if (engine::Image* icon = _currentIconImage.Get()) {
        // A material without an icon hides the image, just as having no material does; the texts
        // are emptied when there is no material.
        const bool shown = material && material->Icon();
        icon->SetSprite(material ? material->Icon() : nullptr);
        icon->SetEnabled(shown);
    }
    if (_nameText)
        _nameText->SetText(material ? material->MaterialName() : std::string());
    if (_tierText)
        _tierText->SetText(material ? std::string(TierName(material->GetTier())) : std::string());
    if (_descriptionText)
        _descriptionText->SetText(material ? material->Description() : std::string());
}

void MaterialSwitchPanel::OnCloseButtonClicked() {
    // Nothing needs to be confirmed or undone here, as a selection is applied at the moment of the
    // click.
    gameObject().SetActive(false);
}

} // namespace Tumblewick
