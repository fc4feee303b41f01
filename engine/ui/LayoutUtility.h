#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;
class ILayoutElement;
class RectTransform;

// Size queries over the layout elements of one object (images, texts, groups, LayoutElement...).
// Among elements the highest layoutPriority with a non-negative value wins; ties take the larger value.
// Elements count when their component is enabled, whether or not the object is active, so inactive
// panels can be measured and laid out (groups leave out children whose own switch is off).
// Cost: one pass over the object's layout elements (cached per UI object, see LayoutComponents).
class LayoutUtility {
public:
    [[nodiscard]] static float GetMinSize(const RectTransform& rect, int axis);
    // At least the min size.
    [[nodiscard]] static float GetPreferredSize(const RectTransform& rect, int axis);
    [[nodiscard]] static float GetFlexibleSize(const RectTransform& rect, int axis);

    [[nodiscard]] static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    [[nodiscard]] static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    [[nodiscard]] static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    [[nodiscard]] static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    [[nodiscard]] static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    [[nodiscard]] static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

    // Min, preferred (at least min) and flexible along the axis in one pass over the components; what
    // layout groups ask for each child.
    static void GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible);

    // The rule above for one component.
    [[nodiscard]] static bool Participates(const Component& component) {
        return !component.IsDestroyed() && component.enabled();
    }

    using Property = float (*)(const ILayoutElement&);
    [[nodiscard]] static float GetLayoutProperty(const GameObject& object, Property property, float defaultValue);
};

} // namespace engine
