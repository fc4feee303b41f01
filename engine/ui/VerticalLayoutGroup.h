/*
 * Runs the shared row-and-column layout code with its vertical flag set on both axes, 0 for
 * horizontal and 1 for vertical, which is what makes the group a column.
 */
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

template <typename T>
class FieldRegistry;

// Children stacked top to bottom from the top padding.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void RegisterFields(FieldRegistry<VerticalLayoutGroup>& r);
    void CalculateLayoutInputHorizontal() override {
        // Of the two measuring passes only this one calls the base step, ahead of its own.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

} // namespace engine
