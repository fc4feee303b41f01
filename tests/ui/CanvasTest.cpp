/*
 * Checks how canvases scale to the screen, how nested canvases are looked up and sorted, and how
 * canvas groups combine along the parent chain. Each test builds a small hierarchy through the
 * fixture, changes one setting at a time and queries the result. Where the outcome is a laid-out
 * rect, a frame is stepped first; the lookups and group queries are read straight after the
 * change.
 */
#include "UIFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace {

using namespace engine;

struct CanvasTest : UIFixture {};

TEST_F(CanvasTest, ScalerFactorsForTheMatchModes) {
    struct Case {
        const char* name;
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        float matchWidthOrHeight;
        Vector2 screen;
        float expected;
    };
    using S = CanvasScaler::ScaleMode;
    using M = CanvasScaler::ScreenMatchMode;
    // Reference 1080 x 1920 (portrait phone).
    const Case cases[] = {
        {"constant pixel size uses its own factor", S::ConstantPixelSize, M::MatchWidthOrHeight, 0, {720, 1280}, 1.5f},
        {"match width", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0, {540, 1920}, 0.5f},
        {"match height", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 1, {540, 1920}, 1.0f},
        // Halfway in log space between 0.5 and 1 is the geometric mean.
        {"half way", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0.5f, {540, 1920}, std::sqrt(0.5f)},
        {"match clamped above 1", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 3, {540, 1920}, 1.0f},
        {"expand takes the smaller ratio", S::ScaleWithScreenSize, M::Expand, 0, {2160, 1920}, 1.0f},
        {"shrink takes the larger ratio", S::ScaleWithScreenSize, M::Shrink, 0, {2160, 1920}, 2.0f},
        {"zero screen falls back to 1", S::ScaleWithScreenSize, M::MatchWidthOrHeight, 0, {0, 0}, 1.0f},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    auto* scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    // Only the constant pixel size case expects this 1.5; the remaining cases show that it does
    // not leak into the scaled modes.
    scaler->SetScaleFactor(1.5f);
    for (const Case& c : cases) {
        // All cases fail on the same source line, so the trace is what names the one that broke.
        SCOPED_TRACE(c.name);
        scaler->SetUiScaleMode(c.mode);
        scaler->SetScreenMatchMode(c.match);
        scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
        // The screen is passed in, so no frame is needed here. For 540 x 1920 the ratios are
        // 540/1080 = 0.5 and 1920/1920 = 1; for 2160 x 1920 they are 2 and 1. The tolerance covers
        // rounding in the half way case, about 0.70711.
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen), c.expected, 1e-5f);
    }

    // The root canvas rect is the screen in reference units, its pixels the screen's.
    scaler->SetUiScaleMode(S::ScaleWithScreenSize);
    scaler->SetScreenMatchMode(M::MatchWidthOrHeight);
    scaler->SetMatchWidthOrHeight(0);
    ui.SetScreenSize({540, 960});
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    // 540 / 0.5 = 1080 and 960 / 0.5 = 1920, centred on the pivot, hence the origin at minus half
    // the size.
    EXPECT_TRUE(RectIs(canvas.rectTransform()->rect(), {-540, -960, 1080, 1920}));
    const auto corners = canvas.rectTransform()->GetWorldCorners();
    EXPECT_TRUE(PointIs({corners[0].x, corners[0].y}, {0, 0}));
    // Corners 0 and 2 are diagonal opposites, so together they pin the whole screen area in
    // pixels.
    EXPECT_TRUE(PointIs({corners[2].x, corners[2].y}, {540, 960}));
}

TEST_F(CanvasTest, NestedCanvasesFindTheirRootAndOwnSlotsWhenOverriding) {
    Canvas& root = MakeCanvas("Root", 3);
    RectTransform& strip = MakeRect("Strip", root.rectTransform());
    RectTransform& card = MakeRect("Card", &strip);
    // Card and Strip have no canvas of their own yet, so the search climbs to Root.
    EXPECT_EQ(Canvas::FindCanvasFor(card), &root);

    // Added at run time to lift one card.
    auto* cardCanvas = card.gameObject().AddComponent<Canvas>();
    EXPECT_EQ(Canvas::FindCanvasFor(card), cardCanvas);
    EXPECT_FALSE(cardCanvas->isRootCanvas());
    EXPECT_EQ(cardCanvas->parentCanvas(), &root);
    EXPECT_EQ(&cardCanvas->rootCanvas(), &root);
    EXPECT_FALSE(cardCanvas->HasOwnSortingSlot());
    cardCanvas->SetOverrideSorting(true);
    EXPECT_TRUE(cardCanvas->HasOwnSortingSlot());

    // A nested canvas is not driven to the screen: the card keeps its rect.
    world.StepFrames(1);
    EXPECT_TRUE(RectIs(card.rect(), {-50, -50, 100, 100}));

    // A disabled canvas is passed over by the search even though the component is still attached.
    cardCanvas->SetEnabled(false);
    EXPECT_EQ(Canvas::FindCanvasFor(card), &root);
}

TEST_F(CanvasTest, GroupsMultiplyAlphaAndCombineSwitchesUntilOneIgnoresParents) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& outer = MakeRect("Outer", canvas.rectTransform());
    RectTransform& inner = MakeRect("Inner", &outer);
    RectTransform& leaf = MakeRect("Leaf", &inner);
    auto* outerGroup = outer.gameObject().AddComponent<CanvasGroup>();
    auto* innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    outerGroup->SetBlocksRaycasts(false);
    outerGroup->SetInteractable(false);
    // 0.5 * 0.5 = 0.25. The switches are off only on the outer group, which is enough to turn them
    // off for the leaf.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.25f);
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(leaf));
    EXPECT_FALSE(CanvasGroup::InteractableAt(leaf));

    // The inner group still counts, but the walk ends there: alpha is its own 0.5, and the outer
    // switches no longer reach the leaf.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(leaf));
    EXPECT_TRUE(CanvasGroup::InteractableAt(leaf));

    // Disabling the inner group drops its alpha and its ignore flag together. The 0.5 now comes
    // from the outer group, so alpha alone could not tell this from the previous step; the raycast
    // check does.
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.5f);
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(leaf));
    // Alpha is clamped to 1 when set, even while the group is disabled.
    innerGroup->SetAlpha(7.0f);
    EXPECT_FLOAT_EQ(innerGroup->alpha(), 1.0f);
}

} // namespace
