/*
 * Combines hover, press and interactability into one state and tints a target graphic to match.
 * Pointer handlers and SetInteractable change the flags, then RefreshState works out the state and
 * starts a fade only if it differs. Enabling, disabling and changing the colours, transition or
 * graphic apply the tint at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UISystem.h"

namespace engine {

Selectable::~Selectable() = default;

void Selectable::Awake() {
    if (!_targetGraphic)
        _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UISystem::Of(gameObject().world()).RegisterSelectable(*this);
    // Assigned directly because RefreshState would skip the tint when the state happens to be
    // unchanged.
    _state = EvaluateState();
    DoStateTransition(_state, true);
}

void Selectable::OnDisable() {
    UISystem::Of(gameObject().world()).UnregisterSelectable(*this);
    // Clearing both flags keeps an old hover or press from showing at the next OnEnable.
    _pointerInside = false;
    _pointerDown = false;
    _state = SelectionState::Normal;
    DoStateTransition(_state, true);
}

void Selectable::SetInteractable(bool value) {
    if (_interactable == value)
        return;
    _interactable = value;
    // Drops a held press, so switching back on does not return to Pressed. The hover flag stays,
    // so Highlighted can come back.
    if (!value)
        _pointerDown = false;
    RefreshState();
}

void Selectable::SetTransition(Transition transition) {
    _transition = transition;
    if (isActiveAndEnabled())
        DoStateTransition(_state, true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    if (isActiveAndEnabled())
        DoStateTransition(_state, true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    if (isActiveAndEnabled())
        DoStateTransition(_state, true);
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(transform());
}

Selectable::SelectionState Selectable::EvaluateState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    // The order of the tests is the precedence: Disabled, Pressed, Highlighted. A press outlasts
    // the pointer leaving, since OnPointerExit clears only the hover flag. Selected is not
    // produced here.
    if (_pointerDown)
        return SelectionState::Pressed;
    if (_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    if (!isActiveAndEnabled())
        return;
    const SelectionState state = EvaluateState();
    // Repeated calls with an unchanged state end here and do not start the fade again.
    if (state == _state)
        return;
    _state = state;
    DoStateTransition(state, false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* graphic = _targetGraphic.Get();
    if (_transition != Transition::ColorTint || !graphic)
        return;
    Color tint = _colors.normalColor;
    switch (state) {
    case SelectionState::Normal: tint = _colors.normalColor; break;
    case SelectionState::Highlighted: tint = _colors.highlightedColor; break;
    case SelectionState::Pressed: tint = _colors.pressedColor; break;
    case SelectionState::Selected: tint = _colors.selectedColor; break;
    case SelectionState::Disabled: tint = _colors.disabledColor; break;
    }
    graphic->CrossFadeColor(tint * _colors.colorMultiplier, instant ? 0.0f : _colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    if (IsInteractable())
        _pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    // Cleared without asking IsInteractable, so a press ends even if a canvas group blocked
    // interaction meanwhile.
    _pointerDown = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshState();
}

} // namespace engine
