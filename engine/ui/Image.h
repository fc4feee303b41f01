#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <memory>

namespace engine {

template <typename T>
class FieldRegistry;

// A rectangle drawn in a colour, optionally textured, optionally filled only in part: a bar filled from
// one side (horizontal, vertical) or a pie cut (radial 90, 180, 360) from an origin, clockwise or not.
// The fill is cut in the rect's normalised space, so a radial cut of 45 degrees meets the corner.
class Image : public Graphic, public ILayoutElement {
public:
    // Designer fields (see UITypes.cpp).
    static void RegisterFields(FieldRegistry<Image>& r);

    enum class Type { Simple = 0, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins by method: horizontal Left 0 / Right 1; vertical Bottom 0 / Top 1; radial 90 the corner
    // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; radial 180 the edge Bottom 0, Left 1, Top 2,
    // Right 3; radial 360 the side the cut starts from, Bottom 0, Right 1, Top 2, Left 3.

    [[nodiscard]] Type type() const { return _type; }
    void SetType(Type type);
    [[nodiscard]] FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    [[nodiscard]] int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    // 0..1 (clamped).
    [[nodiscard]] float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    [[nodiscard]] bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    [[nodiscard]] bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);

    // The texture and the part of it shown (uv 0..1); no texture draws the colour alone.
    [[nodiscard]] const std::shared_ptr<const Texture2D>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Texture2D> texture, Rect uvRect = Rect(0, 0, 1, 1));
    [[nodiscard]] Rect uvRect() const { return _uvRect; }
    // The picture: a whole texture (designer data names it by path, "sprites/Skull.png").
    [[nodiscard]] const std::shared_ptr<const Texture2D>& sprite() const { return _texture; }
    void SetSprite(std::shared_ptr<const Texture2D> sprite) { SetTexture(std::move(sprite)); }
    void SetSpriteAsset(AssetRef<Texture2D> sprite) { SetTexture(sprite.Shared()); }
    [[nodiscard]] const Texture2D* mainTexture() const override { return _texture.get(); }
    // Size of the shown texture part in pixels (0 without a texture); the preferred layout size.
    [[nodiscard]] Vector2 nativeSize() const;
    void SetNativeSize();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    [[nodiscard]] float minWidth() const override { return 0.0f; }
    [[nodiscard]] float preferredWidth() const override { return nativeSize().x; }
    [[nodiscard]] float flexibleWidth() const override { return -1.0f; }
    [[nodiscard]] float minHeight() const override { return 0.0f; }
    [[nodiscard]] float preferredHeight() const override { return nativeSize().y; }
    [[nodiscard]] float flexibleHeight() const override { return -1.0f; }
    [[nodiscard]] int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // The drawn rect: the whole rect, or the largest part with the texture's aspect when preserving it.
    [[nodiscard]] Rect DrawingRect() const;
    void AddNormalisedPolygon(VertexHelper& vh, const Vector2* points, int count) const;
    void AddRadial(VertexHelper& vh) const;

    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    std::shared_ptr<const Texture2D> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace engine
