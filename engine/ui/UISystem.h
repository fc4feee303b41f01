#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Component;
class Graphic;
class IPointerInput;
class InputPointerSource;
class InputSystem;
class RectTransform;
class ScriptedPointerInput;
class RenderSystem;
class Selectable;
class UIRenderer;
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

    // Size of the screen in pixels; screen-space canvases cover it. The platform's Screen size unless a
    // size was set here (tests, the headless runner).
    [[nodiscard]] Vector2 screenSize() const;
    void SetScreenSize(Vector2 size);
    void ClearScreenSizeOverride() { _hasScreenOverride = false; }

    // Where the event system reads pointers: the one set here (not owned), else the world's input system,
    // else the built-in scripted pointers. Null restores the default.
    void SetPointerInput(IPointerInput* input) { _pointerInput = input; }
    [[nodiscard]] IPointerInput* pointerInput();

    // The screen point the input script clicks for a UI path ("Canvas/Panel/Button": the first name is a
    // root object holding an enabled canvas, the rest a path below it), or none when the object does not
    // exist, is inactive or is not under a canvas. Installed as the input system's click resolver.
    [[nodiscard]] std::optional<Vector2> ResolveClickPoint(const std::string& path) const;
    // The built-in scripted pointers (tests, input-script UI clicks).
    [[nodiscard]] ScriptedPointerInput& scriptedInput() { return *_scripted; }

    // Graphics with a running colour fade; ticked in OnRender.
    void RegisterFade(Graphic& graphic);
    // Selectables re-check their visual state each render (a canvas group above may have changed).
    void RegisterSelectable(Selectable& selectable);
    void UnregisterSelectable(Selectable& selectable);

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

    // Bumped by whatever changes what the UI draws without re-meshing, moving or tinting a drawn graphic:
    // graphics, canvas groups and masks turned on or off, a group's alpha, a mask's size, canvases coming
    // and going or re-sorted, children reordered. The renderer keeps its batches while this and every drawn
    // graphic stand still.
    void MarkDrawDirty() { ++_drawVersion; }
    [[nodiscard]] uint64_t drawVersion() const { return _drawVersion; }
    // The same for the world of a UI component, when that world has a UI system (none is made for it).
    static void MarkDrawDirty(const Component& component);

    // Draws the canvases; registered as the render system's overlay once the world has one. The render
    // system (a later system) is destroyed before this one, so the overlay is never left dangling.
    [[nodiscard]] UIRenderer& renderer() { return *_renderer; }

private:
    void RebuildQueuedLayouts();
    void ConnectInput();

    Vector2 _screenSize{0.0f, 0.0f};
    bool _hasScreenOverride = false;
    IPointerInput* _pointerInput = nullptr;
    std::unique_ptr<ScriptedPointerInput> _scripted;
    std::vector<Ref<Graphic>> _fading;
    std::vector<Selectable*> _selectables;
    std::unique_ptr<UIRenderer> _renderer;
    InputSystem* _inputHost = nullptr;
    std::unique_ptr<InputPointerSource> _inputPointers;
    RenderSystem* _overlayHost = nullptr;
    Event<> _willRenderCanvases;
    std::vector<Ref<RectTransform>> _layoutQueue;
    std::vector<Ref<RectTransform>> _layoutScratch;
    bool _rebuildingLayout = false;
    std::vector<Canvas*> _canvases;
    uint64_t _drawVersion = 0;
};

} // namespace engine
