/*
 * Keeps a graphic's mesh, tint and registration current for the UI system. Enabling claims the
 * RectTransform's graphic slot and stores the UI system that later changes are reported to;
 * disabling undoes both. Colour changes rebuild the mesh on the next Mesh call, while tint changes
 * only mark the draw stale. Fades are started here and advanced through TickFade.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine {

Graphic::~Graphic() = default;

RectTransform& Graphic::rectTransform() const { return static_cast<RectTransform&>(transform()); }

Canvas* Graphic::canvas() const { return Canvas::FindCanvasFor(transform()); }

void Graphic::Awake() {
    if (!RectTransform::FromTransform(&transform()))
        LogError("Graphic on '" + Name() + "' needs a RectTransform; create UI objects with "
                 "GameObject::CreateWith<RectTransform>.");
}

void Graphic::OnEnable() {
    auto* rt = RectTransform::FromTransform(&transform());
    if (!rt)
        return;
    if (rt->_graphic && rt->_graphic != this)
        LogError("'" + Name() + "' has two enabled graphics; only the first one is drawn.");
    else
        rt->_graphic = this;
    _verticesDirty = true;
    _ui = &UISystem::Of(gameObject().world());
    _ui->MarkDrawDirty();
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    auto* rt = RectTransform::FromTransform(&transform());
    if (!rt)
        return;
    // A second graphic that never got the slot must not clear the first one's.
    if (rt->_graphic == this)
        rt->_graphic = nullptr;
    _depth = -1;
    // Has to come before _ui is cleared, or the mark would do nothing.
    MarkDrawDirty();
    _ui = nullptr;
    SetLayoutDirty();
}

void Graphic::SetColor(Color color) {
    if (color == _color)
        return;
    _color = color;
    SetVerticesDirty();
}

void Graphic::SetVerticesDirty() {
    _verticesDirty = true;
    MarkDrawDirty();
}

void Graphic::MarkDrawDirty() {
    if (_ui)
        _ui->MarkDrawDirty();
}

void Graphic::SetTint(Color tint) {
    if (tint == _tint)
        return;
    _tint = tint;
    MarkDrawDirty();
}

void Graphic::SetLayoutDirty() {
    if (auto* rt = RectTransform::FromTransform(&transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Keeps the alpha a running fade is heading to, so a colour fade begun halfway through a fade
    // to alpha 0 still ends at 0.
    if (!useAlpha)
        target.a = _fading ? _fadeTo.a : _tint.a;
    _fadeFrom = _tint;
    _fadeTo = target;
    // Also catches negative and NaN durations, so TickFade never divides by zero.
    if (!(duration > 0.0f)) {
        SetTint(target);
        _fading = false;
        return;
    }
    _fadeDuration = duration;
    _fadeElapsed = 0.0f;
    _fadeUnscaled = ignoreTimeScale;
    // A fade restarted while running is already registered.
    if (!_fading) {
        _fading = true;
        UISystem::Of(gameObject().world()).RegisterFade(*this);
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Starts from the running fade's target, so its colour is still reached.
    Color target = _fading ? _fadeTo : _tint;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

bool Graphic::TickFade(float unscaledDeltaTime, float scaledDeltaTime) {
    if (!_fading)
        return false;
    _fadeElapsed += _fadeUnscaled ? unscaledDeltaTime : scaledDeltaTime;
    const float t = _fadeElapsed / _fadeDuration;
    // Ends on the exact target; before that, 0.05 s into a 0.2 s fade gives t = 0.25.
    if (t >= 1.0f) {
        SetTint(_fadeTo);
        _fading = false;
        return false;
    }
    SetTint(Color::Lerp(_fadeFrom, _fadeTo, t));
    return true;
}

const VertexHelper& Graphic::Mesh() {
    // The flag is cleared after OnPopulateMesh, so marking vertices dirty inside it does not cause
    // another rebuild.
    if (_verticesDirty || MeshOutdated()) {
        _mesh.Clear();
        OnPopulateMesh(_mesh);
        _verticesDirty = false;
    }
    return _mesh;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = rectTransform().rect();
    const Color32 c = Color32::FromColor(_color);
    // Corners run clockwise from the bottom left, with uvs to match.
    const UIVertex quad[4] = {{{r.xMin(), r.yMin()}, {0, 0}, c},
                              {{r.xMin(), r.yMax()}, {0, 1}, c},
                              {{r.xMax(), r.yMax()}, {1, 1}, c},
                              {{r.xMax(), r.yMin()}, {1, 0}, c}};
    vh.AddQuad(quad);
}

} // namespace engine
