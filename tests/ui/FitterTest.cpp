/*
 * Checks how components that size a rect from its content, its aspect ratio or its parent work
 * with layout groups and layout elements. Size queries and the aspect ratio fitter answer at once,
 * while group and content fitter changes are read after a stepped frame. The last test pins down
 * the order inside such a frame: callbacks before rendering, then the canvas hook, with layout
 * already using what the callbacks changed.
 */
#include "UIFixture.h"

#include "engine/core/Log.h"

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

struct FitterTest : UIFixture {
    RectTransform& parent = MakeRect("Parent", nullptr, {1000, 500});
};

TEST_F(FitterTest, ContentSizeFitterTakesThePreferredSizeOfItsGroup) {
    RectTransform& list = MakeRect("List", &parent, {300, 10});
    auto* group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(5);
    group->SetChildForceExpandHeight(false);
    for (int i = 0; i < 3; ++i) {
        RectTransform& row = MakeRect("Row" + std::to_string(i), &list);
        auto* e = row.gameObject().AddComponent<LayoutElement>();
        e->SetPreferredHeight(30);
        e->SetMinHeight(20);
        e->SetPreferredWidth(100);
    }
    auto* fitter = list.gameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    world.StepFrames(1);
    // Padding 10 + 10, three rows of 30 and two gaps of 5 make 120. The width stays at 300 because
    // no horizontal fit was set, even though the rows prefer 100.
    EXPECT_FLOAT_EQ(list.rect().height, 120);
    EXPECT_FLOAT_EQ(list.rect().width, 300);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(list), 120);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(list), 90);

    fitter->SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
    world.StepFrames(1);
    // The same sum with the minimum of 20 per row: 20 + 60 + 10 = 90.
    EXPECT_FLOAT_EQ(list.rect().height, 90);
    // The rows were squeezed to their minimum inside the smaller rect.
    EXPECT_FLOAT_EQ(static_cast<RectTransform*>(list.GetChild(0))->rect().height, 20);
}

// Two elements on one object compete here. A value that is not set counts as no opinion and lets
// the lower priority answer, so a high priority alone changes nothing.
TEST_F(FitterTest, PreferredSizeQueriesTakeTheHighestPriorityOpinion) {
    RectTransform& item = MakeRect("Item", &parent);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(item), 0);
    auto* low = item.gameObject().AddComponent<LayoutElement>();
    low->SetPreferredWidth(80);
    auto* high = item.gameObject().AddComponent<LayoutElement>();
    high->SetLayoutPriority(2);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(item), 80); // the higher one has no opinion
    high->SetPreferredWidth(50);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(item), 50);
    high->SetMinWidth(60); // preferred is never below min
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(item), 60);
    // Disabling the element withdraws its minimum of 60 along with its preferred 50, so the answer
    // falls back to the 80 of the other element.
    high->SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(item), 80);
}

TEST_F(FitterTest, AspectRatioFitterModes) {
    // The ratio is width divided by height. At ratio 4, a width of 200 gives a height of 50, and a
    // height of 100 gives a width of 400. Fitting keeps the child within 1000 x 500, so ratio 0.5
    // is limited by the height: 250 x 500. Enveloping covers the parent, so the same ratio starts
    // from the width: 1000 x 2000.
    struct Case {
        const char* name;
        AspectRatioFitter::AspectMode mode;
        float ratio;
        Vector2 size;
    };
    using A = AspectRatioFitter::AspectMode;
    // Parent 1000 x 500; the child starts at 200 x 100.
    const Case cases[] = {
        {"width controls height", A::WidthControlsHeight, 4, {200, 50}},
        {"height controls width", A::HeightControlsWidth, 4, {400, 100}},
        {"fit a tall ratio in a wide parent", A::FitInParent, 0.5f, {250, 500}},
        {"fit a wide ratio", A::FitInParent, 4, {1000, 250}},
        {"envelope with a tall ratio", A::EnvelopeParent, 0.5f, {1000, 2000}},
        {"envelope with the parent's ratio", A::EnvelopeParent, 2, {1000, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& child = MakeRect(c.name, &parent, {200, 100});
        auto* fitter = child.gameObject().AddComponent<AspectRatioFitter>();
        fitter->SetAspectRatio(c.ratio);
        fitter->SetAspectMode(c.mode);
        // No frame is stepped before the size is read, so the setters have to apply the new size
        // themselves.
        EXPECT_TRUE(PointIs(child.rect().size(), c.size));
    }

    RectTransform& window = MakeRect("Window", &parent);
    auto* fitter = window.gameObject().AddComponent<AspectRatioFitter>();
    fitter->SetAspectMode(A::FitInParent);
    fitter->SetAspectRatio(2);
    parent.SetSizeDelta({400, 400}); // the window follows its parent at once
    EXPECT_TRUE(PointIs(window.rect().size(), {400, 200}));
    LogCapture log;
    // A ratio of zero is refused with one logged error, and the earlier ratio of 2 stays in force.
    fitter->SetAspectRatio(0);
    EXPECT_EQ(log.Count(LogLevel::Error, "AspectRatioFitter on 'Window'"), 1);
    EXPECT_FLOAT_EQ(fitter->aspectRatio(), 2);
}

TEST_F(FitterTest, BeforeRenderCallbacksRunAheadOfTheLayoutOfTheSameFrame) {
    RectTransform& list = MakeRect("List", &parent, {300, 300});
    auto* group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    RectTransform& row = MakeRect("Row", &list);
    auto* element = row.gameObject().AddComponent<LayoutElement>();
    element->SetPreferredHeight(10);
    world.StepFrames(1);
    // Establishes the old height, so that the 40 seen later can only come from the callback's
    // change.
    ASSERT_FLOAT_EQ(row.rect().height, 10);

    int ran = 0;
    world.CallBeforeNextRender([&] {
        ++ran;
        element->SetPreferredHeight(40);
    });
    float heightSeenByCanvasHook = 0;
    const auto id = ui.WillRenderCanvases().Add([&] { heightSeenByCanvasHook = element->preferredHeight(); });
    world.StepFrames(1);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(heightSeenByCanvasHook, 40);
    EXPECT_FLOAT_EQ(row.rect().height, 40); // laid out in the same frame
    world.StepFrames(1);
    EXPECT_EQ(ran, 1); // one-shot
    // The hook writes to a local variable through a reference, so it must be gone before this
    // function returns.
    ui.WillRenderCanvases().Remove(id);
}

} // namespace
