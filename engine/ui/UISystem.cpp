#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScriptedPointerInput.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

UISystem::UISystem()
    : _scripted(std::make_unique<ScriptedPointerInput>()), _renderer(std::make_unique<UIRenderer>(*this)) {
    _fading.reserve(32);
    _selectables.reserve(64);
    _layoutQueue.reserve(64);
    _layoutScratch.reserve(64);
    _canvases.reserve(16);
}

UISystem::~UISystem() {
    // The input system outlives this one (it is destroyed later); leave it no resolver into a dead system.
    if (_inputHost) {
        _inputHost->SetClickResolver(nullptr);
        _inputHost->SetUiHitTest(nullptr);
    }
}

UISystem& UISystem::Of(World& world) { return world.GetOrAddSystem<UISystem>(); }

void UISystem::MarkDrawDirty(const Component& component) {
    if (UISystem* ui = component.gameObject().world().GetSystem<UISystem>())
        ui->MarkDrawDirty();
}

Vector2 UISystem::screenSize() const {
    if (_hasScreenOverride)
        return _screenSize;
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// Once a size is set here, screenSize() no longer reads the window's size.
void UISystem::SetScreenSize(Vector2 size) {
    _screenSize = size;
    _hasScreenOverride = true;
}

// A source set explicitly wins, then the input system's pointers once connected, and the scripted
// input is the fallback.
IPointerInput* UISystem::pointerInput() {
    if (_pointerInput)
        return _pointerInput;
    if (_inputPointers)
        return _inputPointers.get();
    return _scripted.get();
}

void UISystem::ConnectInput() {
    if (_inputHost)
        return;
    InputSystem* input = World::Current().GetSystem<InputSystem>();
    if (!input)
        return;
    // The input system is an earlier system, so it is destroyed after this one and outlives the resolver.
    _inputHost = input;
    _inputPointers = std::make_unique<InputPointerSource>(*input);
    input->SetClickResolver([this](const std::string& path) { return ResolveClickPoint(path); });
    // A press the UI takes is never a look drag: the same raycast the event system makes next decides.
    input->SetUiHitTest([](Vector2 point) {
        EventSystem* events = EventSystem::current();
        return events && events->RaycastTop(point).isValid();
    });
}

// For "Hud/Panel/Ok" the root name is "Hud" and "Panel/Ok" is looked up below it; without a slash
// the root itself is the target. A canvas that fails a test is passed over, not treated as a miss,
// because another may have a root of the same name.
std::optional<Vector2> UISystem::ResolveClickPoint(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (const Canvas* canvas : _canvases) {
        // The path starts at the top of the canvas's hierarchy, which need not be the canvas's own
        // object.
        Transform& top = canvas->transform().root();
        if (top.IsDestroyed() || top.gameObject().Name() != rootName)
            continue;
        Transform* target = slash == std::string::npos ? &top : top.Find(path.substr(slash + 1));
        auto* rt = RectTransform::FromTransform(target);
        if (!rt || !rt->gameObject().activeInHierarchy() || !Canvas::FindCanvasFor(*rt))
            continue;
        return RectTransformUtility::ScreenCenter(*rt);
    }
    return std::nullopt;
}

void UISystem::OnInput() {
    ConnectInput();
    UpdateRootCanvases();
    // An event system belonging to another world is left alone.
    if (EventSystem* events = EventSystem::current(); events && &events->gameObject().world() == World::CurrentOrNull())
        events->Process();
}

void UISystem::OnRender() {
    UpdateRootCanvases();
    const TimeState& time = World::Current().TimeData();
    // The predicate also does the work: it ticks each live fade and drops those that are finished
    // or whose graphic is gone.
    std::erase_if(_fading, [&](const Ref<Graphic>& g) {
        Graphic* graphic = g.Get();
        return !graphic || !graphic->TickFade(time.unscaledDeltaTime, time.deltaTime);
    });
    // Index loop: a transition may enable or disable selectables.
    for (size_t i = 0; i < _selectables.size(); ++i)
        _selectables[i]->RefreshState();
    // Raised before the rebuild so that layouts queued by listeners are still handled this frame.
    _willRenderCanvases.Raise();
    RebuildQueuedLayouts();
    // The render system draws after this hook (it runs later); hand it the overlay once.
    if (!_overlayHost)
        if (RenderSystem* render = World::Current().GetSystem<RenderSystem>()) {
            render->AddOverlay(_renderer.get());
            _overlayHost = render;
        }
}

// Unlike the other lists this one doesn't check for duplicates; a graphic added twice is ticked
// twice per frame.
void UISystem::RegisterFade(Graphic& graphic) { _fading.emplace_back(&graphic); }

void UISystem::RegisterSelectable(Selectable& selectable) {
    if (std::find(_selectables.begin(), _selectables.end(), &selectable) == _selectables.end())
        _selectables.push_back(&selectable);
}

void UISystem::UnregisterSelectable(Selectable& selectable) { std::erase(_selectables, &selectable); }

// Lets code read up-to-date rects in mid-frame; fades, selectables and the will-render event are
// not run.
void UISystem::ForceUpdateCanvases() {
    UpdateRootCanvases();
    RebuildQueuedLayouts();
}

void UISystem::QueueLayoutRebuild(RectTransform& layoutRoot) {
    const Ref<RectTransform> ref(&layoutRoot);
    if (std::find(_layoutQueue.begin(), _layoutQueue.end(), ref) == _layoutQueue.end())
        _layoutQueue.push_back(ref);
}

namespace {
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++depth;
    return depth;
}
} // namespace

void UISystem::RebuildQueuedLayouts() {
    if (_rebuildingLayout || _layoutQueue.empty())
        return;
    // Marks made by the rebuild itself land in the fresh queue and wait for the next frame.
    _layoutScratch.swap(_layoutQueue);
    _rebuildingLayout = true;
    // Shallow roots first, in queue order among equals: an insertion sort, as std::stable_sort takes a buffer
    // from the heap and the queue holds a handful.
    auto depth = [](const Ref<RectTransform>& rt) {
        return rt ? Depth(*rt) : 0;
    };
    for (size_t i = 1; i < _layoutScratch.size(); ++i)
        for (size_t j = i; j > 0 && depth(_layoutScratch[j]) < depth(_layoutScratch[j - 1]); --j)
            std::swap(_layoutScratch[j], _layoutScratch[j - 1]);
    for (const Ref<RectTransform>& root : _layoutScratch)
        if (RectTransform* rt = root.Get())
            LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    _layoutScratch.clear();
    _rebuildingLayout = false;
}

void UISystem::RegisterCanvas(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
    MarkDrawDirty();
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    MarkDrawDirty();
}

void UISystem::UpdateRootCanvases() {
    // Index loop: a size notice may enable or disable canvases.
    for (size_t i = 0; i < _canvases.size(); ++i)
        if (_canvases[i]->isRootCanvas())
            _canvases[i]->ApplyScreen(screenSize());
}

} // namespace engine
