#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutGroup.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine {

template <typename T>
class FieldRegistry;

class RectTransform;

// Base of the layout groups: arranges the children of its rect (those whose own switch is on and that do
// not ignore layout) and reports their combined sizes as its own layout inputs. Children are driven to
// top-left anchors. Property changes, child changes and size changes mark the layout for rebuild.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    // Adds this base's designer fields to a concrete class's registration (see UITypes.cpp).
    template <typename T>
    static void AddFields(FieldRegistry<T>& r);

    [[nodiscard]] const RectOffset& padding() const { return _padding; }
    void SetPadding(RectOffset padding);
    [[nodiscard]] TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    [[nodiscard]] float minWidth() const override { return _totalMinSize.x; }
    [[nodiscard]] float preferredWidth() const override { return _totalPreferredSize.x; }
    [[nodiscard]] float flexibleWidth() const override { return _totalFlexibleSize.x; }
    [[nodiscard]] float minHeight() const override { return _totalMinSize.y; }
    [[nodiscard]] float preferredHeight() const override { return _totalPreferredSize.y; }
    [[nodiscard]] float flexibleHeight() const override { return _totalFlexibleSize.y; }
    [[nodiscard]] int layoutPriority() const override { return 0; }

    // The children laid out by the last rebuild, in sibling order.
    [[nodiscard]] const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }
    [[nodiscard]] RectTransform& rectTransform() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

protected:
    LayoutGroup() = default;

    void SetDirty();
    [[nodiscard]] float GetTotalMinSize(int axis) const { return _totalMinSize[axis]; }
    [[nodiscard]] float GetTotalPreferredSize(int axis) const { return _totalPreferredSize[axis]; }
    [[nodiscard]] float GetTotalFlexibleSize(int axis) const { return _totalFlexibleSize[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Offset of content of that size from the rect's left (axis 0) or top (axis 1) edge, by alignment.
    [[nodiscard]] float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    [[nodiscard]] float GetAlignmentOnAxis(int axis) const { return AlignmentOnAxis(_childAlignment, axis); }
    // Places a child `pos` from the left / top edge, keeping (or setting) its size along the axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1.0f);
    static void SetChildAlongAxisWithSize(RectTransform& child, int axis, float pos, float size,
                                          float scaleFactor = 1.0f);
    [[nodiscard]] bool IsRootLayoutGroup() const;

    template <typename T>
    void SetProperty(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        SetDirty();
    }

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    // Components on inactive objects get no Awake, yet inactive panels are laid out; so look it up here.
    // The rebuilder only visits RectTransform objects, so rectTransform() is safe inside the passes.
    [[nodiscard]] RectTransform* RectOrNull() const;
    std::vector<RectTransform*> _rectChildren;
    Vector2 _totalMinSize;
    Vector2 _totalPreferredSize;
    Vector2 _totalFlexibleSize;
};

} // namespace engine
