#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Button;
class MethodTable;
} // namespace engine

namespace Tumblewick {

class RagdollCard;
class RagdollManager;

// The ragdoll panel with RagdollCard cards: owned ragdolls are selectable (the current one marked), the
// next one is buyable, the rest locked. Rebuilt each time it opens and after each purchase; a selection
// switches the live ragdoll. Closes by deactivating its own object. Writes its diagnostic lines always.
class RagdollSwitchPanel : public engine::Component {
public:
    void OnPanelOpened();
    void OnRagdollSelected(RagdollCard* card);
    void SelectCard(RagdollCard* card);
    [[nodiscard]] int32_t GetPlayerLevel() const;
    [[nodiscard]] int32_t GetCurrentRagdollIndex() const;
    void OnCloseButtonClicked();

    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<RagdollSwitchPanel>& r);

    std::optional<std::vector<engine::Ref<RagdollCard>>> _cards;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<RagdollManager> _ragdollManager;
    engine::Ref<RagdollCard> _selectedCard;
};

} // namespace Tumblewick
