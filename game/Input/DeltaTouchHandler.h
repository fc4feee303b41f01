#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace Tumblewick {

// The touch look area: reports the drag delta of the current frame, in screen units. A frame in which no drag
// event arrived reads zero, so a finger resting on the area does not turn the camera while a steady drag
// (the same delta every frame) keeps turning it.
class DeltaTouchHandler : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    [[nodiscard]] engine::Vector2 Delta() const { return _delta; }
    [[nodiscard]] bool IsPressed() const { return _isPressed; }

    // Pointer events come in the frame's input step, before Update.
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void Update() override;

private:
    engine::Vector2 _delta;
    bool _isPressed = false;
    bool _dragArrived = false;
};

} // namespace Tumblewick
