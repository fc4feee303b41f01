/*
 * Shows the state that the panel pushes into the card and announces accepted clicks with the
 * card's material id. The card does not look up ownership: the select button's enabled flag is the
 * one gate, written by SetSelectButtonState and read back through GetSelectButtonState by the card
 * and the panel alike. Clicks are listened to between OnEnable and OnDisable.
 */
#include "game/UI/MaterialSelectPanel/MaterialCard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Tumblewick {

void MaterialCard::RegisterFields(engine::FieldRegistry<MaterialCard>& r) {
    r.Field("_iconImage", &MaterialCard::_iconImage)
        .Field("_lockedMask", &MaterialCard::_lockedMask)
        .Field("_selectedMask", &MaterialCard::_selectedMask)
        .Field("_selectButton", &MaterialCard::_selectButton)
        .Field("_materialId", &MaterialCard::_materialId);
}

void MaterialCard::OnEnable() {
    if (_selectButton)
        _selectButton->onClick().AddListener(this, &MaterialCard::OnSelectButtonClicked);
}

void MaterialCard::OnDisable() {
    if (_selectButton)
        _selectButton->onClick().RemoveListener(this, &MaterialCard::OnSelectButtonClicked);
}

void MaterialCard::SetData(int32_t materialId, std::shared_ptr<const engine::Texture2D> icon) {
    _materialId = materialId;
    if (engine::Image* image = _iconImage.Get()) {
        // Tested before the move, which leaves icon empty.
        const bool shown = icon != nullptr;
        image->SetSprite(std::move(icon));
        image->SetEnabled(shown);
    }
}

void MaterialCard::SetLockedState(bool isLocked) {
    if (_lockedMask)
        _lockedMask->SetActive(isLocked);
}

void MaterialCard::SetSelectButtonState(bool canBeSelected) {
    if (engine::Button* button = _selectButton.Get()) {
        button->SetEnabled(canBeSelected);
        button->SetInteractable(canBeSelected);
    }
}

bool MaterialCard::GetSelectButtonState() const {
    return _selectButton && _selectButton->enabled();
}

void MaterialCard::SetSelectedState(bool isSelected) {
    if (_selectedMask)
        _selectedMask->SetActive(isSelected);
}

void MaterialCard::OnSelectButtonClicked() {
    // The handler is public and can be called without a click, so the gate is checked here too. A
    // card without a button raises nothing.
    if (GetSelectButtonState())
        OnMaterialSelected.Raise(_materialId);
}

} // namespace Tumblewick
