/*
 * Keeps an on/off state and fades the graphic's alpha to match; clicks and setters meet in Set,
 * which ignores unchanged values.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic(true);
}

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value)
        return;
    _isOn = value;
    // Fades over 0.1 only while active and enabled; otherwise the alpha jumps. The graphic is
    // updated before listeners run.
    ShowGraphic(!isActiveAndEnabled());
    if (notify)
        _onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* g = _graphic.Get())
        g->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable())
        return;
    SetIsOn(!_isOn);
}

} // namespace engine
