// The reward feed as the hub builds it from the shipped row and chip templates: chips at their own height
// with the bone's sign, and a new chip in the top row once the old ones have faded.
#include "HubFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/ScoreHandle/FractureHandler.h"
#include "game/UI/FractureInfoRender.h"
#include "game/UI/GameTryInfoRender.h"

namespace {

using namespace engine;
using Tumblewick::BoneType;

class HubRewardFeed : public scenario_tests::HubFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        world->StepFrames(2, 1.0 / 60.0);
        feed = world->FindObjectOfType<Tumblewick::GameTryInfoRender>(true);
        ASSERT_NE(feed, nullptr);
        handler = world->FindObjectOfType<Tumblewick::FractureHandler>();
        ASSERT_NE(handler, nullptr);
    }
    // A fracture's reward as the run reports it, then two frames for the layout.
    void Reward(BoneType bone) {
        total += 10;
        handler->IntermediateRewardAdded.Raise(bone, 10, total);
        world->StepFrames(2, 1.0 / 60.0);
    }
    // The chip shown last: the last active chip of the last row.
    [[nodiscard]] Tumblewick::FractureInfoRender* NewestChip() const {
        Tumblewick::FractureInfoRender* newest = nullptr;
        for (auto* chip : feed->_rowsContainer->gameObject().GetComponentsInChildren<Tumblewick::FractureInfoRender>())
            newest = chip;
        return newest;
    }
    [[nodiscard]] static float ScreenHeight(const Component& c) {
        const auto corners = static_cast<const RectTransform&>(c.transform()).GetWorldCorners();
        return corners[1].y - corners[0].y;
    }
    [[nodiscard]] static float ScreenTop(const Component& c) {
        return static_cast<const RectTransform&>(c.transform()).GetWorldCorners()[1].y;
    }

    Tumblewick::GameTryInfoRender* feed = nullptr;
    Tumblewick::FractureHandler* handler = nullptr;
    int total = 0;
};

TEST_F(HubRewardFeed, AChipKeepsItsOwnHeightAndShowsTheBonesSign) {
    Reward(BoneType::Skull);
    Tumblewick::FractureInfoRender* chip = NewestChip();
    ASSERT_NE(chip, nullptr);
    const float rowsHeight = ScreenHeight(*feed->_rowsContainer);
    EXPECT_LT(ScreenHeight(*chip), rowsHeight / 3.0f) << "the one row does not stretch to the feed's height";
    EXPECT_GT(ScreenHeight(*chip), 0.0f);

    ASSERT_NE(chip->_image.Get(), nullptr);
    EXPECT_NE(chip->_image->gameObject().GetInstanceID(), chip->gameObject().GetInstanceID())
        << "the sign is its own image, not the chip's backdrop";
    const auto skull = chip->_image->sprite();
    EXPECT_NE(skull, nullptr);
    Reward(BoneType::LegBone);
    const auto leg = NewestChip()->_image->sprite();
    EXPECT_NE(leg, nullptr);
    EXPECT_NE(leg, skull) << "each bone has its own sign";
}

TEST_F(HubRewardFeed, ANewChipAfterTheOldOnesFadedShowsInTheTopRow) {
    Reward(BoneType::Skull);
    const float firstTop = ScreenTop(*NewestChip());
    const float chipHeight = ScreenHeight(*NewestChip());
    world->StepFrames(150, 1.0 / 60.0); // the chip's 1.5 s and its 0.3 s fade
    Reward(BoneType::ArmBone);
    EXPECT_NEAR(ScreenTop(*NewestChip()), firstTop, chipHeight / 4.0f) << "an emptied row takes no room";
    world->StepFrames(12, 1.0 / 60.0); // the emptied row is removed
    EXPECT_NEAR(ScreenTop(*NewestChip()), firstTop, 0.5f);
}

} // namespace
