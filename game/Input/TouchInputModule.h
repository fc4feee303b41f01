#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/Input/BaseInput.h"
#include "game/Input/DeltaTouchHandler.h"
#include "game/Input/MultiEventButton.h"

#include <vector>

namespace Tumblewick {

// The touch controls: a virtual joystick to walk, a drag area to look, and jump and interact buttons.
// While the movement lock is held the joystick is recentred and switched off. The module follows the lock
// from its creation to its destruction; switched on again while a lock is held, it switches the joystick
// off again.
class TouchInputModule : public engine::Component, public BaseInput {
public:
    engine::Event<> JumpEvent;
    engine::Event<> InteractEvent;

    [[nodiscard]] engine::Vector2 GetLookInputVector() const override;
    [[nodiscard]] engine::Vector2 GetMoveInputVector() const override;
    [[nodiscard]] bool IsLookPressed() const override;
    void OnJumpButtonClick() override;
    void OnInteractButtonClick() override;
    void SetEnabledState(bool enabled) override;
    [[nodiscard]] engine::Event<>& Jump() override { return JumpEvent; }
    [[nodiscard]] engine::Event<>& Interact() override { return InteractEvent; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterFields(engine::FieldRegistry<TouchInputModule>& r) {
        r.Field("_touchInputUIElements", &TouchInputModule::_touchInputUIElements)
            .Field("_lookInput", &TouchInputModule::_lookInput)
            .Field("_moveInput", &TouchInputModule::_moveInput)
            .Field("_jumpButton", &TouchInputModule::_jumpButton)
            .Field("_interactButton", &TouchInputModule::_interactButton);
    }

    // The UI objects of the touch controls; an empty list counts as missing.
    std::vector<engine::Ref<engine::GameObject>> _touchInputUIElements;
    engine::Ref<DeltaTouchHandler> _lookInput;
    engine::Ref<engine::VirtualJoystick> _moveInput;
    engine::Ref<MultiEventButton> _jumpButton;
    engine::Ref<MultiEventButton> _interactButton;

private:
    void OnMovementLockChanged(bool locked);
    void OnJumpDown() { OnJumpButtonClick(); }
    void OnInteractDown() { OnInteractButtonClick(); }

    engine::Event<bool>::SubscriptionId _lockSubscription = 0;
    bool _stickSwitchedOff = false;
};

} // namespace Tumblewick
