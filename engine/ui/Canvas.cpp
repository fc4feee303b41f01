/*
 * Ties a canvas to its rect, registers it with the world's UI system while it is enabled, and
 * turns a screen size into the rect's scale, size and position. Awake has to find the rect first:
 * without one, enabling, disabling and ApplyScreen do nothing. OnEnable stores the canvas in the
 * rect and OnDisable takes it out. Upward searches rely on that link, so whether a canvas is a
 * root is worked out on each call rather than stored.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
uint64_t g_canvasSequence = 0;
} // namespace

Canvas::~Canvas() = default;

void Canvas::Awake() {
    _rect = RectTransform::FromTransform(&transform());
    if (!_rect)
        LogError("Canvas on '" + Name() + "' needs a RectTransform; create UI objects with "
                 "GameObject::CreateWith<RectTransform>.");
    if (!_scaler)
        _scaler = GetComponent<CanvasScaler>();
}

void Canvas::OnEnable() {
    if (!_rect)
        return;
    // A canvas that is enabled again gets a new, higher number, so among equal sorting keys it
    // counts as the latest.
    _sequence = ++g_canvasSequence;
    _rect->_canvas = this;
    UISystem::Of(gameObject().world()).RegisterCanvas(*this);
    if (isRootCanvas())
        ApplyScreen(UISystem::Of(gameObject().world()).screenSize());
}

void Canvas::OnDisable() {
    if (!_rect)
        return;
    // Another canvas enabled later on the same object may have taken the link, which must then
    // stay.
    if (_rect->_canvas == this)
        _rect->_canvas = nullptr;
    UISystem::Of(gameObject().world()).UnregisterCanvas(*this);
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated test so that NaN is refused too; ApplyScreen divides by this factor.
    if (!(factor > 0.0f)) {
        LogError("Canvas '" + Name() + "': scale factor must be above 0, was given " + std::to_string(factor) + ".");
        return;
    }
    _scaleFactor = factor;
}

Canvas* Canvas::FindCanvasFor(const Transform& transform) {
    for (const Transform* t = &transform; t; t = t->parent())
        if (const auto* rt = RectTransform::FromTransform(t))
            if (Canvas* c = rt->canvasHere())
                return c;
    return nullptr;
}

// Starts at the parent because a search from its own object would find this canvas itself.
Canvas* Canvas::parentCanvas() const {
    const Transform* parent = transform().parent();
    return parent ? FindCanvasFor(*parent) : nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* up = c->parentCanvas())
        c = up;
    return *c;
}

Rect Canvas::pixelRect() const { return Rect(0.0f, 0.0f, _screenSize.x, _screenSize.y); }

void Canvas::ForceUpdateCanvases() { UISystem::Of(World::Current()).ForceUpdateCanvases(); }

void Canvas::SetSortingOrder(int order) {
    _sortingOrder = order;
    UISystem::MarkDrawDirty(*this);
}

void Canvas::SetOverrideSorting(bool value) {
    _overrideSorting = value;
    UISystem::MarkDrawDirty(*this);
}

// With a 1920x1080 screen and a scale of 2, the size becomes 960x540; a pivot of (0.5, 0.5) is
// then placed at pixel (960, 540).
void Canvas::ApplyScreen(Vector2 screenSize) {
    if (!_rect)
        return;
    _screenSize = screenSize;
    if (CanvasScaler* scaler = _scaler.Get(); scaler && scaler->isActiveAndEnabled())
        _scaleFactor = scaler->ComputeScaleFactor(screenSize);
    // Runs every frame: only values that differ are written, so a steady screen moves nothing below.
    const float scale = _scaleFactor;
    if (_rect->localScale() != Vector3(scale, scale, 1.0f))
        _rect->SetLocalScale(Vector3(scale, scale, 1.0f));
    // With both anchors on one point, sizeDelta is the rect's size itself.
    if (_rect->anchorMin() != Vector2::Zero())
        _rect->SetAnchorMin(Vector2::Zero());
    if (_rect->anchorMax() != Vector2::Zero())
        _rect->SetAnchorMax(Vector2::Zero());
    if (const Vector2 size = screenSize / scale; _rect->sizeDelta() != size)
        _rect->SetSizeDelta(size);
    const Vector2 pivotPoint = Vector2::Scale(screenSize, _rect->pivot());
    if (!_rect->parent()) {
        if (_rect->anchoredPosition() != pivotPoint)
            _rect->SetAnchoredPosition(pivotPoint);
    } else if (const Vector3 position(pivotPoint.x, pivotPoint.y, 0.0f); _rect->position() != position) {
        _rect->SetPosition(position);
    }
}

} // namespace engine
