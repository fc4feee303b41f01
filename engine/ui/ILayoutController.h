#pragma once

namespace engine {

// A component that sets rect sizes and positions during a layout rebuild: all widths first (top-down),
// then all heights.
class ILayoutController {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

protected:
    ~ILayoutController() = default;
};

} // namespace engine
