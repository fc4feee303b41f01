#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class World;

// The UI's place in the frame loop. OnInput (after the input system) sizes the root canvases and runs
// the current EventSystem; OnRender (after the one-shot before-render callbacks) raises
// WillRenderCanvases, rebuilds the marked layouts once and draws the canvases.
// Canvases register themselves while enabled, so nothing scans the scene. Main thread only.
class UISystem final : public EngineSystem {
public:
    // The input system runs at lower priorities; the UI reads pointers after it.
    static constexpr int kPriority = 100;

    UISystem();
    ~UISystem() override;

    // The world's UI system, created on first use.
    [[nodiscard]] static UISystem& Of(World& world);

    [[nodiscard]] int Priority() const override { return kPriority; }
    void OnInput() override;
    void OnRender() override;

    // Size of the screen in pixels; screen-space canvases cover it. The platform sets it each frame.
    [[nodiscard]] Vector2 screenSize() const { return _screenSize; }
    void SetScreenSize(Vector2 size) { _screenSize = size; }

    // Raised every frame just before layout and drawing; the place for work that must see this
    // frame's changes and must not run more than once per frame. Subscribe and unsubscribe by identity.
    [[nodiscard]] Event<>& WillRenderCanvases() { return _willRenderCanvases; }

    void QueueLayoutRebuild(RectTransform& layoutRoot);
    // Sizes the root canvases and rebuilds every marked layout now (what OnRender does before drawing).
    void ForceUpdateCanvases();
    [[nodiscard]] bool IsRebuildingLayout() const { return _rebuildingLayout; }
    [[nodiscard]] size_t PendingLayoutRebuilds() const { return _layoutQueue.size(); }

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // Enabled canvases in the order they were enabled.
    [[nodiscard]] const std::vector<Canvas*>& Canvases() const { return _canvases; }
    // Applies the screen size and scalers to the root canvases' rects.
    void UpdateRootCanvases();

private:
    void RebuildQueuedLayouts();

    Vector2 _screenSize{1920.0f, 1080.0f};
    Event<> _willRenderCanvases;
    std::vector<Ref<RectTransform>> _layoutQueue;
    std::vector<Ref<RectTransform>> _layoutScratch;
    bool _rebuildingLayout = false;
    std::vector<Canvas*> _canvases;
};

} // namespace engine
