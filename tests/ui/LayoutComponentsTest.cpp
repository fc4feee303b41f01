// Layout keeps each UI object's layout components in a list that is refreshed only when the object's
// components change; these check that a rebuild after such a change sees it.
#include "UIFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <functional>

namespace {

using namespace engine;

// A 200 x 400 list (top edge y = 200, left edge x = -100) whose vertical group stacks two rows by their
// preferred heights: the first row says 30 through a layout element; the second has no element of its own
// and a 40-tall element on a child, which only counts once the row gets a group of its own.
struct Rows {
    RectTransform& list;
    VerticalLayoutGroup* group;
    RectTransform& first;
    LayoutElement* firstElement;
    RectTransform& second;
    RectTransform& inner;

    explicit Rows(UIFixture& f)
        : list(f.MakeRect("List", nullptr, {200, 400})),
          group(list.gameObject().AddComponent<VerticalLayoutGroup>()),
          first(f.MakeRect("First", &list, {100, 10})),
          firstElement(first.gameObject().AddComponent<LayoutElement>()),
          second(f.MakeRect("Second", &list, {100, 10})), inner(f.MakeRect("Inner", &second, {100, 10})) {
        group->SetChildForceExpandHeight(false);
        firstElement->SetPreferredHeight(30);
        inner.gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(40);
        f.world.StepFrames(1);
    }
};

// A row's rect for a height stacked from the list's top.
Rect Row(float top, float height) {
    return {-100, 200 - top - height, 200, height};
}

struct LayoutComponentsTest : UIFixture {};

TEST_F(LayoutComponentsTest, TheRebuildAfterAComponentChangeSeesIt) {
    struct Case {
        const char* name;
        std::function<void(Rows&)> change;
        Rect first, second;
        float listHeight;
    };
    const Case cases[] = {
        {"an element of higher priority added",
         [](Rows& t) {
             auto* e = t.first.gameObject().AddComponent<LayoutElement>();
             e->SetLayoutPriority(2);
             e->SetPreferredHeight(50);
         },
         Row(0, 50), Row(50, 0), 400},
        {"the element disabled", [](Rows& t) { t.firstElement->SetEnabled(false); }, Row(0, 0), Row(0, 0),
         400},
        {"the element destroyed", [](Rows& t) { Destroy(t.firstElement); }, Row(0, 0), Row(0, 0), 400},
        // As many components afterwards as before: a list checked by count alone would miss it.
        {"the element destroyed and another added in the same frame",
         [](Rows& t) {
             Destroy(t.firstElement);
             t.first.gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(70);
         },
         Row(0, 70), Row(70, 0), 400},
        {"an ignoring element added",
         [](Rows& t) { t.first.gameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true); },
         Row(0, 30), Row(0, 0), 400},
        {"a group added to the second row",
         [](Rows& t) {
             t.second.gameObject().AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
         },
         Row(0, 30), Row(30, 40), 400},
        {"a fitter added to the list",
         [](Rows& t) {
             t.list.gameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(
                 ContentSizeFitter::FitMode::PreferredSize);
         },
         // The list shrinks around its centre to 30: its top edge moves down to y = 15.
         {-100, -15, 200, 30},
         {-100, -15, 200, 0},
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows(*this);
        ASSERT_TRUE(RectIs(RectInParent(rows.first), Row(0, 30)));
        ASSERT_TRUE(RectIs(RectInParent(rows.second), Row(30, 0)));
        c.change(rows);
        world.StepFrames(1);
        EXPECT_TRUE(RectIs(RectInParent(rows.first), c.first));
        EXPECT_TRUE(RectIs(RectInParent(rows.second), c.second));
        EXPECT_FLOAT_EQ(rows.list.rect().height, c.listHeight);
        Destroy(&rows.list.gameObject());
        world.StepFrames(1);
    }
}

TEST_F(LayoutComponentsTest, TheLayoutRootFollowsGroupsAddedSwitchedAndDestroyed) {
    Rows rows(*this);
    RectTransform& list = rows.list;
    RectTransform& first = rows.first;
    RectTransform& second = rows.second;
    RectTransform& inner = rows.inner;
    // The list's group makes it the root of a mark on a row; a row with a group of its own leads to it too.
    EXPECT_EQ(LayoutRebuilder::FindLayoutRoot(second), &list);
    EXPECT_EQ(LayoutRebuilder::FindLayoutRoot(inner), nullptr);

    auto* rowGroup = second.gameObject().AddComponent<HorizontalLayoutGroup>();
    EXPECT_EQ(LayoutRebuilder::FindLayoutRoot(inner), &list);

    rows.group->SetEnabled(false);
    EXPECT_EQ(LayoutRebuilder::FindLayoutRoot(inner), &second);
    EXPECT_EQ(LayoutRebuilder::FindLayoutRoot(first), nullptr);

    rows.group->SetEnabled(true);
    Destroy(rowGroup);
    EXPECT_EQ(LayoutRebuilder::FindLayoutRoot(inner), nullptr) << "marked for destruction";
    world.StepFrames(1);
    EXPECT_EQ(LayoutRebuilder::FindLayoutRoot(inner), nullptr) << "removed";
    EXPECT_FALSE(LayoutRebuilder::HasLayoutController(second));
    EXPECT_TRUE(LayoutRebuilder::HasLayoutGroup(list));
}

// A pass copies at most a handful of an object's components before running them; the rest still run.
TEST_F(LayoutComponentsTest, AGroupBehindManyElementsStillLaysOut) {
    RectTransform& panel = MakeRect("Panel", nullptr, {200, 400});
    for (int i = 0; i < 8; ++i)
        panel.gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(static_cast<float>(i));
    auto* group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    RectTransform& row = MakeRect("Row", &panel, {100, 10});
    row.gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(30);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    ASSERT_EQ(group->rectChildren().size(), 1u);
    EXPECT_TRUE(RectIs(RectInParent(row), Row(0, 30)));
}

} // namespace
