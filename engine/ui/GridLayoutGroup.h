#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

template <typename T>
class FieldRegistry;

// Children in equal cells of cellSize, filled row by row (or column by column) from a start corner.
// With a fixed column (row) count the other count follows from the number of children; flexible fits as
// many cells as the rect allows. Cells take the child alignment as a block inside the padded rect.
class GridLayoutGroup : public LayoutGroup {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<GridLayoutGroup>& r);

    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    [[nodiscard]] Corner startCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner) { SetProperty(_startCorner, corner); }
    [[nodiscard]] Axis startAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis) { SetProperty(_startAxis, axis); }
    [[nodiscard]] Vector2 cellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size);
    [[nodiscard]] Vector2 spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing);
    [[nodiscard]] Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { SetProperty(_constraint, constraint); }
    // At least 1.
    [[nodiscard]] int constraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing{0.0f, 0.0f};
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

} // namespace engine
