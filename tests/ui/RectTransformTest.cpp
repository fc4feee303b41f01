/*
 * Checks how anchors, pivot, size delta and anchored position become a rectangle, and how that
 * rectangle reacts to parent resizes, plain position changes, reparenting and canvas scaling. The
 * tests build small hierarchies with MakeRect and compare the results through RectIs and PointIs.
 * Expected rectangles are mostly in the space of the direct parent, whose origin is that parent's
 * pivot, with y growing upwards.
 */
#include "UIFixture.h"

#include "engine/ui/RectTransformUtility.h"

namespace {

using namespace engine;

// Counts size notices and remembers the size seen in each.
struct SizeWatcher : Component {
    int notices = 0;
    Vector2 lastSize;
    void OnRectTransformDimensionsChange() override {
        ++notices;
        // The cast is unchecked, so a watcher may only sit on an object whose transform is a
        // RectTransform, as those from MakeRect are.
        lastSize = static_cast<RectTransform&>(transform()).rect().size();
    }
};

struct RectTransformTest : UIFixture {
    RectTransform& parent = MakeRect("Parent", nullptr, {200, 400});
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRect) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect rectInParent;
    };
    // Parent rect is (-100, -200) .. (100, 200).
    const Case cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 30}, {-25, -15, 50, 30}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 30}, {-90, 160, 50, 30}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-90, -180, 180, 360}},
        {"bottom strip, pivot bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {-100, -195, 200, 40}},
        {"right half", {0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}, {0, -200, 100, 400}},
    };
    // In the top-left case the anchor is the corner (-100, 200), the anchored position takes the
    // pivot to (-90, 190), and a 50 x 30 rect hanging from there starts at (-90, 160). With spread
    // anchors the delta is added to the span: 200 - 20 by 400 - 40.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = MakeRect(c.name, &parent);
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        EXPECT_TRUE(RectIs(RectInParent(rt), c.rectInParent));
        EXPECT_TRUE(PointIs(rt.anchoredPosition(), c.anchoredPosition));
    }
}

TEST_F(RectTransformTest, OffsetsMoveEdgesAndKeepTheOthers) {
    RectTransform& rt = MakeRect("Child", &parent);
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    // Each offset is measured from its own anchor corner: the left edge is -100 + 10 = -90 and the
    // top edge 200 - 40 = 160.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_TRUE(RectIs(RectInParent(rt), {-90, -180, 160, 340}));
    EXPECT_TRUE(PointIs(rt.offsetMin(), {10, 20}));
    EXPECT_TRUE(PointIs(rt.offsetMax(), {-30, -40}));

    // The top edge lands at 200 - 15 = 185, so a height of 50 puts the bottom at 135.
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    EXPECT_TRUE(RectIs(RectInParent(rt), {-90, 135, 160, 50}));
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
    EXPECT_FLOAT_EQ(rt.rect().width, 120);
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsAndAnnouncesOnlySizeChanges) {
    RectTransform& stretched = MakeRect("Stretched", &parent);
    stretched.SetAnchorMin({0, 0});
    stretched.SetAnchorMax({1, 1});
    stretched.SetSizeDelta({-20, -20});
    RectTransform& corner = MakeRect("Corner", &stretched, {10, 10});
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetAnchoredPosition({-5, -5});
    // The watchers join after the setup, so their counts cover just the changes below.
    auto* watcher = stretched.gameObject().AddComponent<SizeWatcher>();
    auto* cornerWatcher = corner.gameObject().AddComponent<SizeWatcher>();

    parent.SetSizeDelta({300, 400});
    EXPECT_EQ(watcher->notices, 1);
    EXPECT_TRUE(PointIs(watcher->lastSize, {280, 380}));
    // The corner follows its anchor at the stretched rect's top-right.
    EXPECT_TRUE(PointIs(corner.anchoredPosition(), {-5, -5}));
    // The stretched rect now reaches (140, 190), so the corner's pivot is at (135, 185) and its 10
    // x 10 rect starts half a size lower.
    EXPECT_TRUE(RectIs(RectInParent(corner), {130, 180, 10, 10}));
    // Both anchors share one point, so the parent's size does not enter into the corner's own
    // size.
    EXPECT_EQ(cornerWatcher->notices, 0);

    // A pivot change moves the rect but keeps its size: no notice.
    stretched.SetPivot({0, 0});
    EXPECT_EQ(watcher->notices, 1);
    // Writing the delta it already has changes no size and must stay silent.
    stretched.SetSizeDelta({-20, -20});
    EXPECT_EQ(watcher->notices, 1);
}

TEST_F(RectTransformTest, MovesThroughThePlainTransformAreTakenOver) {
    parent.SetPosition({500, 250, 0});
    RectTransform& rt = MakeRect("Child", &parent, {40, 40});
    rt.SetPosition({520, 260, 0});
    EXPECT_TRUE(PointIs(rt.anchoredPosition(), {20, 10}));

    // World-stays reparenting keeps the screen position; local-stays keeps the anchored position.
    RectTransform& other = MakeRect("Other", nullptr, {100, 100});
    other.SetPosition({100, 100, 0});
    rt.SetParent(&other, true);
    EXPECT_TRUE(PointIs(RectTransformUtility::ScreenCenter(rt), {520, 260}));
    rt.SetAnchoredPosition({7, 8});
    rt.SetParent(&parent, false);
    EXPECT_TRUE(PointIs(rt.anchoredPosition(), {7, 8}));
    EXPECT_TRUE(PointIs(RectTransformUtility::ScreenCenter(rt), {507, 258}));
}

TEST_F(RectTransformTest, ScreenPointsConvertThroughAScaledCanvas) {
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.SetScaleFactor(2.0f);
    // Gives the root its size at once, without stepping a frame: 1000 x 500 pixels at scale 2 make
    // 500 x 250 units.
    ui.UpdateRootCanvases();
    RectTransform& root = *canvas.rectTransform();
    EXPECT_TRUE(RectIs(root.rect(), {-250, -125, 500, 250}));

    RectTransform& button = MakeRect("Button", &root, {100, 50});
    button.SetAnchorMin({0, 0});
    button.SetAnchorMax({0, 0});
    button.SetPivot({0, 0});
    button.SetAnchoredPosition({50, 25});
    // In pixels the button covers (100, 50) .. (300, 150).
    const auto corners = button.GetWorldCorners();
    EXPECT_TRUE(PointIs({corners[0].x, corners[0].y}, {100, 50}));
    EXPECT_TRUE(PointIs({corners[2].x, corners[2].y}, {300, 150}));

    Vector2 local;
    // The point is (100, 50) pixels from the button's lower-left pivot, which is (50, 25) units at
    // scale 2.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {200, 100}, local));
    EXPECT_TRUE(PointIs(local, {50, 25}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button, {299, 149}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button, {301, 100}));

    // A zero scale flattens the rectangle to a point, so no local point can be worked out and the
    // call must report failure.
    button.SetLocalScale({0, 0, 1});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(button, {200, 100}, local));
}

} // namespace
