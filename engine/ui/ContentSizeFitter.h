#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutSelfController.h"

namespace engine {

template <typename T>
class FieldRegistry;

class RectTransform;

// Sizes its own rect to the min or preferred size of its layout elements (a group's content, a text).
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<ContentSizeFitter>& r);

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    [[nodiscard]] FitMode horizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode);
    [[nodiscard]] FitMode verticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { FitAlongAxis(0); }
    void SetLayoutVertical() override { FitAlongAxis(1); }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void FitAlongAxis(int axis);
    void SetDirty();

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

} // namespace engine
