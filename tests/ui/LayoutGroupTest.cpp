/*
 * Puts vertical, horizontal and grid groups on one 200 x 400 panel and checks the rects they give
 * its children, along with the sizes the groups report for themselves. Some tests call
 * LayoutRebuilder::ForceRebuildLayoutImmediate and read the result at once; others step the world
 * and let the frame do the rebuild, which is how changes such as a destroyed or deactivated child
 * are followed. Expected rects are in the panel's own space, with its centre as origin and y
 * pointing up, so rows further down have smaller y values.
 */
#include "UIFixture.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

namespace {

using namespace engine;

struct LayoutGroupTest : UIFixture {
    RectTransform& panel = MakeRect("Panel", nullptr, {200, 400});

    // Children are laid out in creation order. With withElements each child also states its size
    // as its preferred size, so a group that controls sizes arrives at the same 100 x 30 as one
    // that keeps the rects. Without an element a plain child has no preferred size, and a
    // controlled axis that does not expand would shrink it to 0.
    std::vector<RectTransform*> AddChildren(int count, Vector2 size, bool withElements = false) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < count; ++i) {
            RectTransform& child = MakeRect("Child" + std::to_string(i), &panel, size);
            if (withElements) {
                auto* element = child.gameObject().AddComponent<LayoutElement>();
                element->SetPreferredWidth(size.x);
                element->SetPreferredHeight(size.y);
            }
            out.push_back(&child);
        }
        return out;
    }
};

// Panel rect is (-100, -200) .. (100, 200): top edge at y = 200, left edge at x = -100.
TEST_F(LayoutGroupTest, VerticalGroupPlacesChildrenWithPaddingAndSpacing) {
    struct Case {
        const char* name;
        bool control, expandWidth, expandHeight;
        TextAnchor alignment;
        std::vector<Rect> expected;
    };
    // With padding 10 and spacing 5 the first 30-tall row has its bottom at 200 - 10 - 30 = 160,
    // and each next one lies 35 lower: 125, then 90.
    const Case cases[] = {
        {"sizes kept, no expansion, upper left", false, false, false, TextAnchor::UpperLeft,
         {{-90, 160, 100, 30}, {-90, 125, 100, 30}, {-90, 90, 100, 30}}},
        // The 100-tall block sits in the middle of the 380 inner height, the 100-wide column in the middle.
        {"sizes kept, middle centre", false, false, false, TextAnchor::MiddleCenter,
         {{-50, 20, 100, 30}, {-50, -15, 100, 30}, {-50, -50, 100, 30}}},
        {"controlled, width expands", true, true, false, TextAnchor::UpperLeft,
         {{-90, 160, 180, 30}, {-90, 125, 180, 30}, {-90, 90, 180, 30}}},
        // Surplus 280 shared by three flexible children: each 30 + 93.33.
        {"controlled, both expand", true, true, true, TextAnchor::UpperLeft,
         {{-90, 190 - 123.3333f, 180, 123.3333f},
          {-90, 190 - 128.3333f - 123.3333f, 180, 123.3333f},
          {-90, -190, 180, 123.3333f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel and its group live through all cases; only the children are replaced. The loop
        // walks a copy of the child list, so it does not depend on what Destroy does to the
        // original.
        for (Transform* child : std::vector<Transform*>(panel.Children()))
            Destroy(&child->gameObject());
        // Destroyed objects go during a frame. Without this step the old rows could still be there
        // when the three new ones are added.
        world.StepFrames(1);
        auto* group = panel.gameObject().GetComponent<VerticalLayoutGroup>();
        if (!group)
            group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
        // Each setter runs in every case, because the reused group still holds the values of the
        // case before.
        group->SetPadding({10, 10, 10, 10});
        group->SetSpacing(5);
        group->SetChildControlWidth(c.control);
        group->SetChildControlHeight(c.control);
        group->SetChildForceExpandWidth(c.expandWidth);
        group->SetChildForceExpandHeight(c.expandHeight);
        group->SetChildAlignment(c.alignment);
        const auto children = AddChildren(3, {100, 30}, true);
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_TRUE(RectIs(RectInParent(*children[i]), c.expected[i])) << "child " << i;
        // The same in every case, since alignment and expansion do not enter the preferred size: 3
        // * 30 + 2 * 5 + 20 = 120 high, and 100 + 20 = 120 wide.
        EXPECT_FLOAT_EQ(group->preferredHeight(), 120);
        EXPECT_FLOAT_EQ(group->preferredWidth(), 120);
    }
}

// The group's minimum is 100 and its preferred width 200. At 150 the panel is halfway between
// them, so each child gets 50 + 0.5 * (100 - 50) = 75. At 80 it is below the minimum: both
// children stay at 50 and the second runs 20 past the right edge.
TEST_F(LayoutGroupTest, HorizontalGroupSharesBetweenMinPreferredAndFlexible) {
    auto* group = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
    // Forced expansion would make the first child flexible too, and the surplus at width 300 would
    // be split 150 / 150.
    group->SetChildForceExpandWidth(false);
    const auto children = AddChildren(2, {0, 0});
    for (RectTransform* child : children) {
        auto* e = child->gameObject().AddComponent<LayoutElement>();
        e->SetMinWidth(50);
        e->SetPreferredWidth(100);
    }
    children[1]->gameObject().GetComponent<LayoutElement>()->SetFlexibleWidth(1);
    struct Case {
        float width, first, second;
    };
    // Above preferred the flexible child takes the surplus; below it both shrink toward their minimum.
    for (const Case c : {Case{300, 100, 200}, Case{200, 100, 100}, Case{150, 75, 75}, Case{80, 50, 50}}) {
        panel.SetSizeDelta({c.width, 400});
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
        EXPECT_FLOAT_EQ(children[0]->rect().width, c.first) << "width " << c.width;
        EXPECT_FLOAT_EQ(children[1]->rect().width, c.second) << "width " << c.width;
        EXPECT_FLOAT_EQ(RectInParent(*children[1]).x, -c.width / 2 + c.first) << "width " << c.width;
    }
    // These totals come from the children alone, so they are the same whatever width the panel had
    // last: 50 + 50, 100 + 100, and 1 from the second child only.
    EXPECT_FLOAT_EQ(group->minWidth(), 100);
    EXPECT_FLOAT_EQ(group->preferredWidth(), 200);
    EXPECT_FLOAT_EQ(group->flexibleWidth(), 1);
}

// Three 30-tall rows put the third at 200 - 90 = 110. With the first inactive and the second
// ignoring layout it becomes the only row and rises to 200 - 30 = 170.
TEST_F(LayoutGroupTest, GroupsSkipInactiveAndIgnoringChildrenAndFollowThemNextRender) {
    auto* group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    const auto children = AddChildren(3, {100, 30});
    world.StepFrames(1);
    EXPECT_TRUE(RectIs(RectInParent(*children[2]), {-100, 110, 200, 30}));

    children[0]->gameObject().SetActive(false);
    children[1]->gameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    world.StepFrames(1);
    ASSERT_EQ(group->rectChildren().size(), 1u);
    EXPECT_TRUE(RectIs(RectInParent(*children[2]), {-100, 170, 200, 30}));

    // Nothing changed: nothing is queued and a frame rebuilds nothing.
    EXPECT_EQ(ui.PendingLayoutRebuilds(), 0u);
}

// A destroyed child leaves the layout at the next render, also one that is a group itself (a row of items).
TEST_F(LayoutGroupTest, DestroyedChildrenLeaveTheLayoutNextRender) {
    auto* group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    const auto children = AddChildren(3, {100, 30});
    // The group has no children of its own, but the row keeps its height of 30 because the panel's
    // group does not control heights.
    children[0]->gameObject().AddComponent<HorizontalLayoutGroup>();
    world.StepFrames(1);
    EXPECT_TRUE(RectIs(RectInParent(*children[2]), {-100, 110, 200, 30}));

    Destroy(&children[0]->gameObject());
    world.StepFrames(2);
    EXPECT_TRUE(RectIs(RectInParent(*children[2]), {-100, 140, 200, 30})) << "the row went";
    Destroy(&children[1]->gameObject());
    world.StepFrames(2);
    EXPECT_TRUE(RectIs(RectInParent(*children[2]), {-100, 170, 200, 30})) << "the plain item went";
}

// No frame is stepped here, so the forced rebuild does all the work. The children are switched on
// themselves and must count although their parent is inactive: the second row lies at 200 - 30 -
// 10 - 30 = 130.
TEST_F(LayoutGroupTest, ImmediateRebuildWorksOnAnInactivePanel) {
    panel.gameObject().SetActive(false);
    auto* group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
    const auto children = AddChildren(2, {100, 30});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_TRUE(RectIs(RectInParent(*children[1]), {-100, 130, 200, 30}));
}

// Cells repeat every 301 + 24 = 325 units. The first column starts at -500 + 24 = -476 and the
// first row at 400 - 24 - 301 = 75; five children in three columns make two rows. The children's
// own 10 x 10 size gives way to the cell size.
TEST_F(LayoutGroupTest, GridWithFixedColumnsFillsRowsFromTheStartCorner) {
    panel.SetSizeDelta({1000, 800});
    auto* grid = panel.gameObject().AddComponent<GridLayoutGroup>();
    grid->SetPadding({24, 24, 24, 24});
    grid->SetSpacing({24, 24});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    // The responsive grid's figure: floor((1000 - 48 - 48) / 3) = 301.
    grid->SetCellSize({301, 301});
    const auto children = AddChildren(5, {10, 10});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // Left edge at -500, top edge at 400.
    const Rect expected[] = {{-476, 75, 301, 301}, {-151, 75, 301, 301}, {174, 75, 301, 301},
                             {-476, -250, 301, 301}, {-151, -250, 301, 301}};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(RectIs(RectInParent(*children[i]), expected[i])) << "cell " << i;
    EXPECT_FLOAT_EQ(grid->preferredWidth(), 48 + 3 * 325 - 24);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 48 + 2 * 325 - 24);

    // Only the filling order turns round: the block of cells stays where it was, and each row now
    // starts in its rightmost column, at x = 174.
    grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    EXPECT_TRUE(RectIs(RectInParent(*children[0]), {174, 75, 301, 301}));
    EXPECT_TRUE(RectIs(RectInParent(*children[3]), {174, -250, 301, 301}));
}

// One spacing is added to the width before dividing because the last column needs none after it;
// 200 / 70 alone would give two columns. The fourth child wraps to the next row, 50 lower, and
// lines up with the first column instead of being centred by itself.
TEST_F(LayoutGroupTest, FlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
    auto* grid = panel.gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({60, 40});
    grid->SetSpacing({10, 10});
    grid->SetChildAlignment(TextAnchor::UpperCenter);
    const auto children = AddChildren(4, {1, 1});
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // 200 wide: (200 + 10) / 70 = 3 columns; the 200-wide block of three is centred exactly.
    EXPECT_TRUE(RectIs(RectInParent(*children[0]), {-100, 160, 60, 40}));
    EXPECT_TRUE(RectIs(RectInParent(*children[2]), {40, 160, 60, 40}));
    EXPECT_TRUE(RectIs(RectInParent(*children[3]), {-100, 110, 60, 40}));
}

} // namespace
