#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

template <typename T>
class FieldRegistry;

class RectTransform;

// The on-screen stick: press and drag inside `background` to move `handle`; Direction() is the handle's
// offset from the centre over the background's radius (length at most 1, 0 inside the dead zone).
// Release recentres it. Switching the component off makes it ignore touches; the movement lock first
// delivers a synthetic release (a fresh PointerEventData to OnPointerUp) to recentre it.
class VirtualJoystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<VirtualJoystick>& r);

    // Defaults to this object's rect.
    [[nodiscard]] RectTransform* background() const;
    void SetBackground(RectTransform* background) { _background = background; }
    [[nodiscard]] RectTransform* handle() const { return _handle.Get(); }
    void SetHandle(RectTransform* handle) { _handle = handle; }
    // How far the handle travels, in background radii.
    [[nodiscard]] float handleRange() const { return _handleRange; }
    void SetHandleRange(float range) { _handleRange = range < 0.0f ? 0.0f : range; }
    // Inputs shorter than this (0..1) read as zero.
    [[nodiscard]] float deadZone() const { return _deadZone; }
    void SetDeadZone(float value) { _deadZone = value < 0.0f ? 0.0f : value; }

    [[nodiscard]] Vector2 Direction() const { return _input; }
    [[nodiscard]] float Horizontal() const { return _input.x; }
    [[nodiscard]] float Vertical() const { return _input.y; }
    [[nodiscard]] bool isHeld() const { return _held; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Any release recentres, real or synthetic, whatever pointer it names.
    void OnPointerUp(PointerEventData& eventData) override;

private:
    void MoveTo(Vector2 screenPosition);

    Ref<RectTransform> _background;
    Ref<RectTransform> _handle;
    float _handleRange = 1.0f;
    float _deadZone = 0.0f;
    Vector2 _input;
    bool _held = false;
    int _pointerId = 0;
};

} // namespace engine
