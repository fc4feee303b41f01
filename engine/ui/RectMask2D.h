#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the graphics below it to its rect, for drawing and for pointer hits (a scroll view's viewport).
class RectMask2D : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
};

} // namespace engine
