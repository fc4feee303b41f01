/*
 * Sweeps a pointer across a row of cells and turns the place where it is stopped into a
 * multiplier. Restart measures the cells into two parallel lists, positions and multipliers, and
 * starts the sweep; Update then moves towards one target at a time and AdvanceTarget picks the
 * next. A stop click, or a row of one cell, ends in LockSelectionAtIndex, which snaps the pointer
 * and raises SelectionLocked. The indices kept here refer to the measured lists, which leave out
 * null cells, and not to _cells.
 */
#include "game/UI/MultiplierPointerController.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Tumblewick {

void MultiplierPointerController::RegisterFields(engine::FieldRegistry<MultiplierPointerController>& r) {
    using M = MultiplierPointerController;
    r.Field("_pointer", &M::_pointer)
        .Field("_cells", &M::_cells)
        .Field("_multipliers", &M::_multipliers)
        .Field("_stopButton", &M::_stopButton)
        .Field("_unitsPerSecond", &M::_unitsPerSecond)
        .Field("_pingPong", &M::_pingPong)
        .Field("_pointerParent", &M::_pointerParent);
}

void MultiplierPointerController::Awake() {
    if (_stopButton)
        _stopButton->onClick().AddListener(this, &MultiplierPointerController::HandleStopClicked);
}

void MultiplierPointerController::OnDestroy() {
    if (_stopButton)
        _stopButton->onClick().RemoveListener(this, &MultiplierPointerController::HandleStopClicked);
}

// Disabling ends the sweep without locking anything, and enabling does not resume it; Restart
// does.
void MultiplierPointerController::OnDisable() {
    _isMoving = false;
}

// A configured value wins when it is at least 1, then DefaultSequence, then 1: with {0, 7},
// position 0 gives 3, position 1 gives 7, position 4 gives 3 and position 5 gives 1.
int32_t MultiplierPointerController::MultiplierAt(size_t arrayPosition) const {
    if (arrayPosition < _multipliers.size() && _multipliers[arrayPosition] >= 1)
        return _multipliers[arrayPosition];
    if (arrayPosition < DefaultSequence.size())
        return DefaultSequence[arrayPosition];
    return 1;
}

int32_t MultiplierPointerController::CurrentMultiplier() const {
    if (!_selectionLocked || _selectedIndex < 0 ||
        _selectedIndex >= static_cast<int32_t>(_cellMultipliers.size()))
        return 1;
    const int32_t m = _cellMultipliers[static_cast<size_t>(_selectedIndex)];
    return m < 2 ? 1 : m;
}

void MultiplierPointerController::SetStopButtonVisible(bool visible) {
    if (_stopButton)
        _stopButton->gameObject().SetActive(visible);
}

void MultiplierPointerController::SetMovementSpeed(float unitsPerSecond) {
    _unitsPerSecond = std::max(unitsPerSecond, 0.01f);
}

void MultiplierPointerController::RebuildPositions() {
    _cellPositions.clear();
    _cellMultipliers.clear();
    if (!_pointer)
        return;
    if (!_pointerParent)
        _pointerParent = dynamic_cast<engine::RectTransform*>(_pointer->parent());
    if (!_pointerParent)
        return;
    _basePointerY = _pointer->anchoredPosition().y;
    for (size_t i = 0; i < _cells.size(); ++i) {
        engine::RectTransform* cell = _cells[i].Get();
        if (!cell)
            continue;
        // The centre goes from the cell's own space through world space into the parent's, so
        // cells may sit under different parents.
        const engine::Rect r = cell->rect();
        const engine::Vector3 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f);
        const engine::Vector3 inParent = _pointerParent->InverseTransformPoint(cell->TransformPoint(centre));
        _cellPositions.push_back(inParent.x);
        // Looked up by the position in _cells, so a null cell does not shift the others: with cell
        // 1 of five null and the default values, the list is 3, 5, 4, 3.
        _cellMultipliers.push_back(MultiplierAt(i));
    }
}

void MultiplierPointerController::PlacePointer(float x) {
    _pointer->SetAnchoredPosition({x, _basePointerY});
}

void MultiplierPointerController::Restart() {
    _selectedIndex = -1;
    _selectionLocked = false;
    if (_stopButton) {
        _stopButton->gameObject().SetActive(true);
        _stopButton->SetInteractable(true);
    }
    RebuildPositions();
    if (_pointer && !_cellPositions.empty()) {
        _currentIndex = 0;
        PlacePointer(_cellPositions[0]);
        if (_cellPositions.size() == 1) {
            LockSelectionAtIndex(0);
        } else {
            _isMoving = true;
            _targetIndex = 1;
            _direction = 1;
        }
    } else {
        _isMoving = false;
    }
}

void MultiplierPointerController::Update() {
    if (!_isMoving || !_pointer || _cellPositions.empty())
        return;
    // At 600 units per second a 0.02 s frame moves at most 12 units. MoveTowards stops at the
    // target, so what is left of a step is not carried on to the next cell.
    const float step = _unitsPerSecond * engine::Time::UnscaledDeltaTime();
    const float target = _cellPositions[static_cast<size_t>(_targetIndex)];
    const float x = engine::Mathf::MoveTowards(_pointer->anchoredPosition().x, target, step);
    PlacePointer(x);
    if (engine::Mathf::Approximately(x, target)) {
        _currentIndex = _targetIndex;
        AdvanceTarget();
    }
}

void MultiplierPointerController::AdvanceTarget() {
    const int32_t count = static_cast<int32_t>(_cellPositions.size());
    if (count < 2) {
        _isMoving = false;
        return;
    }
    const int32_t last = count - 1;
    // With three cells the targets run 1, 2, 1, 0, 1 when _pingPong is set and 1, 2, 0, 1, 2 when
    // it is not.
    if (_direction > 0) {
        if (_targetIndex < last) {
            ++_targetIndex;
        } else if (_pingPong) {
            _direction = -1;
            _targetIndex = last - 1;
        } else {
            // Slides back across the row to the first cell and sweeps on forward from there.
            _targetIndex = 0;
        }
    } else if (_targetIndex > 0) {
        --_targetIndex;
    } else {
        _targetIndex = 1;
        _direction = 1;
    }
}

void MultiplierPointerController::HandleStopClicked() {
    if (_selectionLocked || !_pointer || _cellPositions.empty())
        return;
    // Positions -200, 0 and 200 with the pointer at 90 give distances 290, 90 and 110, so index 1
    // is locked.
    const float x = _pointer->anchoredPosition().x;
    size_t nearest = 0;
    float best = std::abs(_cellPositions[0] - x);
    for (size_t i = 1; i < _cellPositions.size(); ++i) {
        const float d = std::abs(_cellPositions[i] - x);
        if (d < best) { // a tie keeps the lower index
            best = d;
            nearest = i;
        }
    }
    LockSelectionAtIndex(static_cast<int32_t>(nearest));
}

// Needs at least one measured cell, since the clamp's upper bound would otherwise be -1; both
// callers check this.
void MultiplierPointerController::LockSelectionAtIndex(int32_t index) {
    _isMoving = false;
    _selectionLocked = true;
    const int32_t clamped = std::clamp(index, 0, static_cast<int32_t>(_cellPositions.size()) - 1);
    _selectedIndex = clamped;
    _currentIndex = clamped;
    _targetIndex = clamped;
    if (_pointer)
        PlacePointer(_cellPositions[static_cast<size_t>(clamped)]);
    if (_stopButton) {
        _stopButton->gameObject().SetActive(false);
        _stopButton->SetInteractable(false);
    }
    // Raised last, so a listener that asks HasSelection or CurrentMultiplier already sees the
    // lock.
    SelectionLocked.Raise(CurrentMultiplier());
}

} // namespace Tumblewick
