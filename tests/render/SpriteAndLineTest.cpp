/*
 * Checks what sprites and lines hand to the render device and what geometry they build. The
 * fixture tests create game objects, call Frame() and then look at the transparent draws from
 * Drawn() or at the line's BuiltVertices(), so a changed setting shows in the geometry after the
 * next Frame(). Refused arguments are checked through a LogCapture, by counting error lines and
 * those that quote the texture's or object's name.
 */
#include "RenderFixture.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace {

using namespace engine;
using render_test::RenderFixture;

// At 100 pixels per unit the 200 x 100 texture gives a sprite of 2 x 1 units; the empty rectangle
// takes the whole texture.
std::shared_ptr<Sprite> MakeSprite(Vector2 pivot = {0.5f, 0.5f}) {
    auto texture = std::make_shared<Texture2D>(200, 100, "Arrow");
    return Sprite::Create(texture, {}, pivot, 100.0f);
}

using SpriteRendererTest = RenderFixture;

TEST_F(SpriteRendererTest, DrawsItsSizeAroundThePivotTintedAndBlended) {
    GameObject* go = GameObject::Create("Arrow");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->SetSprite(MakeSprite({0, 0}));
    sprite->SetColor(Color::Red());
    Frame();
    auto drawn = Drawn(RenderPass::Transparent);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].material->shader().name(), "Sprites/Default");
    EXPECT_EQ(drawn[0].firstVertexColor, Color32(255, 0, 0, 255));
    EXPECT_EQ(drawn[0].vertexCount, 4u);
    const Bounds b = sprite->bounds();
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 1, 0)) << "200 x 100 pixels at 100 per unit, pivot bottom-left";
    EXPECT_TRUE(Drawn(RenderPass::Opaque).empty());
}

// The entries are created in neither the expected order nor plain distance order. Both sprites of
// order 0 must come before both of order 2, and within one order the sprite at z 5 is drawn before
// the one at z -5, so that nearer ones blend over farther ones.
TEST_F(SpriteRendererTest, SortingOrderComesBeforeDistance) {
    struct Entry {
        const char* name;
        float z;
        int order;
    };
    const Entry entries[] = {
        {"near-high", -5, 2}, {"far-low", 5, 0}, {"near-low", -5, 0}, {"far-high", 5, 2}};
    for (const Entry& e : entries) {
        GameObject* go = GameObject::Create(e.name);
        go->transform().SetPosition({0, 0, e.z});
        auto* sprite = go->AddComponent<SpriteRenderer>();
        sprite->SetSprite(MakeSprite());
        sprite->SetSortingOrder(e.order);
    }
    Frame();
    std::vector<std::string> order;
    for (const auto& d : Drawn(RenderPass::Transparent))
        order.push_back(d.renderer->gameObject().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"far-low", "near-low", "far-high", "near-high"}));
}

TEST(Sprite, RefusesRectanglesOutsideItsTexture) {
    LogCapture log;
    auto texture = std::make_shared<Texture2D>(16, 16, "Tiny");
    // The rectangle starts at 8 and is 16 long, so it ends at 24, past the texture's 16 pixels.
    EXPECT_EQ(Sprite::Create(texture, Rect(8, 8, 16, 16)), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
    EXPECT_EQ(Sprite::Create(texture, {}, {0.5f, 0.5f}, 0.0f), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // Three errors but two names: the call with a null texture has no name to quote.
    EXPECT_EQ(log.Count(LogLevel::Error, "'Tiny'"), 2);
}

class LineRendererTest : public RenderFixture {
protected:
    LineRenderer* MakeLine(std::vector<Vector3> points) {
        GameObject* go = GameObject::Create("Path");
        line = go->AddComponent<LineRenderer>();
        line->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Sprites/Default"), "Line"));
        line->SetPositions(points);
        return line;
    }
    // Null until a test calls MakeLine, which stores the line here as well as returning it.
    LineRenderer* line = nullptr;
};

TEST_F(LineRendererTest, VertexCountsFollowJoinsAndCaps) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        int corners;
        int caps;
        bool loop;
        size_t vertices;
    };
    const std::vector<Vector3> bend{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    // Each point gives two vertices, so 2 points make 4 and 3 make 6. A join with 4 corner
    // vertices adds 1 + 5, giving 12. Four cap vertices add 2 * (1 + 3) = 8 at each end, giving 4
    // + 16 = 20. Closing the loop adds one more pair: 6 + 2 = 8.
    const Case cases[] = {
        {"one segment", {{0, 0, 0}, {2, 0, 0}}, 0, 0, false, 4},
        {"a bend", bend, 0, 0, false, 6},
        {"a bend with a round join", bend, 4, 0, false, 6 + (1 + 5)},
        {"round caps", {{0, 0, 0}, {2, 0, 0}}, 0, 4, false, 4 + 2 * (2 * (1 + 3))},
        {"a closed loop", bend, 0, 0, true, 8},
    };
    MakeLine({});
    // One line serves all cases, so each case sets all four settings and nothing carries over from
    // the one before.
    for (const Case& c : cases) {
        line->SetPositions(c.points);
        line->SetNumCornerVertices(c.corners);
        line->SetNumCapVertices(c.caps);
        line->SetLoop(c.loop);
        Frame();
        EXPECT_EQ(line->BuiltVertices().size(), c.vertices) << c.what;
        ASSERT_EQ(Drawn(RenderPass::Transparent).size(), 1u) << c.what;
    }
}

TEST_F(LineRendererTest, WidthAndColourRunFromStartToEnd) {
    MakeLine({{0, 0, 0}, {4, 0, 0}});
    line->SetStartWidth(0.2f);
    line->SetEndWidth(1.0f);
    line->SetStartColor(Color::Red());
    line->SetEndColor(Color::Blue());
    Frame();
    const auto& v = line->BuiltVertices();
    ASSERT_EQ(v.size(), 4u);
    // Vertices come in pairs across the ribbon: 0 and 1 at the first point, 2 and 3 at the last.
    // The distance within a pair is the width there.
    EXPECT_NEAR(Vector3::Distance(v[0].position, v[1].position), 0.2f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(v[2].position, v[3].position), 1.0f, 1e-5f);
    EXPECT_EQ(v[0].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(v[3].color, Color32(0, 0, 255, 255));
}

TEST_F(LineRendererTest, AlignmentDecidesWhichWayTheRibbonFaces) {
    MakeLine({{-2, 0, 0}, {2, 0, 0}}); // across the camera's view
    line->SetAlignment(LineAlignment::View);
    Frame();
    auto v = line->BuiltVertices();
    // Facing the camera at -Z: spread up and down, not towards it.
    EXPECT_NEAR(std::fabs(v[0].position.y - v[1].position.y), 1.0f, 1e-4f);
    EXPECT_LT(std::fabs(v[0].position.z - v[1].position.z), 1e-4f);

    line->SetAlignment(LineAlignment::TransformZ);
    // The points lie on the X axis, which is also the axis of this rotation, so only the ribbon's
    // facing can change.
    line->transform().SetRotation(Quaternion::Euler(-90, 0, 0)); // forward is up: the ribbon lies flat
    Frame();
    v = line->BuiltVertices();
    EXPECT_LT(std::fabs(v[0].position.y - v[1].position.y), 1e-4f);
    EXPECT_NEAR(std::fabs(v[0].position.z - v[1].position.z), 1.0f, 1e-4f);
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectAndBadIndicesAreRefused) {
    MakeLine({{0, 0, 0}, {1, 0, 0}});
    line->SetUseWorldSpace(false);
    line->transform().SetPosition({0, 3, 0});
    Frame();
    const auto& v = line->BuiltVertices();
    // The middle of a pair lies on the line itself, so the local point (0, 0, 0) must come out at
    // the object's position.
    EXPECT_EQ((v[0].position + v[1].position) * 0.5f, Vector3(0, 3, 0));

    LogCapture log;
    // Two points allow indices 0 and 1. The refused value must not turn up later: the third point
    // added below is expected to be (1, 0, 0), not (9, 9, 9).
    line->SetPosition(2, {9, 9, 9});
    EXPECT_EQ(log.Count(LogLevel::Error, "'Path'"), 1);
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3(1, 0, 0)) << "new points copy the last";
    line->SetPositionCount(0);
    line->SetSharedMaterials({});
    Frame();
    EXPECT_TRUE(device->Draws().empty());
}

} // namespace
