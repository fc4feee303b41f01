/*
 * Turns the UI's pointer-down and pointer-up callbacks into two separate events without arguments.
 */
#include "game/Input/MultiEventButton.h"

namespace Tumblewick {

void MultiEventButton::OnPointerDown(engine::PointerEventData& /*eventData*/) { OnButtonDown.Raise(); }

void MultiEventButton::OnPointerUp(engine::PointerEventData& /*eventData*/) { OnButtonUp.Raise(); }

} // namespace Tumblewick
