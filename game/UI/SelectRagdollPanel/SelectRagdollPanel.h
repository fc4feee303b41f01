#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Button;
class MethodTable;
} // namespace engine

namespace Tumblewick {

class PlayerProgressData;
class RagdollManager;
class SelectRagdollCardHandler;

// The ragdoll panel with SelectRagdollCardHandler cards: owned ragdolls are selectable, the lowest
// unowned one is buyable straight from the saved wallet and is selected and switched to at once. Follows
// ownership changes made anywhere while it is open. Closes by deactivating its own object.
class SelectRagdollPanel : public engine::Component {
public:
    void EnsureRagdollManager();
    void SubscribeToButtons();
    void UnsubscribeFromButtons();
    void UpdateAvailability();
    void SyncSelectionFromSave();
    void TrySubscribe();
    void TryUnsubscribe();
    void HandleRagdollSelected(SelectRagdollCardHandler* card);
    [[nodiscard]] bool IsRagdollSelectable(const SelectRagdollCardHandler* card) const;
    void UpdateSelectedCard(SelectRagdollCardHandler* card);
    void HandlePlayerLevelChanged();
    void HandleRagdollPurchaseRequested(SelectRagdollCardHandler* card);
    void CloseRagdollPanel();

    [[nodiscard]] SelectRagdollCardHandler* ActiveSelection() const { return _activeSelection.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<SelectRagdollPanel>& r);

    std::vector<engine::Ref<SelectRagdollCardHandler>> _ragdollButtons;
    // Unset: looked up in the loaded scene.
    engine::Ref<RagdollManager> _ragdollManager;
    engine::Ref<engine::Button> _closeButton;

private:
    // The lowest card index above the level, or -1 when no card lies above it.
    [[nodiscard]] int32_t NextPurchasableIndex(int32_t level) const;
    [[nodiscard]] static int32_t PlayerLevel();

    bool _isSubscribed = false;
    bool _buttonsSubscribed = false;
    std::shared_ptr<PlayerProgressData> _subscribedRecord;
    engine::Ref<SelectRagdollCardHandler> _activeSelection;
};

} // namespace Tumblewick
