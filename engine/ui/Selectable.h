#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

template <typename T>
class FieldRegistry;

class Graphic;

// Base of the interactive widgets: an interactable switch (combined with the canvas groups above),
// pointer hover and press tracking, and a colour-tint transition of its target graphic.
// A disabled component takes no events at all; a non-interactable one takes them but does nothing.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // Adds this base's designer fields to a concrete class's registration (see UITypes.cpp).
    template <typename T>
    static void AddFields(FieldRegistry<T>& r);

    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    ~Selectable() override;

    [[nodiscard]] bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    [[nodiscard]] Transition transition() const { return _transition; }
    void SetTransition(Transition transition);
    [[nodiscard]] const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    // The graphic tinted by the transition and hit by pointers; defaults to the graphic on this object.
    [[nodiscard]] Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    // Own switch, enabled and active, and every canvas group above allows interaction.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] SelectionState currentSelectionState() const { return _state; }
    [[nodiscard]] bool isPointerInside() const { return _pointerInside; }
    [[nodiscard]] bool isPointerDown() const { return _pointerDown; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Re-evaluates the state and transitions when it changed. The UI system calls it before each render.
    void RefreshState();

protected:
    Selectable() = default;
    [[nodiscard]] SelectionState EvaluateState() const;
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;
    SelectionState _state = SelectionState::Normal;
    bool _pointerInside = false;
    bool _pointerDown = false;
};

} // namespace engine
