/*
 * Cuts a checked rectangle out of a shared texture and derives the two boxes a quad needs from it.
 * Create does the checking, so the constructor can dereference the texture and localBounds can
 * divide by pixels per unit. The rectangle stays in pixels, and both boxes are worked out again on
 * each call.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace engine {

Sprite::Sprite(std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit) {
    // Read through the member, because the parameter has been moved from and is null by now.
    SetName(_texture->Name());
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        LogError("Sprite: no texture");
        return nullptr;
    }
    // Must come before the range test: a width or height of zero or less selects the whole
    // texture.
    if (rect.width <= 0.0f || rect.height <= 0.0f)
        rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    if (rect.xMin() < 0.0f || rect.yMin() < 0.0f || rect.xMax() > texture->width() ||
        rect.yMax() > texture->height()) {
        LogError(fmt::format("Sprite of '{}': rectangle {}x{} at ({}, {}) is outside the {}x{} texture",
                             texture->Name(), rect.width, rect.height, rect.x, rect.y, texture->width(),
                             texture->height()));
        return nullptr;
    }
    if (pixelsPerUnit <= 0.0f) {
        LogError(fmt::format("Sprite of '{}': pixels per unit must be above 0, got {}", texture->Name(),
                             pixelsPerUnit));
        return nullptr;
    }
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

Rect Sprite::uv() const {
    const float w = static_cast<float>(_texture->width());
    const float h = static_cast<float>(_texture->height());
    // Pixels 16 to 32 of a 64 wide texture become 0.25 to 0.5.
    return Rect::MinMaxRect(_rect.xMin() / w, _rect.yMin() / h, _rect.xMax() / w, _rect.yMax() / h);
}

Rect Sprite::localBounds() const {
    const float w = _rect.width / _pixelsPerUnit;
    const float h = _rect.height / _pixelsPerUnit;
    // 100x50 pixels at 100 per unit with a centred pivot give a 1x0.5 box starting at (-0.5,
    // -0.25).
    return Rect(-_pivot.x * w, -_pivot.y * h, w, h);
}

} // namespace engine
