#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <typename T>
class FieldRegistry;

class Graphic;

// An on/off switch flipped by a click; its graphic (the check mark) is shown while on.
// onValueChanged is raised for every change except through SetIsOnWithoutNotify.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<Toggle>& r);

    [[nodiscard]] bool isOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    [[nodiscard]] Graphic* graphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);
    [[nodiscard]] UIEvent<bool>& onValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic(bool instant);

    bool _isOn = true;
    Ref<Graphic> _graphic;
    UIEvent<bool> _onValueChanged;
};

} // namespace engine
