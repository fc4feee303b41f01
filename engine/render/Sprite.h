#pragma once

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture2D.h"

#include <memory>

namespace engine {

// A rectangle of a texture drawn as a quad: its size in world units is the rectangle's pixels divided by
// pixelsPerUnit, placed so the pivot (0..1 of the rectangle, 0.5 = centre) sits at the object's origin.
class Sprite final : public Object {
public:
    // The whole texture when rect is empty. Null with an error for a missing texture or a rectangle outside
    // it.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture,
                                                        Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
                                                        float pixelsPerUnit = 100.0f);

    [[nodiscard]] const std::shared_ptr<const Texture2D>& texture() const { return _texture; }
    [[nodiscard]] Rect rect() const { return _rect; }
    [[nodiscard]] Vector2 pivot() const { return _pivot; }
    [[nodiscard]] float pixelsPerUnit() const { return _pixelsPerUnit; }
    // Texture coordinates of rect, 0..1.
    [[nodiscard]] Rect uv() const;
    // World-size box relative to the origin.
    [[nodiscard]] Rect localBounds() const;

    Sprite(std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

private:
    std::shared_ptr<const Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
};

} // namespace engine
