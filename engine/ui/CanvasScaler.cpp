/*
 * Computes the factor Canvas::ApplyScreen uses to turn UI units into pixels, either fixed or from
 * the screen and reference sizes. While enabled, the scaler is registered with the canvas on its
 * object.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    float factor = 1.0f;
    if (_uiScaleMode == ScaleMode::ConstantPixelSize) {
        factor = _scaleFactor;
    } else {
        const Vector2 ref = _referenceResolution;
        if (!(ref.x > 0.0f) || !(ref.y > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f))
            return 1.0f;
        const float rx = screen.x / ref.x;
        const float ry = screen.y / ref.y;
        switch (_screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float logWidth = std::log2(rx);
            const float logHeight = std::log2(ry);
            // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at match
            // 0.5 become 1 and -1, meet at 0 and give factor 1, where a plain average gives 1.25.
            factor = std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(_matchWidthOrHeight)));
            break;
        }
        case ScreenMatchMode::Expand:
            factor = Mathf::Min(rx, ry);
            break;
        case ScreenMatchMode::Shrink:
            factor = Mathf::Max(rx, ry);
            break;
        }
    }
    // Canvas divides by this factor, so zero, negative, infinite or NaN results become 1.
    return factor > 0.0f && std::isfinite(factor) ? factor : 1.0f;
}

void CanvasScaler::OnEnable() {
    if (Canvas* canvas = GetComponent<Canvas>())
        canvas->SetScaler(this);
}

void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->SetScaler(nullptr);
        canvas->SetScaleFactor(1.0f);
    }
}

} // namespace engine
