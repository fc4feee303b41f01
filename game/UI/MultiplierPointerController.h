#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace Tumblewick {

// The results screen's pointer: sweeps over a row of multiplier cells on real time (the game is paused
// while the screen is up) until the stop control is pressed, then snaps to the nearest cell and locks it.
class MultiplierPointerController : public engine::Component {
public:
    // Multipliers for array positions 0..4 whose own value is missing or below 1.
    static constexpr std::array<int32_t, 5> DefaultSequence{3, 4, 5, 4, 3};

    // Raised on locking, with CurrentMultiplier().
    engine::Event<int32_t> SelectionLocked;

    // Rebuilds the cell positions and sweeps again from the first cell; with one cell it locks at once,
    // raising SelectionLocked inside the call.
    void Restart();
    void SetStopButtonVisible(bool visible);
    // At least 0.01 units per second.
    void SetMovementSpeed(float unitsPerSecond);
    [[nodiscard]] bool HasSelection() const { return _selectionLocked; }
    // 1 while nothing is locked; otherwise the locked cell's multiplier, values below 2 counting as 1.
    [[nodiscard]] int32_t CurrentMultiplier() const;
    [[nodiscard]] bool IsMoving() const { return _isMoving; }
    [[nodiscard]] int32_t SelectedIndex() const { return _selectedIndex; }
    // The stop control's click; public so tests and scene bindings can press it.
    void HandleStopClicked();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterFields(engine::FieldRegistry<MultiplierPointerController>& r);

    engine::Ref<engine::RectTransform> _pointer;
    std::vector<engine::Ref<engine::RectTransform>> _cells;
    std::vector<int32_t> _multipliers{3, 4, 5, 4, 3};
    engine::Ref<engine::Button> _stopButton;
    float _unitsPerSecond = 600.0f;
    bool _pingPong = true;
    engine::Ref<engine::RectTransform> _pointerParent;

private:
    [[nodiscard]] int32_t MultiplierAt(size_t arrayPosition) const;
    void RebuildPositions();
    void AdvanceTarget();
    void LockSelectionAtIndex(int32_t index);
    void PlacePointer(float x);

    std::vector<float> _cellPositions;
    std::vector<int32_t> _cellMultipliers;
    float _basePointerY = 0.0f;
    int32_t _direction = 1;
    int32_t _currentIndex = 0;
    int32_t _targetIndex = 0;
    bool _isMoving = false;
    bool _selectionLocked = false;
    int32_t _selectedIndex = -1;
};

} // namespace Tumblewick
