#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <typename T>
class FieldRegistry;

class RectTransform;

// A scroll view: dragging moves `content` inside `viewport` (this object's rect when unset) along the
// enabled axes. Clamped movement stops at the content's edges, elastic movement springs back, unrestricted
// does neither. With inertia the content keeps gliding after release and slows by decelerationRate per
// second. Moves on unscaled time in LateUpdate, so it works while the game is paused. With both axes off
// dragging does nothing, and code may place the content freely.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<ScrollRect>& r);

    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    [[nodiscard]] RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    [[nodiscard]] RectTransform* viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    [[nodiscard]] bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    [[nodiscard]] bool vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    [[nodiscard]] MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    [[nodiscard]] float elasticity() const { return _elasticity; }
    void SetElasticity(float value) { _elasticity = value; }
    [[nodiscard]] bool inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    [[nodiscard]] float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float value) { _decelerationRate = value; }

    [[nodiscard]] Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    [[nodiscard]] bool isDragging() const { return _dragging; }
    // 0 at the left / bottom end of the content, 1 at the right / top end.
    [[nodiscard]] Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    void StopMovement() { _velocity = Vector2::Zero(); }

    // Raised with normalizedPosition when the content moved or either rect changed.
    [[nodiscard]] UIEvent<Vector2>& onValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    [[nodiscard]] RectTransform* viewRect() const;
    void UpdateBounds();
    [[nodiscard]] Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    [[nodiscard]] float NormalizedOnAxis(int axis);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    UIEvent<Vector2> _onValueChanged;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    // Both in the view's local space.
    Rect _viewBounds;
    Rect _contentBounds;
    Rect _prevViewBounds;
    Rect _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasPrev = false;
};

} // namespace engine
