#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/RagDoll/RagdollActorInfo.h"

#include <cstdint>

namespace engine {
class Button;
class GameObject;
class MethodTable;
class Text;
} // namespace engine

namespace Tumblewick {

// One ragdoll on the switch panel: locked, buyable (the next one after the highest owned) or selectable.
// Buying spends through the economy and makes the ragdoll owned without selecting it; selecting is
// announced to every enabled switch panel. Writes its diagnostic lines always.
class RagdollCard : public engine::Component {
public:
    // Every card's select clicks; every enabled switch panel listens.
    static inline engine::Event<RagdollCard*> OnRagdollSelected;

    void SetLockedState(bool locked);
    void SetSelectedState(bool selected);
    void SetSelectButtonState(bool enabled);
    [[nodiscard]] bool GetSelectButtonState() const;
    // Shows the buy mask, switches the buy button and shows or hides the cost label with it.
    void SetBuyState(bool buyable);
    void UpdateCostDisplay();
    // The info's Index, or -1 without an info.
    [[nodiscard]] int32_t GetId() const;
    [[nodiscard]] int32_t GetCost() const;
    [[nodiscard]] const RagdollActorInfo* GetRagdollInfo() const { return _ragdollInfo.Get(); }

    void OnSelectButtonClicked();
    // Buys this card's ragdoll only while it is the next one (id = PlayerLevel + 1); any other click
    // rebuilds the panel and spends nothing.
    void OnBuyButtonClicked();
    // Rebuilds the active switch panel of the loaded scene.
    void UpdatePlayer();

    // Developer commands.
    void TestSelect();
    void CheckSelectButtonState();
    void ForceEnableSelectButton();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<RagdollCard>& r);

    engine::AssetRef<RagdollActorInfo> _ragdollInfo;
    engine::Ref<engine::GameObject> _lockedMask;
    engine::Ref<engine::GameObject> _buyMask;
    engine::Ref<engine::GameObject> _selectedMask;
    engine::Ref<engine::Button> _selectButton;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Text> _costText;

private:
    // The mask, or null after an error naming the card and the field (the scene must set all three).
    [[nodiscard]] engine::GameObject* RequiredMask(const engine::Ref<engine::GameObject>& mask, const char* field) const;
    // An error naming the card, its panel and the field.
    void ReportMissing(const char* field) const;
    void LogSelectButtonState(const char* prefix) const;
};

} // namespace Tumblewick
