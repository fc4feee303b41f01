#include "FakeGlyphs.h"
#include "RenderFixture.h"

#include "engine/render/TextLabel.h"
#include "engine/render/TextLayout.h"

namespace {

using namespace engine;
using render_test::FakeGlyphs;
using render_test::RenderFixture;

TEST(TextLayout, MeasuresAndPlacesLinesByPivotAndAlignment) {
    FakeGlyphs font;
    TextLayoutSettings s;
    s.lineHeight = 2.0f; // a tenth of the font's 20-pixel line: glyphs are 1 wide, the ascent is 1
    s.pivot = {0, 0};
    s.alignment = TextAlignment::Right;
    EXPECT_EQ(TextLayout::Measure(font, "ab\ncde", s), Vector2(3, 4));

    QuadBatch quads;
    TextLayout::Build(font, "ab\ncde", s, quads);
    ASSERT_EQ(quads.QuadCount(), 5u);
    // First line "ab", right-aligned in a 3-wide block: starts at x 1; its baseline is the ascent below the
    // top.
    EXPECT_EQ(quads.vertices()[0].position, Vector3(1, 3, 0));
    EXPECT_EQ(quads.vertices()[2].position, Vector3(2, 4, 0));
    // Second line starts at the left edge, one line lower.
    EXPECT_EQ(quads.vertices()[8].position, Vector3(0, 1, 0));

    quads.Clear();
    s.pivot = {0.5f, 0.5f};
    s.alignment = TextAlignment::Center;
    s.mirrorX = true;
    TextLayout::Build(font, "ab", s, quads);
    EXPECT_EQ(quads.vertices()[0].position.x, 1.0f) << "centred, and running to -X";
    EXPECT_EQ(quads.vertices()[2].position.x, 0.0f);
}

TEST(TextLayout, DecodesUtf8AndSkipsInvisibleGlyphs) {
    FakeGlyphs font;
    QuadBatch quads;
    TextLayout::Build(font, "\xC3\xA9 \xE2\x82\xAC", {}, quads); // "é €"
    EXPECT_EQ(quads.QuadCount(), 2u);
    EXPECT_EQ(font.last, U'\u20AC');
    quads.Clear();
    TextLayout::Build(font, "\xC3", {}, quads); // a cut-off sequence
    EXPECT_EQ(font.last, U'\uFFFD');
}

using TextLabelTest = RenderFixture;

TEST_F(TextLabelTest, DrawsItsGlyphsAndLaysOutAgainOnlyWhenSomethingChanges) {
    auto font = std::make_shared<FakeGlyphs>();
    GameObject* go = GameObject::Create("Bot");
    auto* label = go->AddComponent<TextLabel>();
    label->SetFont(font);
    label->SetText("Bob");
    label->SetColor(Color::Yellow());
    Frame();
    auto drawn = Drawn(RenderPass::Transparent);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].vertexCount, 12u);
    EXPECT_EQ(drawn[0].firstVertexColor, Color32::FromColor(Color::Yellow()));
    EXPECT_EQ(drawn[0].texture, &font->Atlas());

    const int requests = font->requests;
    Frame();
    Frame();
    EXPECT_EQ(font->requests, requests) << "steady text is not laid out again";
    label->SetText("Bobby");
    Frame();
    EXPECT_EQ(Drawn(RenderPass::Transparent)[0].vertexCount, 20u);
}

TEST_F(TextLabelTest, ReadsFromTheSideItsForwardPointsToOrTurnsToTheCamera) {
    auto font = std::make_shared<FakeGlyphs>();
    GameObject* go = GameObject::Create("Bot");
    auto* label = go->AddComponent<TextLabel>();
    label->SetFont(font);
    label->SetText("AB");
    label->SetFaceCamera(true);
    Frame();
    // The camera is at -Z; facing it, the first letter must be on the camera's left (world -X).
    auto drawn = Drawn(RenderPass::Transparent);
    ASSERT_EQ(drawn.size(), 1u);
    const auto& model = drawn[0].model;
    // Mirrored and centred, glyph 0 covers local x 0..0.15 and glyph 1 covers -0.15..0.
    EXPECT_LT(model.MultiplyPoint3x4({0.15f, 0, 0}).x, model.MultiplyPoint3x4({-0.15f, 0, 0}).x);
}

TEST_F(TextLabelTest, WithoutAFontItWarnsOnceAndDrawsNothing) {
    LogCapture log;
    GameObject* go = GameObject::Create("Bot");
    go->AddComponent<TextLabel>()->SetText("Bob");
    Frame();
    Frame();
    EXPECT_TRUE(device->Draws().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Bot'"), 1);

    auto font = std::make_shared<FakeGlyphs>();
    GlyphProvider::SetDefault(font);
    Frame();
    EXPECT_EQ(device->Draws().size(), 1u) << "the default font serves labels without their own";
    GlyphProvider::SetDefault(nullptr);
}

} // namespace
