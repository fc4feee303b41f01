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
class Image;
class Text;
} // namespace engine

namespace Tumblewick {

// One ragdoll on the select panel: name, price and picture from its info, a select and a buy button, a
// lock mask and a frame shown while selected. Clicks are passed on to the panel through the events.
class SelectRagdollCardHandler : public engine::Component {
public:
    engine::Event<SelectRagdollCardHandler*> Selected;
    engine::Event<SelectRagdollCardHandler*> PurchaseRequested;

    [[nodiscard]] const RagdollActorInfo* Info() const { return _ragdollInfo.Get(); }
    // The info's Index, or -1 without an info.
    [[nodiscard]] int32_t RagdollIndex() const { return _ragdollInfo ? _ragdollInfo->Index : -1; }
    [[nodiscard]] bool IsSelected() const { return _isSelected; }

    void ApplyInfo();
    void UpdateSelectedVisual();
    void SetAvailability(bool isUnlocked, bool canPurchase);
    void SetSelected(bool selected);
    void HandleSelectClicked();
    void HandleBuyClicked();

    void Awake() override;
    void OnDestroy() override;

    static void RegisterFields(engine::FieldRegistry<SelectRagdollCardHandler>& r);

    engine::AssetRef<RagdollActorInfo> _ragdollInfo;
    engine::Ref<engine::Text> _ragdollName;
    engine::Ref<engine::Text> _ragdollCost;
    engine::Ref<engine::Image> _ragdollIcon;
    engine::Ref<engine::Button> _selectButton;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::GameObject> _lockMask;
    engine::Ref<engine::GameObject> _activeFrame;

private:
    bool _isSelected = false;
};

} // namespace Tumblewick
