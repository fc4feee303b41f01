#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

template <typename T>
class FieldRegistry;

class RectTransform;

// The root of a drawn UI tree. A root canvas covers the screen (screen-space overlay): its rect is
// driven to the screen size divided by the scale factor, and its world space is screen pixels.
// A canvas nested under another draws with its parent unless it overrides sorting, in which case it
// draws (and takes pointer hits) in its own slot, ordered by sorting layer, then sorting order.
// Canvases can be added at run time, e.g. to lift one card above its strip.
class Canvas : public Component {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<Canvas>& r);

    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    Canvas() = default;
    ~Canvas() override;

    // Only screen-space overlay is drawn; the other modes are kept for designer data and drawn as overlay.
    [[nodiscard]] RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    [[nodiscard]] int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    [[nodiscard]] int sortingLayerID() const { return _sortingLayerID; }
    void SetSortingLayerID(int id) { _sortingLayerID = id; }
    [[nodiscard]] bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value);
    // The camera of a camera-space canvas; overlay canvases ignore it.
    [[nodiscard]] Component* worldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Component* camera) { _worldCamera = camera; }
    // UI units to pixels on a root canvas; a CanvasScaler on the same object drives it.
    [[nodiscard]] float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    [[nodiscard]] float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }

    // No enabled canvas above this one.
    [[nodiscard]] bool isRootCanvas() const;
    [[nodiscard]] Canvas& rootCanvas();
    // The nearest enabled canvas above this one's object, or null.
    [[nodiscard]] Canvas* parentCanvas() const;
    // Draws in its own sorting slot: a root canvas or one that overrides sorting.
    [[nodiscard]] bool HasOwnSortingSlot() const { return isRootCanvas() || _overrideSorting; }
    // The screen area in pixels.
    [[nodiscard]] Rect pixelRect() const;
    [[nodiscard]] RectTransform* rectTransform() const { return _rect; }

    // The nearest enabled canvas at or above `transform` ("the canvas this element is on"), or null.
    [[nodiscard]] static Canvas* FindCanvasFor(const Transform& transform);
    // Rebuilds every marked layout of the current world now.
    static void ForceUpdateCanvases();

    // Engine internals: the UI system drives root canvases with the screen size.
    void ApplyScreen(Vector2 screenSize);
    void SetScaler(CanvasScaler* scaler) { _scaler = scaler; }
    // Order of registration, breaks ties between equal sorting keys.
    [[nodiscard]] uint64_t RegistrationSequence() const { return _sequence; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    int _sortingLayerID = 0;
    bool _overrideSorting = false;
    Ref<Component> _worldCamera;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
    Ref<CanvasScaler> _scaler;
    RectTransform* _rect = nullptr;
    Vector2 _screenSize{0.0f, 0.0f};
    uint64_t _sequence = 0;
};

} // namespace engine
