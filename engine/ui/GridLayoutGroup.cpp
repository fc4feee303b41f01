/*
 * Arranges children in equal cells, first reporting the size the grid wants and then placing the
 * cells. The horizontal input comes from a column count and the vertical input from a row count.
 * In flexible mode the row count depends on the rect's current width, so the horizontal layout has
 * to be applied before the vertical input is calculated. The horizontal placing pass only sizes
 * the children; the vertical one positions them on both axes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <climits>

namespace engine {
namespace {
// Division rounded up, so a partly filled row still counts: 7 children in 3 columns give (7 + 2) /
// 3 = 3 rows. A divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
} // namespace

void GridLayoutGroup::SetCellSize(Vector2 size) {
    if (size.x == _cellSize.x && size.y == _cellSize.y)
        return;
    _cellSize = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    if (spacing.x == _spacing.x && spacing.y == _spacing.y)
        return;
    _spacing = spacing;
    SetDirty();
}

// Counts below 1 are raised to 1, because the count later serves as a divisor when children are
// assigned to cells.
void GridLayoutGroup::SetConstraintCount(int count) { SetProperty(_constraintCount, count < 1 ? 1 : count); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
    } else {
        // A flexible grid can shrink to a single column but prefers a roughly square shape: 10
        // children have a root of about 3.16, which rounds up to 4 columns.
        minColumns = 1;
        preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(count)));
    }
    const float pad = static_cast<float>(padding().horizontal());
    // Each column is counted with a spacing after it, and the one after the last column is taken
    // off again. Three columns of 100 with spacing 10 and no padding come to 330 - 10 = 320.
    SetLayoutInputForAxis(pad + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
                          pad + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x,
                          -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        const float width = rectTransform().rect().width;
        // One spacing is added to the width because n columns have only n - 1 gaps. A width of 320
        // with cells of 100 and spacing 10 gives 330.001 / 110, so 3 columns fit. The extra 0.001
        // keeps a rounding error from dropping a column that fits exactly, and the Max keeps one
        // column in a rect that is too narrow.
        const int cellCountX = Mathf::Max(
            1, Mathf::FloorToInt((width - static_cast<float>(padding().horizontal()) + _spacing.x + 0.001f) /
                                 (_cellSize.x + _spacing.x)));
        minRows = CeilDiv(count, cellCountX);
    }
    const float minSpace =
        static_cast<float>(padding().vertical()) + (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes only; positions are set in the vertical pass once both sizes are known.
        for (RectTransform* child : children) {
            // Both anchors go to the same point, so the size delta is the child's whole size and
            // does not depend on the parent's.
            child->SetAnchorMin(Vector2::Up());
            child->SetAnchorMax(Vector2::Up());
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    const Vector2 size = rectTransform().rect().size();
    int cellCountX = 1;
    int cellCountY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellCountX = _constraintCount;
        if (count > cellCountX)
            cellCountY = CeilDiv(count, cellCountX);
    } else if (_constraint == Constraint::FixedRowCount) {
        cellCountY = _constraintCount;
        if (count > cellCountY)
            cellCountX = CeilDiv(count, cellCountY);
    } else {
        cellCountX = _cellSize.x + _spacing.x <= 0.0f
                         ? INT_MAX
                         : Mathf::Max(1, Mathf::FloorToInt((size.x - static_cast<float>(padding().horizontal()) +
                                                            _spacing.x + 0.001f) /
                                                           (_cellSize.x + _spacing.x)));
        cellCountY = _cellSize.y + _spacing.y <= 0.0f
                         ? INT_MAX
                         : Mathf::Max(1, Mathf::FloorToInt((size.y - static_cast<float>(padding().vertical()) +
                                                            _spacing.y + 0.001f) /
                                                           (_cellSize.y + _spacing.y)));
    }

    // The corner's value holds two flags: the remainder by 2 means right, the quotient means
    // lower. LowerRight is 3, so both are 1 and both axes get mirrored.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int cellsPerMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    // The main axis decides how many children go into a line before the next one starts. The
    // actual counts are then cut down to the cells really occupied, so alignment moves the filled
    // block and not empty cells. With 5 children filling rows in a space for 4 by 6 cells, the
    // block is 4 wide and CeilDiv(5, 4) = 2 high.
    if (_startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualX = Mathf::Clamp(cellCountX, 1, Mathf::Max(count, 1));
        actualY = Mathf::Clamp(cellCountY, 1, Mathf::Max(CeilDiv(count, cellsPerMainAxis), 1));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = Mathf::Clamp(cellCountY, 1, Mathf::Max(count, 1));
        actualX = Mathf::Clamp(cellCountX, 1, Mathf::Max(CeilDiv(count, cellsPerMainAxis), 1));
    }
    const Vector2 required(static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
                           static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));

    for (int i = 0; i < count; ++i) {
        int x = _startAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int y = _startAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        // Mirrors inside the occupied block, not the whole rect: with 4 occupied columns, column 0
        // becomes 3 and column 3 becomes 0.
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        RectTransform& child = *children[static_cast<size_t>(i)];
        SetChildAlongAxisWithSize(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x);
        SetChildAlongAxisWithSize(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y);
    }
}

} // namespace engine
