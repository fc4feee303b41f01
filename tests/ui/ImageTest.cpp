/*
 * Checks the mesh an image generates: the area and place covered by partly filled images, and when
 * the mesh is built again. Setters and size changes mark the mesh dirty, and asking for it through
 * Mesh() rebuilds it and clears the mark.
 */
#include "UIFixture.h"

#include "engine/ui/Image.h"

namespace {

using namespace engine;

struct ImageTest : UIFixture {
    // Members are initialised in the order they are declared, so the rect must stand before the
    // image that is added to it.
    RectTransform& rt = MakeRect("Image", nullptr, {200, 100});
    Image* image = rt.gameObject().AddComponent<Image>();
};

TEST_F(ImageTest, FilledImagesCoverTheFilledShareOfTheRect) {
    using M = Image::FillMethod;
    // Area alone would not notice a fill on the wrong side, so a case also names a point inside
    // and one outside. Three eighths clockwise from the top cover the upper right quarter and half
    // of the lower right one: 0.25 + 0.125 = 0.375.
    struct Case {
        const char* name;
        M method;
        int origin;
        bool clockwise;
        float amount;
        float areaShare;
        Vector2 inside, outside; // normalised points that must and must not be covered
    };
    // Radial cuts are made in normalised space, so multiples of 45 degrees meet corners exactly.
    const Case cases[] = {
        {"horizontal from left", M::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {"horizontal from right", M::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {"vertical from top", M::Vertical, 1, true, 0.5f, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
        {"radial 360 quarter clockwise from bottom", M::Radial360, 0, true, 0.25f, 0.25f, {0.1f, 0.1f}, {0.9f, 0.1f}},
        {"radial 360 quarter counter-clockwise", M::Radial360, 0, false, 0.25f, 0.25f, {0.9f, 0.1f}, {0.1f, 0.1f}},
        {"radial 360 three eighths from top", M::Radial360, 2, true, 0.375f, 0.375f, {0.9f, 0.9f}, {0.1f, 0.9f}},
        {"radial 180 half from the bottom edge", M::Radial180, 0, true, 0.5f, 0.5f, {0.1f, 0.5f}, {0.9f, 0.5f}},
        {"radial 90 half from the lower left", M::Radial90, 0, true, 0.5f, 0.5f, {0.1f, 0.5f}, {0.5f, 0.1f}},
        {"nothing", M::Radial360, 0, true, 0.0f, 0.0f, {2, 2}, {0.5f, 0.5f}},
    };
    image->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const VertexHelper& mesh = image->Mesh();
        EXPECT_NEAR(mesh.Area(), c.areaShare * 200 * 100, 0.05f);
        auto covered = [&](Vector2 n) {
            // The rect is centred on its origin, so the normalised point (0.1, 0.5) becomes (-80,
            // 0).
            const Vector2 p(-100 + n.x * 200, -50 + n.y * 100);
            const auto& v = mesh.vertices();
            const auto& idx = mesh.indices();
            // Writing the bound as i + 2 avoids an unsigned subtraction, which would wrap for the
            // empty mesh of the zero amount.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
                const float s1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                const float s2 = (d.x - b.x) * (p.y - b.y) - (d.y - b.y) * (p.x - b.x);
                const float s3 = (a.x - d.x) * (p.y - d.y) - (a.y - d.y) * (p.x - d.x);
                // The point is in the triangle when it lies on the same side of all three edges.
                // Both signs are accepted so that the winding does not matter, and a point on an
                // edge counts as covered.
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
                    return true;
            }
            return false;
        };
        // An amount of zero covers nothing, so that case has no inside point to test.
        if (c.amount > 0) {
            EXPECT_TRUE(covered(c.inside));
        }
        EXPECT_FALSE(covered(c.outside));
    }
    image->SetFillAmount(1.0f);
    EXPECT_NEAR(image->Mesh().Area(), 200 * 100, 0.05f);
    // Amounts below the range are clamped to zero when they are set.
    image->SetFillAmount(-3.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(ImageTest, MeshIsRebuiltOnlyWhenMarkedDirty) {
    const VertexHelper& first = image->Mesh();
    EXPECT_FALSE(image->verticesDirty());
    EXPECT_EQ(first.currentVertCount(), 4);
    image->SetColor(Color::Red());
    EXPECT_TRUE(image->verticesDirty());
    EXPECT_EQ(image->Mesh().vertices()[0].color, Color32(255, 0, 0, 255));
    rt.SetSizeDelta({300, 100}); // a size change marks it too
    EXPECT_TRUE(image->verticesDirty());
    // The third vertex lies on the right edge, which for a centred rect 300 wide is at x = 150.
    EXPECT_FLOAT_EQ(image->Mesh().vertices()[2].position.x, 150);
}

} // namespace
