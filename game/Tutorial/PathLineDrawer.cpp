/*
 * Shows a path between two points as a two-point line or as a row of evenly spaced arrows. Awake
 * finds or adds the line renderer, and DrawLine works out the mode afresh from the fields: a
 * template wins over a sprite, and with neither the plain line is used. Arrows live in a pool that
 * grows on demand, and laying arrows first discards the pool if it was built for another mode.
 * Both ends are raised by the height offset before anything is measured.
 */
#include "game/Tutorial/PathLineDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The path's yellow (255, 235, 4).
constexpr engine::Color PathColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr float LineWidth = 0.1f;

} // namespace

void PathLineDrawer::RegisterFields(engine::FieldRegistry<PathLineDrawer>& r) {
    using T = PathLineDrawer;
    r.Field("_yOffset", &T::_yOffset)
        .Field("_arrowTemplate", &T::_arrowTemplate)
        .Field("_arrowSprite", &T::_arrowSprite)
        .Field("_arrowSpriteColor", &T::_arrowSpriteColor)
        .Field("_arrowSpriteSortingOrder", &T::_arrowSpriteSortingOrder)
        .Field("_arrowSpacing", &T::_arrowSpacing)
        .Field("_arrowScale", &T::_arrowScale)
        .Field("_flattenToGroundPlane", &T::_flattenToGroundPlane);
}

void PathLineDrawer::Awake() {
    // A scale of 0 from the scene would make the arrows vanish, so it is raised to 0.01 before any
    // arrow is laid.
    _arrowScale = std::max(_arrowScale, MinArrowScale);
    engine::LineRenderer* line = GetComponent<engine::LineRenderer>();
    if (!line)
        line = gameObject().AddComponent<engine::LineRenderer>();
    _lineRenderer = line;
    ConfigureLineRenderer();
    RefreshArrowPool();
}

void PathLineDrawer::OnDestroy() {
    DestroyArrows();
}

PathLineDrawer::ArrowVisualMode PathLineDrawer::DetermineVisualMode() const {
    if (_arrowTemplate)
        return ArrowVisualMode::Template;
    if (_arrowSprite)
        return ArrowVisualMode::Sprite;
    return ArrowVisualMode::None;
}

void PathLineDrawer::ConfigureLineRenderer() {
    engine::LineRenderer* line = _lineRenderer.Get();
    if (!line)
        return;
    line->SetUseWorldSpace(true);
    line->SetLoop(false);
    line->SetTextureMode(engine::LineTextureMode::Stretch);
    line->SetAlignment(engine::LineAlignment::View);
    line->SetNumCornerVertices(0);
    line->SetNumCapVertices(0);
    line->SetPositionCount(0);
    line->SetStartWidth(LineWidth);
    line->SetEndWidth(LineWidth);
    line->SetStartColor(PathColor);
    line->SetEndColor(PathColor);
    // A material already on the renderer is kept. Without one, a material is built on the sprite
    // shader, and if that shader is not found the slot stays empty.
    if (!line->sharedMaterial())
        if (const engine::Shader* shader = engine::Shader::Find("Sprites/Default"))
            line->SetSharedMaterial(std::make_shared<engine::Material>(shader, "PathLine"));
    // The position count is 0 at this point, so an enabled line still shows nothing until DrawLine
    // gives it two points.
    line->SetEnabled(DetermineVisualMode() == ArrowVisualMode::None);
}

void PathLineDrawer::RefreshArrowPool() {
    const ArrowVisualMode mode = DetermineVisualMode();
    if (mode == ArrowVisualMode::None) {
        DestroyArrows();
        _activeVisualMode = mode;
        return;
    }
    // Template copies and sprite arrows are built differently and cannot be converted, so a mode
    // change discards them all; in the same mode they are kept and restyled in place.
    if (mode != _activeVisualMode)
        DestroyArrows();
    _activeVisualMode = mode;
    for (ArrowInstance& arrow : _arrowInstances)
        PrepareArrowInstance(arrow);
}

void PathLineDrawer::DrawLine(engine::Vector3 start, engine::Vector3 end) {
    start.y += _yOffset;
    end.y += _yOffset;
    const float length = (end - start).Magnitude();
    // The negated comparison also catches a NaN length, which a plain "less or equal" test would
    // let through. LayArrows divides by this length, so zero must not reach it either.
    if (!(length > std::numeric_limits<float>::min())) {
        ClearLine();
        return;
    }
    engine::LineRenderer* line = _lineRenderer.Get();
    if (DetermineVisualMode() == ArrowVisualMode::None) {
        if (line) {
            line->SetEnabled(true);
            line->SetPositionCount(2);
            line->SetPosition(0, start);
            line->SetPosition(1, end);
        }
        return;
    }
    if (line) {
        line->SetPositionCount(0);
        line->SetEnabled(false);
    }
    LayArrows(start, end, length);
}

void PathLineDrawer::LayArrows(engine::Vector3 start, engine::Vector3 end, float length) {
    // One arrow per full spacing, and at least one: length 5.7 at spacing 1 gives 5, length 0.4
    // gives 0 and is raised to 1. The lower limit on spacing keeps a zero field from dividing by
    // zero.
    const int count = std::max(1, static_cast<int>(std::floor(length / std::max(_arrowSpacing, MinArrowSpacing))));
    engine::Vector3 direction = (end - start) / length;
    if (_flattenToGroundPlane) {
        const engine::Vector3 flat{direction.x, 0.0f, direction.z};
        // The direction has length 1, so this asks for a horizontal part longer than 0.01. A
        // nearly vertical path fails the test and keeps its original direction, since there is too
        // little to normalise.
        if (flat.x * flat.x + flat.z * flat.z > 0.0001f)
            direction = flat.Normalized();
    }
    const engine::Quaternion facing = direction.SqrMagnitude() > 0.0f
                                          ? engine::Quaternion::LookRotation(direction, engine::Vector3::Up())
                                          : engine::Quaternion::Identity();

    const ArrowVisualMode mode = DetermineVisualMode();
    // This must come before the pool grows: a refresh after a mode change empties the pool, and
    // the loop below then fills it with arrows of the new mode.
    if (mode != _activeVisualMode)
        RefreshArrowPool();
    while (static_cast<int>(_arrowInstances.size()) < count)
        _arrowInstances.push_back(CreateArrowInstance(mode));

    for (int i = 0; i < count; ++i) {
        ArrowInstance& arrow = _arrowInstances[static_cast<size_t>(i)];
        // Restyling at each draw lets a changed sprite, colour or sorting order show without
        // rebuilding the pool.
        PrepareArrowInstance(arrow);
        engine::Transform* root = arrow.Transform.Get();
        if (!root)
            continue;
        root->gameObject().SetActive(true);
        // Arrows sit at the middle of equal segments: with 4 arrows t is 0.125, 0.375, 0.625 and
        // 0.875, which leaves half a gap at either end.
        const float t = std::clamp((static_cast<float>(i) + 0.5f) / static_cast<float>(count), 0.0f, 1.0f);
        const engine::Vector3 along = engine::Vector3::Lerp(start, end, t);
        // When flattened, the arrows all take the raised height of the start, so the chain stays
        // level even if the end lies higher or lower.
        const float height = _flattenToGroundPlane ? start.y : along.y;
        root->SetPositionAndRotation({along.x, height, along.z}, facing);
        // Scaling from the stored original rather than the current scale keeps repeated draws from
        // compounding: an original of 2 with a factor of 0.5 stays at 1.
        root->SetLocalScale(arrow.OriginalScale * _arrowScale);
    }
    HideArrowsFrom(static_cast<size_t>(count));
}

void PathLineDrawer::ClearLine() {
    if (engine::LineRenderer* line = _lineRenderer.Get()) {
        line->SetPositionCount(0);
        line->SetEnabled(DetermineVisualMode() == ArrowVisualMode::None);
    }
    HideArrowsFrom(0);
}

void PathLineDrawer::HideArrowsFrom(size_t first) {
    for (size_t i = first; i < _arrowInstances.size(); ++i)
        if (engine::Transform* root = _arrowInstances[i].Transform.Get(); root && root->gameObject().activeSelf())
            root->gameObject().SetActive(false);
}

PathLineDrawer::ArrowInstance PathLineDrawer::CreateArrowInstance(ArrowVisualMode mode) {
    ArrowInstance arrow;
    arrow.Mode = mode;
    if (mode == ArrowVisualMode::Sprite) {
        engine::GameObject* root = engine::GameObject::Create("ArrowSpriteRoot");
        root->transform().SetParent(&transform(), false);
        root->transform().SetLocalPosition(engine::Vector3::Zero());
        root->transform().SetLocalRotation(engine::Quaternion::Identity());
        root->transform().SetLocalScale(engine::Vector3::One());
        // The sprite sits on a child so that its 90-degree tilt survives: LayArrows overwrites the
        // root's rotation with the path's direction.
        engine::GameObject* visual = engine::GameObject::Create("Visual");
        visual->transform().SetParent(&root->transform(), false);
        visual->transform().SetLocalPosition(engine::Vector3::Zero());
        // Turned to lie flat on the ground.
        visual->transform().SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        visual->transform().SetLocalScale(engine::Vector3::One());
        arrow.SpriteRenderer = visual->AddComponent<engine::SpriteRenderer>();
        arrow.VisualTransform = &visual->transform();
        arrow.Transform = &root->transform();
        PrepareArrowInstance(arrow);
        root->SetActive(false);
        arrow.OriginalScale = root->transform().localScale();
    } else if (mode == ArrowVisualMode::Template && _arrowTemplate) {
        engine::GameObject* copy = engine::Instantiate(*_arrowTemplate, &transform());
        // If no copy was made, the arrow goes back without a Transform; it still fills its pool
        // slot, and LayArrows skips it.
        if (copy) {
            copy->SetActive(false);
            arrow.Transform = &copy->transform();
            arrow.OriginalScale = copy->transform().localScale();
        }
    }
    return arrow;
}

void PathLineDrawer::PrepareArrowInstance(ArrowInstance& arrow) const {
    engine::SpriteRenderer* sprite = arrow.SpriteRenderer.Get();
    // Template copies keep the look of their template; the sprite fields apply to sprite arrows
    // alone.
    if (arrow.Mode != ArrowVisualMode::Sprite || !sprite)
        return;
    sprite->SetSprite(_arrowSprite);
    sprite->SetColor(_arrowSpriteColor);
    sprite->SetSortingOrder(_arrowSpriteSortingOrder);
    if (engine::Transform* visual = arrow.VisualTransform.Get())
        visual->SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
}

void PathLineDrawer::DestroyArrows() {
    // An arrow's object may already be gone; its reference then yields null, and the clear below
    // still drops the entry.
    for (ArrowInstance& arrow : _arrowInstances)
        if (engine::Transform* root = arrow.Transform.Get())
            engine::Destroy(&root->gameObject());
    _arrowInstances.clear();
}
