#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Button;
class Image;
class MethodTable;
class Text;
} // namespace engine

namespace Tumblewick {

class MaterialCard;
class RagdollManager;
class RagdollMaterialsHolder;

// The material panel: one card per catalogue id (card i stands for id i), selectable where the current
// ragdoll owns the material, the one in use marked, and an info area for the current material. A
// selection is applied at once through the roster. Ownership is read afresh at every opening.
class MaterialSwitchPanel : public engine::Component {
public:
    void OnPanelOpened();
    void OnCloseButtonClicked();

    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<MaterialSwitchPanel>& r);

    std::optional<std::vector<engine::Ref<MaterialCard>>> _cards;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<RagdollMaterialsHolder> _materialsHolder;
    engine::Ref<RagdollManager> _ragdollManager;
    engine::Ref<engine::Image> _currentIconImage;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Text> _tierText;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<MaterialCard> _selectedCard;

private:
    void OnMaterialSelected(int32_t materialId);
    void UpdateInfo();
};

} // namespace Tumblewick
