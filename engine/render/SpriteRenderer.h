#pragma once

#include "engine/core/Color.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

// Draws a sprite in the object's XY plane, tinted by color, blended after opaque geometry and ordered by
// sorting order (then back to front). Starts with the shared "Sprites/Default" material.
class SpriteRenderer final : public Renderer {
public:
    // Designer data keys (see RenderTypes.cpp).
    static void RegisterFields(FieldRegistry<SpriteRenderer>& r);

    SpriteRenderer();

    [[nodiscard]] const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    [[nodiscard]] Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    [[nodiscard]] bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    [[nodiscard]] bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    [[nodiscard]] Bounds bounds() const override;

    // The shared material on "Sprites/Default" sprites start with.
    [[nodiscard]] static std::shared_ptr<Material> DefaultMaterial();

protected:
    void Submit(RenderQueue& queue, const RenderView& view) override;

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    QuadBatch _quad;
};

} // namespace engine
