/*
 * Stands in for a real input source: a test writes the vectors and the look flag, and the getters
 * return them unchanged. The click methods raise the same events that Jump() and Interact() hand
 * out.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "game/Input/BaseInput.h"

namespace game_tests {

// A scripted source, so the facade can be driven exactly.
class FakeInput final : public engine::Component, public Tumblewick::BaseInput {
public:
    engine::Vector2 move, look;
    bool lookPressed = false;
    int enabledCalls = 0;
    engine::Event<> jump, interact;
    [[nodiscard]] engine::Vector2 GetLookInputVector() const override { return look; }
    [[nodiscard]] engine::Vector2 GetMoveInputVector() const override { return move; }
    [[nodiscard]] bool IsLookPressed() const override { return lookPressed; }
    void OnJumpButtonClick() override { jump.Raise(); }
    void OnInteractButtonClick() override { interact.Raise(); }
    void SetEnabledState(bool enabled) override {
        // Counts each call, even one that repeats the current state, so a test can detect
        // redundant switching.
        ++enabledCalls;
        SetEnabled(enabled);
    }
    [[nodiscard]] engine::Event<>& Jump() override { return jump; }
    [[nodiscard]] engine::Event<>& Interact() override { return interact; }
};

} // namespace game_tests
