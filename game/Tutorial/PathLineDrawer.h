/*
 * Declares a component driven through DrawLine and ClearLine, with public fields that set its
 * look. The visual mode is not a field of its own: it follows from which arrow asset is set, and
 * the pool remembers the mode it was built for so that a change can be noticed.
 */
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class JsonTemplate;
class LineRenderer;
class Sprite;
class SpriteRenderer;
class Transform;
} // namespace engine

// Draws the tutorial's path from the player to the tracked target: a plain line, or a chain of arrows
// copied from a template or built around a sprite. Arrows are pooled: a shorter chain hides the surplus.
class PathLineDrawer : public engine::Component {
public:
    enum class ArrowVisualMode { None = 0, Template = 1, Sprite = 2 };

    // One pooled arrow. Transform is the root that is placed, shown and hidden; the sprite
    // renderer and visual transform are filled in sprite mode only.
    struct ArrowInstance {
        engine::Ref<engine::Transform> Transform;
        engine::Vector3 OriginalScale{1, 1, 1};
        ArrowVisualMode Mode = ArrowVisualMode::None;
        engine::Ref<engine::SpriteRenderer> SpriteRenderer;
        engine::Ref<engine::Transform> VisualTransform;
    };

    static constexpr float MinArrowSpacing = 0.1f;
    static constexpr float MinArrowScale = 0.01f;

    void Awake() override;
    void OnDestroy() override;

    void DrawLine(engine::Vector3 start, engine::Vector3 end);
    void ClearLine();

    [[nodiscard]] ArrowVisualMode ActiveVisualMode() const { return _activeVisualMode; }
    [[nodiscard]] const std::vector<ArrowInstance>& Arrows() const { return _arrowInstances; }
    [[nodiscard]] engine::LineRenderer* Line() const { return _lineRenderer.Get(); }

    static void RegisterFields(engine::FieldRegistry<PathLineDrawer>& r);

    // Added to the height of both ends, so it lifts the path without tilting it.
    float _yOffset = 0.5f;
    engine::AssetRef<engine::JsonTemplate> _arrowTemplate;
    std::shared_ptr<engine::Sprite> _arrowSprite;
    engine::Color _arrowSpriteColor{1, 1, 1, 1};
    int _arrowSpriteSortingOrder = 0;
    // The smallest gap once more than one arrow fits; the remainder is shared out, so length 5.7
    // at spacing 1 gives gaps of 1.14.
    float _arrowSpacing = 1.0f;
    float _arrowScale = 1.0f;
    bool _flattenToGroundPlane = true;

private:
    [[nodiscard]] ArrowVisualMode DetermineVisualMode() const;
    void ConfigureLineRenderer();
    void RefreshArrowPool();
    void LayArrows(engine::Vector3 start, engine::Vector3 end, float length);
    [[nodiscard]] ArrowInstance CreateArrowInstance(ArrowVisualMode mode);
    void PrepareArrowInstance(ArrowInstance& arrow) const;
    void DestroyArrows();
    void HideArrowsFrom(size_t first);

    engine::Ref<engine::LineRenderer> _lineRenderer;
    // May lag behind DetermineVisualMode until the next refresh.
    ArrowVisualMode _activeVisualMode = ArrowVisualMode::None;
    std::vector<ArrowInstance> _arrowInstances;
};
