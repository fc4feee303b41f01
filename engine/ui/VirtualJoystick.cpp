/*
 * Turns a press and drag into a stick direction. Press and drag both go through MoveTo, which
 * stores the input and places the handle; release zeroes both.
 */
#include "engine/ui/VirtualJoystick.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* VirtualJoystick::background() const {
    if (RectTransform* bg = _background.Get())
        return bg;
    return RectTransform::FromTransform(&transform());
}

void VirtualJoystick::OnPointerDown(PointerEventData& eventData) {
    _held = true;
    _pointerId = eventData.pointerId;
    MoveTo(eventData.position);
}

void VirtualJoystick::OnDrag(PointerEventData& eventData) {
    // Other fingers cannot drag the stick, though a new press takes it over.
    if (_held && eventData.pointerId == _pointerId)
        MoveTo(eventData.position);
}

void VirtualJoystick::OnPointerUp(PointerEventData&) {
    _held = false;
    _input = Vector2::Zero();
    if (RectTransform* h = _handle.Get())
        h->SetAnchoredPosition(Vector2::Zero());
}

void VirtualJoystick::MoveTo(Vector2 screenPosition) {
    RectTransform* bg = background();
    if (!bg)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*bg, screenPosition, local))
        return;
    const Rect r = bg->rect();
    const Vector2 radius = r.size() * 0.5f;
    // Written as a negated comparison so NaN is rejected along with zero, before the divisions
    // below.
    if (!(radius.x > 0.0f) || !(radius.y > 0.0f))
        return;
    const Vector2 fromCentre = local - r.center();
    Vector2 input(fromCentre.x / radius.x, fromCentre.y / radius.y);
    const float magnitude = input.Magnitude();
    // With a radius of 100, an offset of (120, 160) gives (1.2, 1.6), length 2, and is cut to
    // (0.6, 0.8). Lengths from the dead zone up to 1 pass unchanged.
    if (magnitude > 1.0f)
        input = input / magnitude;
    else if (magnitude < _deadZone)
        input = Vector2::Zero();
    _input = input;
    if (RectTransform* h = _handle.Get())
        h->SetAnchoredPosition(Vector2::Scale(input, radius) * _handleRange);
}

} // namespace engine
