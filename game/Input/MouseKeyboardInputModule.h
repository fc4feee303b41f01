/*
 * Makes mouse and keyboard usable wherever a BaseInput is expected. Walking and looking are read
 * on demand through the getters, while a jump travels as JumpEvent, raised from Update or from
 * OnJumpButtonClick. Within this class InteractEvent is raised by OnInteractButtonClick alone, as
 * Update polls no key for it.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/input/KeyCode.h"
#include "game/Input/BaseInput.h"

namespace Tumblewick {

// Mouse and keyboard as an input source: raw named axes for walking and looking, a key for jumping.
class MouseKeyboardInputModule : public engine::Component, public BaseInput {
public:
    static constexpr const char* _mouseXInput = "Mouse X";
    static constexpr const char* _mouseYInput = "Mouse Y";
    static constexpr const char* _horizontalInput = "Horizontal";
    static constexpr const char* _verticalInput = "Vertical";

    engine::Event<> JumpEvent;
    engine::Event<> InteractEvent;

    [[nodiscard]] engine::Vector2 GetLookInputVector() const override;
    [[nodiscard]] engine::Vector2 GetMoveInputVector() const override;
    // There is no look area to touch, so this stays false even while the mouse turns the view.
    [[nodiscard]] bool IsLookPressed() const override { return false; }
    void OnJumpButtonClick() override { JumpEvent.Raise(); }
    void OnInteractButtonClick() override { InteractEvent.Raise(); }
    void SetEnabledState(bool enabled) override { SetEnabled(enabled); }
    // Hands out the very event Update raises, so callers can add and remove handlers.
    [[nodiscard]] engine::Event<>& Jump() override { return JumpEvent; }
    [[nodiscard]] engine::Event<>& Interact() override { return InteractEvent; }

    void Update() override;

    static void RegisterFields(engine::FieldRegistry<MouseKeyboardInputModule>& r) {
        r.Field("_jumpKey", &MouseKeyboardInputModule::_jumpKey);
    }

    engine::KeyCode _jumpKey = engine::KeyCode::Space;
};

} // namespace Tumblewick
