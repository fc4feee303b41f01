#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <typename T>
class FieldRegistry;

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along the slider or from code.
// The fill rect's anchors and the handle's position follow the value. onValueChanged is raised for
// every change of the value except through SetValueWithoutNotify.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<Slider>& r);

    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    [[nodiscard]] float minValue() const { return _minValue; }
    void SetMinValue(float value);
    [[nodiscard]] float maxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    [[nodiscard]] bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);
    [[nodiscard]] Direction direction() const { return _direction; }
    void SetDirection(Direction direction);
    [[nodiscard]] RectTransform* fillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    [[nodiscard]] RectTransform* handleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    // Clamped to the range and rounded when whole numbers are on.
    [[nodiscard]] float value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0..1 along the range; 0 when the range is empty.
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float value);

    [[nodiscard]] UIEvent<float>& onValueChanged() { return _onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    [[nodiscard]] float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    [[nodiscard]] int axis() const;
    [[nodiscard]] bool reversed() const;
    [[nodiscard]] RectTransform* clickRect() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    Vector2 _offset;
    UIEvent<float> _onValueChanged;
};

} // namespace engine
