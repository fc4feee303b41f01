#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

template <typename T>
class FieldRegistry;

// Sets the scale factor of the root canvas on its object from the screen size, so a layout authored at a
// reference resolution fits any screen.
class CanvasScaler : public Component {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<CanvasScaler>& r);

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    // How the screen's aspect is reconciled with the reference's when both axes scale differently.
    enum class ScreenMatchMode {
        // Blend between matching the width (0) and the height (1), in log space.
        MatchWidthOrHeight = 0,
        // Scale down so the whole reference area fits (the smaller ratio).
        Expand = 1,
        // Scale up so the reference area fills the screen (the larger ratio).
        Shrink = 2,
    };

    [[nodiscard]] ScaleMode uiScaleMode() const { return _uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { _uiScaleMode = mode; }
    // Used by ConstantPixelSize.
    [[nodiscard]] float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor) { _scaleFactor = factor; }
    [[nodiscard]] Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    [[nodiscard]] ScreenMatchMode screenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    [[nodiscard]] float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    [[nodiscard]] float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }

    // The canvas scale factor for a screen of that size (pure). A zero or negative reference axis, or a
    // factor that comes out non-positive, gives 1.
    [[nodiscard]] float ComputeScaleFactor(Vector2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    ScaleMode _uiScaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    Vector2 _referenceResolution{800.0f, 600.0f};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.0f;
    float _referencePixelsPerUnit = 100.0f;
};

} // namespace engine
