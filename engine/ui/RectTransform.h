#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/ui/LayoutComponents.h"

#include <array>
#include <typeinfo>

namespace engine {

template <typename T>
class FieldRegistry;

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;

// The transform of a UI element: a rectangle placed relative to its parent's rectangle by anchors,
// a pivot, an anchored position and a size delta. Create UI objects with GameObject::CreateWith<RectTransform>.
//
// Spaces: the rect is in the element's own local space, whose origin is its pivot. For screen-space
// canvases the world space of the UI is screen pixels (x right, y up, origin bottom-left).
//
// The stored layout values (anchors, pivot, anchoredPosition, sizeDelta) are the truth; the Transform's
// localPosition is kept in step with them. A move made through the plain Transform interface
// (SetLocalPosition, SetPosition, a world-stays reparent) is taken over the next time the layout values
// are read. A change of size is announced to the object's components (OnRectTransformDimensionsChange)
// and carried down to children at once. Main thread only.
class RectTransform : public Transform {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<RectTransform>& r);

    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() { ReportPoseChanges(); }
    ~RectTransform() override;

    [[nodiscard]] Vector2 anchorMin() const { return _anchorMin; }
    [[nodiscard]] Vector2 anchorMax() const { return _anchorMax; }
    [[nodiscard]] Vector2 pivot() const { return _pivot; }
    [[nodiscard]] Vector2 sizeDelta() const { return _sizeDelta; }
    [[nodiscard]] Vector2 anchoredPosition() const;
    [[nodiscard]] Vector3 anchoredPosition3D() const;
    // Lower-left and upper-right corners relative to the anchors.
    [[nodiscard]] Vector2 offsetMin() const;
    [[nodiscard]] Vector2 offsetMax() const;
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    // Moves the rect so that the anchored position is kept relative to the new pivot point.
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetAnchoredPosition3D(Vector3 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The rectangle in local space (origin at the pivot).
    [[nodiscard]] Rect rect() const;
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vector3, 4> GetLocalCorners() const;
    [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;

    // Keeps the anchors; sets sizeDelta so the rect has `size` along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the axis to one parent edge and places the rect `inset` from it with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Both anchors at `anchor`, and the size and anchored position along `axis`, in one write (a layout group
    // placing a child): as the setters would leave them, with the layout worked out once; the other axis keeps
    // its size and position. A write that changes nothing costs a few compares.
    void SetLayoutAlongAxis(Vector2 anchor, int axis, float size, float anchoredPosition);

    // The rect of the parent (zero when the parent is not a RectTransform).
    [[nodiscard]] Rect ParentRect() const;
    [[nodiscard]] RectTransform* parentRect() const;

    // `t` as a RectTransform, or null. The usual case costs one compare; other kinds take the full cast.
    [[nodiscard]] static RectTransform* FromTransform(Transform* t) {
        if (t && &typeid(*t) == &typeid(RectTransform))
            return static_cast<RectTransform*>(t);
        return dynamic_cast<RectTransform*>(t);
    }
    [[nodiscard]] static const RectTransform* FromTransform(const Transform* t) {
        return FromTransform(const_cast<Transform*>(t));
    }

    // The object's layout elements, controllers and ignorers, brought up to date with its components.
    [[nodiscard]] const LayoutComponents& layoutComponents() const {
        _layoutComponents.Sync(gameObject());
        return _layoutComponents;
    }

    // Cached per-object UI parts, registered by the components themselves while enabled.
    [[nodiscard]] Graphic* graphic() const { return _graphic; }
    [[nodiscard]] Canvas* canvasHere() const { return _canvas; }
    [[nodiscard]] CanvasGroup* canvasGroupHere() const { return _canvasGroup; }
    [[nodiscard]] RectMask2D* rectMaskHere() const { return _rectMask; }

protected:
    void OnParentChanged() override;
    void OnChildOrderChanged() override;
    // The drawn graphic here moved on screen: the UI's kept batches are stale.
    void OnWorldPoseChanged() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Graphic;
    friend class Canvas;
    friend class CanvasGroup;
    friend class RectMask2D;

    // Where the anchored position is measured from, in the parent's local space.
    [[nodiscard]] Vector2 AnchorReference(const Rect& parentRect) const;
    [[nodiscard]] Rect ComputeRect(const Rect& parentRect) const;
    // Takes over a move made through the plain Transform interface, measured against `parentRect`.
    void AdoptExternalMove(const Rect& parentRect) const;
    // Writes localPosition from the layout values against the current parent rect, then refreshes the rect.
    void ApplyLayoutValues();
    void RefreshRect();
    void OnParentRectChanged(const Rect& oldParentRect);
    void NotifyDimensionsChanged();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    mutable Vector2 _anchoredPosition{0.0f, 0.0f};
    // The localPosition (x, y) this transform last wrote; a different value means someone moved it directly.
    mutable float _writtenX = 0.0f;
    mutable float _writtenY = 0.0f;
    Rect _rect{-50.0f, -50.0f, 100.0f, 100.0f};
    Ref<RectTransform> _lastParent;

    Graphic* _graphic = nullptr;
    Canvas* _canvas = nullptr;
    CanvasGroup* _canvasGroup = nullptr;
    RectMask2D* _rectMask = nullptr;
    mutable LayoutComponents _layoutComponents;
};

} // namespace engine
