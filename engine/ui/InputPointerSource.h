#pragma once

#include "engine/ui/IPointerInput.h"

namespace engine {

class InputSystem;

// The UI's pointers from the input system: each touch, and the mouse with its left button (as pointer -1,
// hovering when no button is held).
class InputPointerSource final : public IPointerInput {
public:
    explicit InputPointerSource(const InputSystem& input) : _input(input) {}
    void Poll(std::vector<PointerSample>& out) override;

private:
    const InputSystem& _input;
};

} // namespace engine
