/*
 * Turns a pointer position along a track into a value between two limits, and shows that value
 * through the anchors of a fill and a handle rect. OnPointerDown and OnDrag lead to UpdateDrag,
 * which finds the pointer's fraction of the track and passes it to SetNormalizedValue. Set clamps,
 * stores, redraws and then notifies, so listeners find the visuals already up to date.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

int Slider::axis() const {
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

float Slider::ClampValue(float value) const {
    float v = Mathf::Clamp(value, _minValue, _maxValue);
    if (_wholeNumbers)
        v = Mathf::Round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    // This also ends the recursion when a listener sets the same value again.
    if (clamped == _value)
        return;
    _value = clamped;
    UpdateVisuals();
    if (notify)
        _onValueChanged.Invoke(_value);
}

// Range and rounding changes re-clamp the value; a value that moves because of them is announced.
void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
    // Set returns early if the value still fits, yet its place on the track has moved: 5 in 0..10
    // lies at 0.5, but in -10..10 at 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(_minValue, _maxValue))
        return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(_minValue, _maxValue, value)); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without telling listeners.
    Set(_value, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        // At n = 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed; the other
        // axis stays fully stretched.
        if (reversed())
            anchorMin[a] = 1.0f - n;
        else
            anchorMax[a] = n;
        fill->SetAnchorMin(anchorMin);
        fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 anchorMin = Vector2::Zero();
        Vector2 anchorMax = Vector2::One();
        // Both anchors meet in one point, so the handle moves along the axis without being
        // stretched.
        anchorMin[a] = anchorMax[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

RectTransform* Slider::clickRect() const {
    // The handle's anchors are fractions of its parent, so that parent is the track; the fill's
    // parent serves when there is no handle.
    if (RectTransform* handle = _handleRect.Get())
        if (RectTransform* area = handle->parentRect())
            return area;
    if (RectTransform* fill = _fillRect.Get())
        if (RectTransform* area = fill->parentRect())
            return area;
    return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = clickRect();
    if (!area)
        return;
    const Rect r = area->rect();
    const int a = axis();
    // The negated form turns away NaN as well as zero and negative sizes.
    if (!(r.size()[a] > 0.0f))
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, local))
        return;
    // Shifts the origin from the pivot to the rect's min corner. On a track 200 long, a point at
    // 60 with offset 10 gives t = 0.25, or 0.75 when reversed.
    local -= r.position();
    const float t = Mathf::Clamp01((local - _offset)[a] / r.size()[a]);
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable() || eventData.button != PointerEventData::InputButton::Left)
        return;
    // A press on the track must not inherit the offset of an earlier grab.
    _offset = Vector2::Zero();
    // Grabbing the handle keeps it where it was taken; pressing elsewhere jumps the value there.
    RectTransform* handle = _handleRect.Get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position)) {
        // The offset runs from the handle's pivot to the grab point; UpdateDrag subtracts it so
        // the handle does not jump under the pointer.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position, local))
            _offset = local;
    } else {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsInteractable() || eventData.button != PointerEventData::InputButton::Left)
        return;
    UpdateDrag(eventData);
}

// Without the threshold, small movements can adjust the value too.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

} // namespace engine
