/*
 * Turns anchors, pivot, size delta and anchored position into a local position and a rect, and
 * keeps both current down the tree. Setters first adopt any move made directly on the Transform,
 * then change stored values and call ApplyLayoutValues. That writes the position and calls
 * RefreshRect, which re-applies the children and then reports a changed size to the components.
 * Parent and enable changes also mark layouts for rebuild.
 */
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

RectTransform::~RectTransform() = default;

RectTransform* RectTransform::parentRect() const { return FromTransform(parent()); }

// Reads the parent's stored rect without recomputing it, so a parent must update its own rect
// before its children are re-applied. With a zero rect the anchors add nothing: the reference is
// the origin and the size is just the size delta.
Rect RectTransform::ParentRect() const {
    const RectTransform* p = parentRect();
    return p ? p->_rect : Rect();
}

// The pivot picks the point between the two anchors. For a parent spanning -200 to 200, anchors 0
// and 1 and pivot 0.25 give -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return parentRect.min() + Vector2::Scale(parentRect.size(), anchor);
}

// Size delta is added to the span between the anchors: a 400 wide parent, anchors 0 and 1 and a
// delta of -20 give 380, starting at -190 for a centred pivot. With equal anchors the parent's
// size drops out.
Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    const Vector2 size = Vector2::Scale(parentRect.size(), _anchorMax - _anchorMin) + _sizeDelta;
    return Rect(-Vector2::Scale(_pivot, size), size);
}

// Const because getters call it too; it changes only mutable fields. `parentRect` must be the rect
// the current localPosition was set against, or the parent's own change would be mixed into the
// anchored position.
void RectTransform::AdoptExternalMove(const Rect& parentRect) const {
    const Vector3 local = localPosition();
    if (local.x == _writtenX && local.y == _writtenY)
        return;
    _anchoredPosition = Vector2(local.x, local.y) - AnchorReference(parentRect);
    _writtenX = local.x;
    _writtenY = local.y;
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptExternalMove(ParentRect());
    return _anchoredPosition;
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 p = anchoredPosition();
    return {p.x, p.y, localPosition().z};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}

void RectTransform::ApplyLayoutValues() {
    const Vector2 local = AnchorReference(ParentRect()) + _anchoredPosition;
    // Recorded before the write, so code that runs during SetLocalPosition and reads the anchored
    // position doesn't take this write for an outside move.
    _writtenX = local.x;
    _writtenY = local.y;
    const Vector3 current = localPosition();
    if (current.x != local.x || current.y != local.y)
        SetLocalPosition(Vector3(local.x, local.y, current.z));
    RefreshRect();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    // Adoption comes before the new value is stored, because it measures with the current anchors
    // and pivot; without it ApplyLayoutValues would overwrite the outside move. The setters below
    // follow the same order.
    AdoptExternalMove(ParentRect());
    _anchorMin = value;
    ApplyLayoutValues();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    AdoptExternalMove(ParentRect());
    _anchorMax = value;
    ApplyLayoutValues();
}

void RectTransform::SetPivot(Vector2 value) {
    AdoptExternalMove(ParentRect());
    _pivot = value;
    ApplyLayoutValues();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    AdoptExternalMove(ParentRect());
    _sizeDelta = value;
    ApplyLayoutValues();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    AdoptExternalMove(ParentRect());
    _anchoredPosition = value;
    ApplyLayoutValues();
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    SetAnchoredPosition(Vector2(value.x, value.y));
    // Depth isn't a layout value, so it goes straight to the Transform and keeps the x and y just
    // written.
    const Vector3 local = localPosition();
    if (local.z != value.z)
        SetLocalPosition(Vector3(local.x, local.y, value.z));
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // offsetMin() adopts outside moves, so no separate call is needed. The opposite corner stays
    // put: with size 100, pivot 0.5 and position 0, moving the low offset from -50 to -30 gives
    // size 80 and position 10, and the high offset remains 50.
    const Vector2 offset = value - offsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2::One() - _pivot);
    ApplyLayoutValues();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    ApplyLayoutValues();
}

Rect RectTransform::rect() const { return _rect; }

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = _rect;
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners)
        c = TransformPoint(c);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    Vector2 delta = _sizeDelta;
    // Takes off what the anchors already contribute: size 300 in a 400 wide parent with anchors 0
    // and 1 needs a delta of -100.
    delta[i] = size - ParentRect().size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    AdoptExternalMove(ParentRect());
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    _anchorMin[axis] = anchor;
    _anchorMax[axis] = anchor;
    _sizeDelta[axis] = size;
    // Measures from the edge to the pivot, negative when going inward from the top or right. Inset
    // 10, size 100 and pivot 0.5 give 60 from the left and -60 from the right.
    _anchoredPosition[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    ApplyLayoutValues();
}

void RectTransform::SetLayoutAlongAxis(Vector2 anchor, int axis, float size, float anchoredPosition) {
    AdoptExternalMove(ParentRect());
    // The position and rect already follow the stored values: every change of the parent or its rect re-applies
    // them.
    if (anchor == _anchorMin && anchor == _anchorMax && size == _sizeDelta[axis] &&
        anchoredPosition == _anchoredPosition[axis])
        return;
    _anchorMin = anchor;
    _anchorMax = anchor;
    _sizeDelta[axis] = size;
    _anchoredPosition[axis] = anchoredPosition;
    ApplyLayoutValues();
}

void RectTransform::RefreshRect() {
    const Rect old = _rect;
    _rect = ComputeRect(ParentRect());
    // The rect is relative to the pivot, so a plain move stops here. The descent also ends at a
    // child whose own rect comes out the same.
    if (old == _rect)
        return;
    for (Transform* child : Children())
        if (auto* rt = RectTransform::FromTransform(child))
            rt->OnParentRectChanged(old);
    // A new pivot shifts the rect without resizing it: children are re-applied, but components
    // aren't told.
    if (old.width != _rect.width || old.height != _rect.height)
        NotifyDimensionsChanged();
}

void RectTransform::OnParentRectChanged(const Rect& oldParentRect) {
    AdoptExternalMove(oldParentRect);
    ApplyLayoutValues();
}

void RectTransform::NotifyDimensionsChanged() {
    const auto& components = gameObject().Components();
    // Index loop: a handler may add components.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c != this && c->isActiveAndEnabled())
            c->OnRectTransformDimensionsChange();
    }
}

void RectTransform::OnChildOrderChanged() {
    UISystem::MarkDrawDirty(*this);
}

void RectTransform::OnWorldPoseChanged() {
    if (_graphic)
        _graphic->MarkDrawDirty();
}

void RectTransform::OnParentChanged() {
    // A world-stays reparent moved localPosition to keep the world pose; a local-stays one kept it, and then
    // the anchored position is what stays.
    AdoptExternalMove(ParentRect());
    ApplyLayoutValues();
    RectTransform* now = parentRect();
    // The former parent is marked as well, since its layout has lost a child; the reference is
    // kept because parentRect() already returns the new one.
    if (_lastParent.Get() != now) {
        if (RectTransform* old = _lastParent.Get())
            LayoutRebuilder::MarkLayoutForRebuild(*old);
        _lastParent = now;
    }
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnEnable() {
    // Records the starting parent, so a later reparent knows which layout was left.
    _lastParent = parentRect();
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(*this); }

} // namespace engine
