/*
 * Fits a fixed number of grid columns into a rectangle by computing a whole-unit cell width and
 * pushing it, with spacing and padding, to the layout group. Enabling applies it unconditionally;
 * later dimension callbacks do so only when the width differs from the last one applied.
 */
#include "game/UI/Hud/ResponsiveGrid.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tumblewick {
namespace {

bool Approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    // The tolerance is a millionth of the larger value. The tiny floor keeps the strict comparison
    // true for 0 and 0.
    return std::abs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

} // namespace

void ResponsiveGrid::RegisterFields(engine::FieldRegistry<ResponsiveGrid>& r) {
    r.Field("_columns", &ResponsiveGrid::_columns)
        .Field("_spacing", &ResponsiveGrid::_spacing)
        .Field("_padding", &ResponsiveGrid::_padding)
        .Field("_aspect", &ResponsiveGrid::_aspect)
        .Field("_rt", &ResponsiveGrid::_rt)
        .Field("_grid", &ResponsiveGrid::_grid);
}

float ResponsiveGrid::CellWidth(float width, const engine::RectOffset& padding, float spacingX, int columns) {
    const int count = std::max(columns, 1);
    const float free = width - static_cast<float>(padding.left) - static_cast<float>(padding.right) -
                       spacingX * static_cast<float>(count - 1);
    // With width 500, side paddings of 24, spacing 24 and 3 columns, 404 is left and each cell
    // gets 134. Rounding down keeps the row from exceeding the width.
    return std::max(0.0f, std::floor(free / static_cast<float>(count)));
}

void ResponsiveGrid::OnEnable() {
    Apply();
}

void ResponsiveGrid::OnRectTransformDimensionsChange() {
    if (_rt && !Approximately(_rt->rect().width, _lastWidth))
        Apply();
}

void ResponsiveGrid::Apply() {
    if (!_rt || !_grid || !_padding)
        return;
    const float width = _rt->rect().width;
    // Stored before the grid is changed, so a dimension callback at this same width does not apply
    // the layout again.
    _lastWidth = width;
    const int columns = std::max(_columns, 1);
    const float cell = CellWidth(width, *_padding, _spacing.x, columns);
    _grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    _grid->SetConstraintCount(columns);
    _grid->SetSpacing(_spacing);
    _grid->SetPadding(*_padding);
    _grid->SetCellSize({cell, _aspect * cell});
}

} // namespace Tumblewick
