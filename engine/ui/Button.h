#pragma once

#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <typename T>
class FieldRegistry;

// A clickable widget: a press and release on it (without a drag taking the press over) raises onClick,
// when the button is enabled, active and interactable. Scene bindings run first, then code listeners.
class Button : public Selectable, public IPointerClickHandler {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<Button>& r);

    [[nodiscard]] UIEvent<>& onClick() { return _onClick; }
    // What a click does; does nothing while the button cannot be interacted with.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;

private:
    UIEvent<> _onClick;
};

} // namespace engine
