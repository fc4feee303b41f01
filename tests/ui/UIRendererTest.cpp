#include "EventFixture.h"

#include "engine/core/Mathf.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

#include <functional>

namespace {

using namespace engine;

struct UIRendererTest : EventFixture {
    UIRenderer& renderer = ui.renderer();

    // Screen bounds of the vertices the batches use.
    Rect DrawnBounds(size_t batch) {
        // Vertices are reached through the batch's index range because the vertex array is shared
        // by all batches. The caller must pass an index below the number of batches.
        const auto& b = renderer.batches()[batch];
        // Infinite starting values let the first vertex replace all four bounds.
        float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = Mathf::NegativeInfinity, y1 = Mathf::NegativeInfinity;
        for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
            const Vector3 p = renderer.vertices()[renderer.indices()[i]].position;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

TEST_F(UIRendererTest, BatchesFollowCanvasOrderAndBreakOnTextureChanges) {
    // Created first but sorted higher, so the drawing order has to come from the sorting order and
    // not from creation.
    Canvas& top = MakeCanvas("Top", 1);
    MakeImage("OnTop", *top.rectTransform(), {0, 0}, {10, 10}).SetColor(Color::Blue());
    MakeImage("Back", root, {100, 100}, {50, 40});
    RectTransform& labelRect = MakeRect("Label", &root, {200, 40});
    labelRect.gameObject().AddComponent<Text>()->SetText("Hi");
    MakeImage("Front", root, {0, 0}, {20, 20});
    renderer.Build();
    // Back (untextured), the label (font atlas), Front (untextured), then the higher canvas.
    ASSERT_EQ(renderer.batches().size(), 3u);
    EXPECT_EQ(renderer.batches()[0].texture, nullptr);
    EXPECT_NE(renderer.batches()[1].texture, nullptr);
    EXPECT_EQ(renderer.batches()[2].texture, nullptr);
    EXPECT_EQ(renderer.batches()[2].indexCount, 12u); // Front and OnTop share the untextured batch
    EXPECT_TRUE(RectIs(DrawnBounds(0), {100, 100, 50, 40}));
    // The last index belongs to the blue image, which proves that the higher canvas comes last
    // within the shared batch.
    EXPECT_EQ(renderer.vertices()[renderer.indices().back()].color, Color32(0, 0, 255, 255));
}

TEST_F(UIRendererTest, GroupAlphaTintAndMasksShapeTheVertices) {
    RectTransform& panel = MakeRect("Panel", &root, {1000, 500});
    auto* group = panel.gameObject().AddComponent<CanvasGroup>();
    Image& image = MakeImage("Image", panel, {0, 0}, {100, 100});
    group->SetAlpha(0.5f);
    // A duration of zero applies the tint at once, so the next Build already sees it.
    image.CrossFadeColor(Color(0.5f, 1, 1, 1), 0, true);
    renderer.Build();
    ASSERT_EQ(renderer.batches().size(), 1u);
    // Half of 255 is 127.5, which rounds to 128: red is halved by the tint and alpha by the group.
    EXPECT_EQ(renderer.vertices()[0].color, Color32(128, 255, 255, 128));

    // A mask over the left half of the image clips it there, for drawing and for pointer hits.
    Image& mask = MakeImage("Mask", panel, {0, 0}, {50, 100});
    mask.SetColor(Color::Clear());
    // Keeps the mask's own image from taking the hits meant for the image below it.
    mask.SetRaycastTarget(false);
    mask.gameObject().AddComponent<RectMask2D>();
    // Keeping the world position leaves the image over pixels 0 to 100, so only its left half lies
    // under the mask.
    image.rectTransform().SetParent(&mask.rectTransform(), true);
    renderer.Build();
    EXPECT_TRUE(RectIs(DrawnBounds(0), {0, 0, 50, 100}));
    EXPECT_TRUE(events->RaycastTop({25, 50}).gameObject == &image.gameObject());
    EXPECT_FALSE(events->RaycastTop({75, 50}).isValid());

    // A fully transparent group may leave no batch at all or an empty one; either is accepted.
    group->SetAlpha(0);
    renderer.Build();
    EXPECT_TRUE(renderer.batches().empty() || renderer.batches()[0].indexCount == 0);
}

// The renderer keeps its batches between frames; each change to what is drawn must make them stale, and a
// frame with none must keep them.
TEST_F(UIRendererTest, KeptBatchesGoStaleOnEveryChangeToWhatIsDrawn) {
    Canvas& canvas = MakeCanvas("Other", 2);
    RectTransform& panel = MakeRect("Panel", &root, {400, 400});
    auto* group = panel.gameObject().AddComponent<CanvasGroup>();
    RectTransform& maskRect = MakeRect("Mask", &panel, {300, 300});
    maskRect.gameObject().AddComponent<RectMask2D>();
    Image& image = MakeImage("Image", maskRect, {0, 0}, {100, 100});
    Image& other = MakeImage("Other", maskRect, {10, 10}, {20, 20});
    auto* label = MakeRect("Label", &panel, {100, 30}).gameObject().AddComponent<Text>();
    label->SetText("a");
    MakeImage("OnOther", *canvas.rectTransform(), {0, 0}, {10, 10});
    auto* scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    // The frame applies the screen to the root canvases before it draws.
    auto applyScreen = [&] { ui.UpdateRootCanvases(); };

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool stale;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"the image moved",
         [&] {
             image.rectTransform().SetAnchoredPosition({5, 0});
         },
         true},
        {"its parent moved",
         [&] {
             panel.SetAnchoredPosition({0, 7});
         },
         true},
        {"its colour", [&] { image.SetColor(Color::Red()); }, true},
        {"its tint", [&] { image.CrossFadeColor(Color(1, 1, 1, 0.5f), 0, true); }, true},
        {"the group's alpha", [&] { group->SetAlpha(0.5f); }, true},
        {"the image turned off", [&] { image.SetEnabled(false); }, true},
        {"the image turned on", [&] { image.SetEnabled(true); }, true},
        {"its object deactivated", [&] { other.gameObject().SetActive(false); }, true},
        {"children reordered", [&] { image.rectTransform().SetAsLastSibling(); }, true},
        {"the mask resized",
         [&] {
             maskRect.SetSizeDelta({200, 200});
         },
         true},
        {"a canvas re-sorted", [&] { canvas.SetSortingOrder(-1); }, true},
        {"the text", [&] { label->SetText("b"); }, true},
        {"the same screen applied again", applyScreen, false},
        {"the screen resized",
         [&] {
             ui.SetScreenSize({800, 600});
             applyScreen();
         },
         true},
        {"a scaler's factor",
         [&] {
             scaler->SetScaleFactor(2);
             applyScreen();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        renderer.Build();
        ASSERT_TRUE(renderer.UpToDate());
        c.apply();
        EXPECT_EQ(renderer.UpToDate(), !c.stale);
    }
}

// A label that bakes enough new glyphs grows the font's atlas, which moves every glyph's uv and replaces the
// texture: labels built before it must be drawn from the new atlas too.
TEST_F(UIRendererTest, AGrowingFontAtlasRedrawsTheLabelsBuiltBeforeIt) {
    // A large base height fills the 512-pixel atlas after a few dozen glyphs.
    std::shared_ptr<Font> font = Font::Load(Font::DefaultDirectory() + "/DejaVuSans.ttf", 120);
    ASSERT_NE(font, nullptr);
    auto label = [&](const char* name, float y) {
        Text* text = MakeRect(name, &root, {900, 100}).gameObject().AddComponent<Text>();
        text->rectTransform().SetAnchoredPosition({0, y});
        text->SetFont(font);
        text->SetFontSize(10);
        text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
        return text;
    };
    Text* first = label("First", 100);
    first->SetText("A");
    Text* second = label("Second", -100);
    renderer.Build();
    const Font::Glyph before = font->GetGlyph(U'A');

    std::string many;
    for (char c = 'B'; c <= 'z'; ++c)
        many += c;
    second->SetText(many);
    ASSERT_FALSE(renderer.UpToDate());
    renderer.Build();
    ASSERT_GT(font->atlasGrowths(), 0u);
    EXPECT_TRUE(renderer.UpToDate());
    const Font::Glyph after = font->GetGlyph(U'A');
    ASSERT_NE(after.uv.yMax(), before.uv.yMax());
    // One batch from the atlas as it now stands; the first label's quad samples its glyph where it now is.
    ASSERT_EQ(renderer.batches().size(), 1u);
    EXPECT_EQ(renderer.batches()[0].texture, first->mainTexture());
    EXPECT_FLOAT_EQ(renderer.vertices()[1].uv.y, after.uv.yMax());
}

TEST_F(UIRendererTest, TheRenderSystemDrawsTheCanvasesAsItsOverlay) {
    auto& render = world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
    auto& device = static_cast<NullRenderDevice&>(render.Device());
    MakeImage("A", root, {0, 0}, {10, 10});
    MakeRect("Label", &root, {100, 30}).gameObject().AddComponent<Text>()->SetText("ok");
    world.StepFrames(2);
    const auto overlay = device.DrawsIn(RenderPass::Overlay);
    ASSERT_EQ(overlay.size(), 2u);
    EXPECT_EQ(overlay[0].indexCount, 6u);
    EXPECT_EQ(overlay[1].indexCount, 12u);

    // Kept batches are drawn again every frame, and a change shows in the next one.
    world.StepFrames(1);
    ASSERT_EQ(device.DrawsIn(RenderPass::Overlay).size(), 2u);
    world.Find("A")->GetComponent<Image>()->SetColor(Color::Blue());
    world.StepFrames(1);
    EXPECT_EQ(device.DrawsIn(RenderPass::Overlay)[0].firstVertexColor, Color32(0, 0, 255, 255));
}

} // namespace
