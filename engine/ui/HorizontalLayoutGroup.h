/*
 * Fixes the shared row-or-column code to a row by passing false for isVertical, so widths add up
 * along axis 0 while the height follows the largest child on axis 1.
 */
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

template <typename T>
class FieldRegistry;

// Children side by side, left to right from the left padding.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void RegisterFields(FieldRegistry<HorizontalLayoutGroup>& r);
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

} // namespace engine
