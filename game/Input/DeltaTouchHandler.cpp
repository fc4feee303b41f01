#include "game/Input/DeltaTouchHandler.h"

#include "engine/ui/PointerEventData.h"

namespace Tumblewick {

void DeltaTouchHandler::OnBeginDrag(engine::PointerEventData& /*eventData*/) {}

void DeltaTouchHandler::OnDrag(engine::PointerEventData& eventData) {
    _delta = eventData.dragging ? eventData.delta : engine::Vector2::Zero();
    _dragArrived = true;
}

void DeltaTouchHandler::OnEndDrag(engine::PointerEventData& /*eventData*/) { _delta = engine::Vector2::Zero(); }

void DeltaTouchHandler::OnPointerDown(engine::PointerEventData& /*eventData*/) { _isPressed = true; }

void DeltaTouchHandler::OnPointerUp(engine::PointerEventData& /*eventData*/) { _isPressed = false; }

void DeltaTouchHandler::Update() {
    // Comparing with the previous frame's delta would drop a steady drag every other frame.
    if (!_dragArrived)
        _delta = engine::Vector2::Zero();
    _dragArrived = false;
}

} // namespace Tumblewick
