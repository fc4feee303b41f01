#pragma once

namespace engine {

// A component that reports sizes to layout: min, preferred and flexible along each axis. A negative value
// means "no opinion". Layout asks for the horizontal inputs (children first) before reading the widths,
// and for the vertical ones after every width has been set, so heights may depend on widths (wrapped text).
class ILayoutElement {
public:
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    [[nodiscard]] virtual float minWidth() const = 0;
    [[nodiscard]] virtual float preferredWidth() const = 0;
    [[nodiscard]] virtual float flexibleWidth() const = 0;
    [[nodiscard]] virtual float minHeight() const = 0;
    [[nodiscard]] virtual float preferredHeight() const = 0;
    [[nodiscard]] virtual float flexibleHeight() const = 0;
    // Among several elements on one object the highest priority with an opinion wins.
    [[nodiscard]] virtual int layoutPriority() const = 0;

protected:
    ~ILayoutElement() = default;
};

} // namespace engine
