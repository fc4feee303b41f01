#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>

namespace engine {
class Button;
class GameObject;
class Image;
class Texture2D;
} // namespace engine

namespace Tumblewick {

// One material on the material panel: its icon, a lock mask while the current ragdoll does not own it, a
// mark while it is the one in use, and a select button announcing the card's material id.
class MaterialCard : public engine::Component {
public:
    // The material id of a select click, from any card.
    static inline engine::Event<int32_t> OnMaterialSelected;

    [[nodiscard]] int32_t Id() const { return _materialId; }
    // The icon image is shown only when there is an icon.
    void SetData(int32_t materialId, std::shared_ptr<const engine::Texture2D> icon);
    void SetLockedState(bool isLocked);
    void SetSelectButtonState(bool canBeSelected);
    [[nodiscard]] bool GetSelectButtonState() const;
    void SetSelectedState(bool isSelected);
    void OnSelectButtonClicked();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(engine::FieldRegistry<MaterialCard>& r);

    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::GameObject> _lockedMask;
    engine::Ref<engine::GameObject> _selectedMask;
    engine::Ref<engine::Button> _selectButton;
    int32_t _materialId = 0;
};

} // namespace Tumblewick
