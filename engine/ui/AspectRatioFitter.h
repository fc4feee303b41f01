#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutSelfController.h"

namespace engine {

template <typename T>
class FieldRegistry;

class RectTransform;

// Keeps its rect at aspectRatio (width / height): one side follows the other, or the rect fits inside
// (or covers) the parent, centred. Applied at once when a setting or a watched size changes, and again
// in layout rebuilds.
class AspectRatioFitter : public Component, public ILayoutSelfController {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<AspectRatioFitter>& r);

    enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3,
                            EnvelopeParent = 4 };

    [[nodiscard]] AspectMode aspectMode() const { return _aspectMode; }
    void SetAspectMode(AspectMode mode);
    // Width over height; values of 0 or less are refused with an error.
    [[nodiscard]] float aspectRatio() const { return _aspectRatio; }
    void SetAspectRatio(float ratio);

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }

    void OnEnable() override { UpdateRect(); }
    void OnRectTransformDimensionsChange() override { UpdateRect(); }

private:
    void UpdateRect();

    AspectMode _aspectMode = AspectMode::None;
    float _aspectRatio = 1.0f;
    bool _updating = false;
};

} // namespace engine
