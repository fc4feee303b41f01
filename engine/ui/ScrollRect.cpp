/*
 * Moves a content rect inside a view rect by dragging, by spring or glide, or by a normalized
 * position. UpdateBounds measures both rects in the view's space, CalculateOffset tells how far
 * the content must shift to cover the view again, and SetContentAnchoredPosition applies a move on
 * the enabled axes. OnBeginDrag records a starting point from which each OnDrag derives the
 * position. LateUpdate runs the free motion, samples the velocity during a drag and raises the
 * change event.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {
namespace {

// How far content dragged past its edge is drawn: less and less as it goes further.
float RubberDelta(float overStretching, float viewSize) {
    // The result approaches viewSize as the drag grows and keeps the sign of the overshoot. In a
    // view of 100, an overshoot of 100 is drawn as (1 - 1 / 1.55) * 100, about 35.5.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = _viewport.Get())
        return v;
    return RectTransform::FromTransform(&transform());
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* content = _content.Get();
    if (!view || !content)
        return;
    _viewBounds = view->rect();
    const auto corners = content->GetWorldCorners();
    float xMin = Mathf::Infinity, yMin = Mathf::Infinity, xMax = Mathf::NegativeInfinity, yMax = Mathf::NegativeInfinity;
    // Boxing the four corners in view space gives rotated or scaled content its axis-aligned
    // extent.
    for (const Vector3& c : corners) {
        const Vector3 p = view->InverseTransformPoint(c);
        xMin = Mathf::Min(xMin, p.x);
        yMin = Mathf::Min(yMin, p.y);
        xMax = Mathf::Max(xMax, p.x);
        yMax = Mathf::Max(yMax, p.y);
    }
    _contentBounds = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
    // Content smaller than the view is treated as view-sized, placed by its pivot, so it cannot wander.
    const Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = _viewBounds.size()[axis] - _contentBounds.size()[axis];
        if (excess <= 0.0f)
            continue;
        // With a view of 100, content of 60 and pivot 0.5, excess is 40 and min moves down by 20.
        // Pivot 0 keeps the min edge in place, pivot 1 the max edge.
        const float min = _contentBounds.min()[axis] - excess * pivot[axis];
        const float size = _viewBounds.size()[axis];
        if (axis == 0)
            _contentBounds = Rect(min, _contentBounds.y, size, _contentBounds.height);
        else
            _contentBounds = Rect(_contentBounds.x, min, _contentBounds.width, size);
    }
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted)
        return offset;
    // `delta` tries out a move that has not been applied; zero tests the content where it stands.
    const Vector2 min = _contentBounds.min() + delta;
    const Vector2 max = _contentBounds.max() + delta;
    if (_horizontal) {
        const float maxOffset = _viewBounds.xMax() - max.x;
        const float minOffset = _viewBounds.xMin() - min.x;
        // A view of 0..100 over content at 10..210 gives minOffset -10, the shift that closes the
        // gap on the left. The 0.001 margin keeps rounding noise from counting as an overshoot.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (_vertical) {
        const float maxOffset = _viewBounds.yMax() - max.y;
        const float minOffset = _viewBounds.yMin() - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    // Callers must have checked `_content`, as it is dereferenced here without a test.
    RectTransform* content = _content.Get();
    const Vector2 current = content->anchoredPosition();
    if (!_horizontal)
        position.x = current.x;
    if (!_vertical)
        position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        content->SetAnchoredPosition(position);
        // Measuring again after a move keeps `_contentBounds` in step with the position for
        // whatever the caller does next.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left)
        _velocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (eventData.button != PointerEventData::InputButton::Left || !_content || !view)
        return;
    UpdateBounds();
    _pointerStartLocal = Vector2::Zero();
    // From where the press began, so the content follows the finger exactly, threshold included.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.pressPosition, _pointerStartLocal))
        return;
    _contentStartPosition = _content->anchoredPosition();
    // Set last, so a failed conversion starts no drag and OnDrag ignores the events that follow.
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (!_dragging || eventData.button != PointerEventData::InputButton::Left || !_content || !view)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, local))
        return;
    UpdateBounds();
    // Derived from the start of the drag and not added up per event, so a clamped or damped step
    // leaves no error in the next one.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    const Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    // The full offset puts the content back at its edge, which is the Clamped result. Elastic then
    // returns part of the overshoot: 100 too far right in a view of 100 gives offset -100, and
    // subtracting about -35.5 leaves the content 35.5 past the edge.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, _viewBounds.width);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, _viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left)
        _dragging = false;
}

void ScrollRect::OnDisable() {
    // Otherwise a drag cut short by disabling would still count as held after enabling, and
    // LateUpdate would skip the free motion.
    _dragging = false;
    _velocity = Vector2::Zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content || !viewRect())
        return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::Zero());
    // The velocity sample below divides by dt, so a frame with no elapsed time must not get there.
    if (dt > 0.0f) {
        if (!_dragging && (offset != Vector2::Zero() || _velocity != Vector2::Zero())) {
            Vector2 position = content->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = _velocity[axis];
                    // The target is the edge itself. SmoothDamp updates `speed`, which is stored
                    // back in `_velocity` so the spring carries on from it next frame.
                    position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                       _elasticity, Mathf::Infinity, dt);
                    if (std::abs(speed) < 1.0f)
                        speed = 0.0f;
                    _velocity[axis] = speed;
                } else if (_inertia) {
                    // Raising the rate to dt makes the decay independent of frame rate: at 0.135,
                    // a speed of 1000 falls to 135 after one second, however many frames that
                    // takes.
                    _velocity[axis] *= std::pow(_decelerationRate, dt);
                    // Exponential decay only creeps towards zero, so a speed below 1 is cut off to
                    // let the glide end.
                    if (std::abs(_velocity[axis]) < 1.0f)
                        _velocity[axis] = 0.0f;
                    position[axis] += _velocity[axis] * dt;
                } else {
                    _velocity[axis] = 0.0f;
                }
            }
            if (_movementType == MovementType::Clamped) {
                // Tests the new position before it is applied, so a glide that would pass the edge
                // is stopped there within the same frame.
                offset = CalculateOffset(position - content->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (_dragging && _inertia) {
            // `_prevPosition` must still hold the earlier position here, which is why it is
            // updated only further down.
            const Vector2 newVelocity = (content->anchoredPosition() - _prevPosition) / dt;
            // At dt 0.02 a fifth of the new velocity is blended in, so one jerky frame does not
            // decide the speed of the glide.
            _velocity = Vector2::Lerp(_velocity, newVelocity, dt * 10.0f);
        }
    }
    const Vector2 now = content->anchoredPosition();
    if (!_hasPrev || _viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        now.x != _prevPosition.x || now.y != _prevPosition.y) {
        // The first pass only records a baseline and raises no event.
        if (_hasPrev)
            _onValueChanged.Invoke(normalizedPosition());
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        // `now` was read before the handlers ran, so a move made by a handler shows up as a change
        // in the next LateUpdate.
        _prevPosition = now;
        _hasPrev = true;
    }
}

float ScrollRect::NormalizedOnAxis(int axis) {
    UpdateBounds();
    const float contentSize = _contentBounds.size()[axis];
    const float viewSize = _viewBounds.size()[axis];
    // With nothing hidden the division below would be by zero or less, so the answer is one end or
    // the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return _viewBounds.min()[axis] > _contentBounds.min()[axis] ? 1.0f : 0.0f;
    // A view of 0..100 over content at -50..250 gives (0 + 50) / (300 - 100) = 0.25.
    return (_viewBounds.min()[axis] - _contentBounds.min()[axis]) / (contentSize - viewSize);
}

Vector2 ScrollRect::normalizedPosition() {
    if (!_content || !viewRect())
        return Vector2::Zero();
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    UpdateBounds();
    const float hidden = _contentBounds.size()[axis] - _viewBounds.size()[axis];
    // The inverse of NormalizedOnAxis: value 0.25 with 200 hidden puts the content's min 50 below
    // the view's min.
    const float contentMin = _viewBounds.min()[axis] - value * hidden;
    Vector2 position = content->anchoredPosition();
    const float target = position[axis] + contentMin - _contentBounds.min()[axis];
    if (std::abs(position[axis] - target) > 0.01f) {
        position[axis] = target;
        // Set directly on the content, so this also works on an axis that is closed to dragging.
        content->SetAnchoredPosition(position);
        _velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    if (!_content || !viewRect())
        return;
    SetNormalizedPositionOnAxis(value.x, 0);
    SetNormalizedPositionOnAxis(value.y, 1);
}

} // namespace engine
