#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectOffset.h"

#include <optional>

namespace engine {
class GridLayoutGroup;
class RectTransform;
} // namespace engine

namespace Tumblewick {

// Sizes a grid's cells to its width: a fixed number of columns, each cell as wide as the padded width
// allows and `_aspect` times as tall. Reapplied when the rectangle's width changes.
class ResponsiveGrid : public engine::Component {
public:
    // floor((width - padding - spacing between columns) / columns), never below 0; columns of 0 or
    // less count as 1.
    [[nodiscard]] static float CellWidth(float width, const engine::RectOffset& padding, float spacingX, int columns);

    void Apply();

    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;

    static void RegisterFields(engine::FieldRegistry<ResponsiveGrid>& r);

    int _columns = 3;
    engine::Vector2 _spacing{24.0f, 24.0f};
    std::optional<engine::RectOffset> _padding = engine::RectOffset{24, 24, 24, 24};
    float _aspect = 1.0f;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::GridLayoutGroup> _grid;

private:
    float _lastWidth = 0.0f;
};

} // namespace Tumblewick
