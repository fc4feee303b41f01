#include "FeedRig.h"
#include "RunFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/UI/FractureInfoRender.h"
#include "game/UI/GameTryInfoRender.h"
#include "game/UI/UIItemLifetime.h"

namespace {

using namespace Tumblewick;

// The feed over the ragdoll's run scoring: a root holding the rows container and the total label; rows
// and chips from templates. Frames are 1/16 s of real time; the skull pays 100.
class RewardFeedTest : public game_tests::RunTest {
protected:
    RewardFeedTest() {
        world->BeginBatch();
        const game_tests::FeedRig rig = game_tests::FeedRig::Build();
        root = rig.root;
        container = rig.container;
        total = rig.total;
        feed = rig.feed;
        world->EndBatch();
        feed->SetFractureHandler(handler);
        GameFlowManager::SetScoringEnabled(true);
    }

    void Frames(int count) { world->StepFrames(count, 0.0625); }
    int Rows() const {
        // A destroyed row can still be among the children for a while, so the plain number of
        // children could be too high.
        int n = 0;
        for (engine::Transform* t : container->Children())
            n += !t->gameObject().IsDestroyed();
        return n;
    }
    int ChipsIn(int row) const {
        int n = 0;
        // `row` is the plain child index, destroyed rows included, so it can differ from a
        // position among the rows that Rows() counts.
        for (engine::Transform* t : container->GetChild(row)->Children())
            n += !t->gameObject().IsDestroyed() && t->gameObject().activeSelf();
        return n;
    }
    bool Visible() const { return root->activeSelf(); }
    void Skull() { Break(bones[0]); }

    engine::GameObject* root = nullptr;
    engine::RectTransform* container = nullptr;
    engine::Text* total = nullptr;
    GameTryInfoRender* feed = nullptr;
};

TEST_F(RewardFeedTest, ChipsGroupInRowsOfThreeWithinTheTimeWindow) {
    EXPECT_EQ(feed->PooledCount(), 16u); // made in advance
    for (int i = 0; i < 4; ++i)
        Skull();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(ChipsIn(0), 3);
    EXPECT_EQ(ChipsIn(1), 1);
    EXPECT_EQ(total->text(), "$ 400");
    EXPECT_TRUE(Visible());

    // The window runs from the start of the row, not from its latest chip: a chip at 0.5 s joins
    // the second row, yet one frame later, 0.0625 s after that chip, a new row begins.
    Frames(8); // exactly 0.5 s after the second row began: still that row
    Skull();
    EXPECT_EQ(ChipsIn(1), 2);
    Frames(1); // 0.5625 s
    Skull();
    EXPECT_EQ(Rows(), 3);

    // The third row already holds one chip and so is full at a limit of 1; the next two breaks
    // open rows 4 and 5.
    feed->_maxPerRow = 0; // counts as 1
    Skull();
    Skull();
    EXPECT_EQ(Rows(), 5);
}

TEST_F(RewardFeedTest, CommitClearsAndHidesAndTheNextRewardShowsTheFeedAgain) {
    Skull();
    Skull();
    actor->RespawnTriggered.Raise();
    Frames(1);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(total->text(), "$ 0");
    EXPECT_FALSE(Visible());
    handler->ConfirmPayout(-1);
    Skull(); // heard while hidden (scoring was not switched): shown, but the switch's view is kept
    EXPECT_TRUE(Visible());
    EXPECT_EQ(total->text(), "$ 100");
    // The commit left the feed remembering that it is hidden, and the break did not change that.
    // Switching off therefore matches what it remembers and does nothing, while switching on
    // counts as a change and resets $ 100 to $ 0.
    GameFlowManager::SetScoringEnabled(false);
    GameFlowManager::SetScoringEnabled(true); // the feed thought itself hidden: shown, total reset
    EXPECT_TRUE(Visible());
    EXPECT_EQ(total->text(), "$ 0");
}

TEST_F(RewardFeedTest, AScoringChangeToTheKnownValueChangesNothing) {
    Skull();
    feed->SetEnabled(false);
    feed->SetEnabled(true); // scoring is on: shown, "$ 0"
    Skull();
    GameFlowManager::SetScoringEnabled(false);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(Rows(), 0);
    GameFlowManager::SetScoringEnabled(true);
    Skull();
    const std::string before = total->text();
    // Raising the event directly makes sure the repeated value reaches the feed, whatever
    // SetScoringEnabled does with an unchanged one.
    GameFlowManager::ScoringEnabledChanged.Raise(true); // the same value as the feed's
    EXPECT_EQ(total->text(), before);
}

TEST_F(RewardFeedTest, ChipsFadeOnRealTimeAndGoBackToThePool) {
    // With game time stopped, a chip that aged on scaled time would never fade.
    engine::Time::SetTimeScale(0.0f);
    Skull();
    FractureInfoRender* chip =
        container->GetChild(0)->GetChild(0)->gameObject().GetComponent<FractureInfoRender>();
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(feed->PooledCount(), 15u);
    Frames(26); // 1.625 s: fading
    auto* group = chip->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_GT(group->alpha(), 0.0f);
    Frames(4); // 1.875 s: expired
    EXPECT_FALSE(chip->gameObject().activeSelf());
    EXPECT_EQ(chip->transform().parent(), nullptr);
    EXPECT_EQ(feed->PooledCount(), 16u);
    EXPECT_EQ(Rows(), 1); // the emptied row waits for the next chip's cleanup

    Skull();
    Frames(2); // 0.125 s later the empty row is gone
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(ChipsIn(0), 1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f); // a reused chip starts a fresh life
}

TEST_F(RewardFeedTest, WithoutPoolingEveryChipIsNewAndDestroyedOnExpiry) {
    feed->_poolItems = false;
    Skull();
    // The Ref turns empty when its object is destroyed, so it can still be tested after expiry; 30
    // frames are 1.875 s, past the chip's life.
    engine::Ref<engine::GameObject> chip(&container->GetChild(0)->GetChild(0)->gameObject());
    EXPECT_EQ(feed->PooledCount(), 16u); // the prewarmed ones stay unused
    Frames(30);
    EXPECT_FALSE(chip);
    EXPECT_EQ(feed->PooledCount(), 16u);
}

TEST_F(RewardFeedTest, AfkPayoutDisplayedInsideTheCommitStaysVisibleForItsTime) {
    handler->BeforeSessionCommit.Add(
        [this](int32_t) {
            // The commit is completed from inside its own announcement, and the display starts
            // before the outer commit finishes. The feed must then keep the total visible instead
            // of hiding, while still clearing the run's rows.
            const int32_t paid = handler->CommitAndPayoutSilently();
            feed->StartCoroutine(feed->ShowAfkPayout(paid, 1.0f));
        },
        root);
    Skull();
    actor->RespawnTriggered.Raise();
    EXPECT_EQ(total->text(), "$ 100");
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(total->gameObject().activeSelf());
    EXPECT_EQ(Rows(), 0) << "the run's chips are cleared all the same";
    // 15 frames are 0.9375 s, just short of the 1 s display; two more make 1.0625 s and end it.
    Frames(15);
    EXPECT_EQ(total->text(), "$ 100");
    Frames(2);
    EXPECT_EQ(total->text(), "$ 0");

    // A commit in a later frame, without a display of its own, hides the feed as usual.
    Frames(1);
    handler->BeforeSessionCommit.Clear();
    actor->RespawnTriggered.Raise();
    EXPECT_FALSE(Visible());
}

TEST_F(RewardFeedTest, AfkPayoutWithANegativeTimeEndsAtTheNextFrame) {
    feed->StartCoroutine(feed->ShowAfkPayout(42, -3.0f));
    // Checked before a frame passes: the coroutine writes the text as soon as it is started, so
    // even a negative time shows it until the next frame.
    EXPECT_EQ(total->text(), "$ 42");
    Frames(1);
    EXPECT_EQ(total->text(), "$ 0");
}

TEST_F(RewardFeedTest, ReEnabledWithoutHandlerItFollowsTheOneTheRosterGaveLast) {
    world->BeginBatch();
    // With a second handler in the scene, taking whichever one is found could give the wrong one;
    // the feed has to come back to `handler`.
    engine::GameObject* other = engine::GameObject::Create("OtherRagdoll");
    other->AddComponent<RagdollActor>();
    other->AddComponent<FractureHandler>();
    world->EndBatch();
    // Disabling drops the handler, and a break missed meanwhile is not caught up on enabling: the
    // last check finds one row, not two.
    feed->SetEnabled(false);
    EXPECT_EQ(feed->CurrentHandler(), nullptr);
    Skull();
    EXPECT_EQ(Rows(), 0); // not heard while disabled
    feed->SetEnabled(true);
    EXPECT_EQ(feed->CurrentHandler(), handler);
    Skull();
    EXPECT_EQ(Rows(), 1);
}

// Any UI item can carry the lifetime on a clock of its choice; frames are 1/16 s, the fade 0.25 s.
TEST(UIItemLifetimeAlone, CountsOnItsOwnClockAndTakesANewSettingAtOnce) {
    const struct {
        const char* name;
        bool unscaled;
        float lifetime;
        float timeScale;
        int expiresAfter; // frames; 0: not within 100 frames
    } cases[] = {
        {"real time while paused", true, 1.0f, 0.0f, 20},
        {"game time while paused stands still", false, 1.0f, 0.0f, 0},
        {"game time at half speed", false, 1.0f, 0.5f, 40},
        {"no lifetime goes straight to the fade", true, 0.0f, 1.0f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        world.UseSteppedClock();
        engine::Time::SetTimeScale(c.timeScale);
        world.BeginBatch();
        engine::GameObject* item = engine::GameObject::Create("Item");
        auto* life = item->AddComponent<UIItemLifetime>();
        life->Configure(c.lifetime, 0.25f, false, c.unscaled);
        world.EndBatch();
        int expired = 0;
        life->Expired.Add([&expired](UIItemLifetime*) { ++expired; }, item);
        const int frames = c.expiresAfter > 0 ? c.expiresAfter : 100;
        world.StepFrames(frames - 2, 0.0625);
        EXPECT_EQ(expired, 0);
        EXPECT_TRUE(item->activeSelf());
        world.StepFrames(3, 0.0625);
        EXPECT_EQ(expired, c.expiresAfter > 0 ? 1 : 0);
        EXPECT_EQ(item->activeSelf(), c.expiresAfter == 0) << "kept, hidden, when not destroyed on expiry";
        engine::Time::SetTimeScale(1.0f);
    }

    // A running life reads its settings as it goes.
    engine::World world;
    world.UseSteppedClock();
    world.BeginBatch();
    engine::GameObject* item = engine::GameObject::Create("Item");
    auto* life = item->AddComponent<UIItemLifetime>();
    life->Configure(100.0f, 0.25f, true, true);
    world.EndBatch();
    engine::Ref<engine::GameObject> alive(item);
    world.StepFrames(8, 0.0625);
    life->Configure(0.5f, 0.25f, true, true);
    world.StepFrames(6, 0.0625);
    EXPECT_FALSE(alive) << "destroyed once the shortened life and its fade are over";
}

} // namespace
