#pragma once

#include "engine/core/Vector3.h"
#include "engine/ui/LayoutGroup.h"

#include <vector>

namespace engine {

template <typename T>
class FieldRegistry;

// A row or a column of children. Along the main axis children get min size, then up to preferred as
// space allows, then the surplus shared by flexible size; across it they fill the inner size within
// their min..preferred (or all of it when flexible). With child size control off a child keeps its own
// size and only its position is set. Force-expand counts every child as at least flexible 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // Adds this base's designer fields to a concrete class's registration (see UITypes.cpp).
    template <typename T>
    static void AddFields(FieldRegistry<T>& r);

    [[nodiscard]] float spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetProperty(_spacing, spacing); }
    [[nodiscard]] bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { SetProperty(_childForceExpandWidth, value); }
    [[nodiscard]] bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { SetProperty(_childForceExpandHeight, value); }
    [[nodiscard]] bool childControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool value) { SetProperty(_childControlWidth, value); }
    [[nodiscard]] bool childControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool value) { SetProperty(_childControlHeight, value); }
    [[nodiscard]] bool childScaleWidth() const { return _childScaleWidth; }
    void SetChildScaleWidth(bool value) { SetProperty(_childScaleWidth, value); }
    [[nodiscard]] bool childScaleHeight() const { return _childScaleHeight; }
    void SetChildScaleHeight(bool value) { SetProperty(_childScaleHeight, value); }
    // Lays children out from the last to the first.
    [[nodiscard]] bool reverseArrangement() const { return _reverseArrangement; }
    void SetReverseArrangement(bool value) { SetProperty(_reverseArrangement, value); }

protected:
    HorizontalOrVerticalLayoutGroup() = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    // Each child's (min, preferred, flexible) per axis from the inputs pass, reused when placing it along
    // that axis in the same rebuild.
    std::vector<Vector3> _childSizes[2];
    void ChildSizes(size_t index, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                    float& flexible) const;

    float _spacing = 0.0f;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childScaleWidth = false;
    bool _childScaleHeight = false;
    bool _reverseArrangement = false;
};

} // namespace engine
