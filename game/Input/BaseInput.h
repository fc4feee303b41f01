#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"

namespace Tumblewick {

// A source of player input: touch controls, or mouse and keyboard. InputModule holds the one the scene
// chose. Implemented by components; main thread only.
class BaseInput {
public:
    // x = horizontal, y = vertical.
    [[nodiscard]] virtual engine::Vector2 GetLookInputVector() const = 0;
    // x = right, y = forward.
    [[nodiscard]] virtual engine::Vector2 GetMoveInputVector() const = 0;
    // The look area is being touched.
    [[nodiscard]] virtual bool IsLookPressed() const = 0;
    virtual void OnJumpButtonClick() = 0;
    virtual void OnInteractButtonClick() = 0;
    // Shows or hides the source and switches it on or off.
    virtual void SetEnabledState(bool enabled) = 0;
    // Subscribe and unsubscribe through these.
    [[nodiscard]] virtual engine::Event<>& Jump() = 0;
    [[nodiscard]] virtual engine::Event<>& Interact() = 0;

protected:
    ~BaseInput() = default;
};

} // namespace Tumblewick
