/*
 * Tests the tutorial's visible parts and its target lookup on their own, without the handler or a
 * save. The drawer tests set the fields up in a batch, call DrawLine with two points and read back
 * the line's positions or the arrows still shown. The registry test enables and disables anchors
 * that share an id, and the entry test follows a label's colour and style through the task states.
 */
#include "GameFixture.h"
#include "UiBuilders.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/Tutorial/PathLineDrawer.h"
#include "game/Tutorial/TutorialTargetAnchor.h"
#include "game/Tutorial/TutorialTargetRegistry.h"
#include "game/Tutorial/TutorialTaskEntryView.h"

#include <cmath>

namespace {

using namespace Tumblewick::Tutorial;

class PathLineDrawerTest : public ::testing::Test {
protected:
    // The sprite selects the look: with one the drawer lays out arrows, without one it draws a
    // plain line. The fields are set inside the batch so that they are in place when the drawer is
    // enabled.
    PathLineDrawer* MakeDrawer(bool arrows, float spacing = 1.0f, bool flatten = true) {
        world.BeginBatch();
        drawer = engine::GameObject::Create("Path")->AddComponent<PathLineDrawer>();
        if (arrows)
            drawer->_arrowSprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4, "Arrow"));
        drawer->_arrowSpacing = spacing;
        drawer->_flattenToGroundPlane = flatten;
        world.EndBatch();
        return drawer;
    }
    // The drawer keeps surplus arrows hidden for reuse, so its whole list may be longer than what
    // is on screen; only arrows that exist and are active count here.
    [[nodiscard]] std::vector<engine::Transform*> ShownArrows() const {
        std::vector<engine::Transform*> shown;
        for (const auto& arrow : drawer->Arrows())
            if (arrow.Transform && arrow.Transform->gameObject().activeSelf())
                shown.push_back(arrow.Transform.Get());
        return shown;
    }

    engine::World world;
    PathLineDrawer* drawer = nullptr;
};

TEST_F(PathLineDrawerTest, APlainLineRunsBetweenTheRaisedPointsInTheTutorialYellow) {
    MakeDrawer(false);
    engine::LineRenderer* line = drawer->Line();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(line->startWidth(), 0.1f);
    // 235 of 255.
    EXPECT_FLOAT_EQ(line->startColor().g, 0.92156863f);
    drawer->DrawLine({0, 0, 0}, {0, 0, 4});
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_FLOAT_EQ(line->GetPosition(0).y, 0.5f);
    EXPECT_FLOAT_EQ(line->GetPosition(1).z, 4.0f);
    // With equal ends there is no direction, so the line is emptied and not left at its previous
    // points.
    drawer->DrawLine({1, 2, 3}, {1, 2, 3}); // nowhere to go
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(PathLineDrawerTest, ArrowsAreSpacedAlongThePathAndPooled) {
    MakeDrawer(true);
    EXPECT_EQ(drawer->ActiveVisualMode(), PathLineDrawer::ArrowVisualMode::Sprite);
    drawer->DrawLine({0, 0, 0}, {0, 0, 2.5f});
    auto shown = ShownArrows();
    ASSERT_EQ(shown.size(), 2u);
    // The path of 2.5 holds two arrows at spacing 1. Each sits in the middle of its 1.25 share:
    // 0.625, then 0.625 + 1.25 = 1.875.
    EXPECT_NEAR(shown[0]->position().z, 0.625f, 1e-4f);
    EXPECT_NEAR(shown[1]->position().z, 1.875f, 1e-4f);
    // Arrows replace the line, so the two are not drawn together.
    EXPECT_FALSE(drawer->Line()->enabled());

    // Shorter than the spacing, yet one arrow remains, in the middle at 0.25.
    drawer->DrawLine({0, 0, 0}, {0, 0, 0.5f});
    shown = ShownArrows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0]->position().z, 0.25f, 1e-4f);
    EXPECT_EQ(drawer->Arrows().size(), 2u); // the surplus arrow is kept, hidden

    drawer->_arrowSpacing = 0.05f; // counts as 0.1
    drawer->DrawLine({0, 0, 0}, {0, 0, 0.35f});
    // 0.35 / 0.1 gives 3 whole arrows; the 0.05 as set would have given 7.
    EXPECT_EQ(ShownArrows().size(), 3u);

    drawer->ClearLine();
    EXPECT_TRUE(ShownArrows().empty());
}

TEST_F(PathLineDrawerTest, FlattenedArrowsStayAtTheStartHeightAndFaceAlongTheGround) {
    MakeDrawer(true, 1.0f, true);
    drawer->DrawLine({0, 0, 0}, {0, 3, 4}); // a slope
    for (engine::Transform* arrow : ShownArrows()) {
        // The start height 0 plus the raise of 0.5; the climb of 3 is ignored.
        EXPECT_NEAR(arrow->position().y, 0.5f, 1e-4f);
        EXPECT_NEAR((arrow->rotation() * engine::Vector3::Forward()).y, 0.0f, 1e-4f);
    }
    // Flattening leaves a direction of zero length, from which no rotation can be made, so the
    // full upward direction is used instead.
    drawer->DrawLine({0, 0, 0}, {0, 3, 0}); // straight up: no ground direction, the arrows face up
    auto shown = ShownArrows();
    ASSERT_FALSE(shown.empty());
    EXPECT_NEAR((shown[0]->rotation() * engine::Vector3::Forward()).y, 1.0f, 1e-3f);
}

class TargetRegistryTest : public ::testing::Test {
protected:
    engine::World world;
};

TEST_F(TargetRegistryTest, TheLaterAnchorOfAnIdWinsAndDisablingTheEarlierKeepsIt) {
    auto* registry = engine::GameObject::Create("Registry")->AddComponent<TutorialTargetRegistry>();
    // Enabling is what registers an anchor, under the id it has at that moment.
    auto makeAnchor = [](const char* name, int id) {
        auto* anchor = engine::GameObject::Create(name)->AddComponent<TutorialTargetAnchor>();
        anchor->_targetId = id;
        anchor->OnEnable(); // created outside a batch: enabled before its id was set
        return anchor;
    };
    TutorialTargetAnchor* first = makeAnchor("First", 3);
    TutorialTargetAnchor* second = makeAnchor("Second", 3);
    makeAnchor("Zero", 0);
    engine::Transform* target = nullptr;
    ASSERT_TRUE(registry->TryGetTarget(3, target));
    EXPECT_EQ(target, &second->transform());
    // An anchor that goes away may remove the entry only if the entry is still its own; otherwise
    // disabling the first would lose the second's target.
    first->gameObject().SetActive(false);
    ASSERT_TRUE(registry->TryGetTarget(3, target));
    EXPECT_EQ(target, &second->transform());
    second->gameObject().SetActive(false);
    EXPECT_FALSE(registry->TryGetTarget(3, target));
    // Id 0 means no target, so the anchor named Zero is not found although it is enabled.
    EXPECT_FALSE(registry->TryGetTarget(0, target));
}

TEST(TutorialTaskEntryViewTest, WaitingTasksFadeAndDoneTasksAreStruckThroughAtFullAlpha) {
    engine::World world;
    world.BeginBatch();
    engine::Text* label = game_tests::MakeLabel("Title", nullptr);
    // Set before the batch ends, because the entry fades and restores from the look the label has
    // when it starts.
    label->SetColor({1, 0.5f, 0, 0.8f});
    label->SetFontStyle(engine::FontStyle::Bold | engine::FontStyle::Italic);
    auto* entry = label->gameObject().AddComponent<TutorialTaskEntryView>();
    entry->_titleLabel = label;
    world.EndBatch();
    EXPECT_NEAR(label->color().a, 0.8f * 0.45f, 1e-5f); // Inactive at creation
    entry->SetState(TutorialStepState::Active);
    // Back to the label's own 0.8, not computed from the faded 0.36.
    EXPECT_NEAR(label->color().a, 0.8f, 1e-5f);
    EXPECT_EQ(label->fontStyle(), engine::FontStyle::Bold | engine::FontStyle::Italic);
    entry->SetState(TutorialStepState::Completed);
    EXPECT_NEAR(label->color().a, 0.8f, 1e-5f);
    // The strike replaces bold and italic and is not added to them.
    EXPECT_EQ(label->fontStyle(), engine::FontStyle::Strikethrough);
    // Only the alpha changes with the state; the colour stays.
    EXPECT_FLOAT_EQ(label->color().g, 0.5f);
}

} // namespace
