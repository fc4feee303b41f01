#include "BotFixture.h"

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/Bots/AttachableBot.h"
#include "game/Bots/BotNameBillboard.h"

namespace {

using namespace Tumblewick;
using game_tests::BotWorld;

class BotWalk : public BotWorld {
protected:
    BotWalk() {
        manager->_initialBotsMin = manager->_initialBotsMax = 1;
        manager->_respawnCheckIntervalMin = manager->_respawnCheckIntervalMax = 1000.0f;
    }
    BotAgent* Spawn() {
        world.StepFrames(1, kFrame);
        EXPECT_EQ(manager->Active().size(), 1u);
        return manager->Active().empty() ? nullptr : manager->Active().front()->GetComponent<BotAgent>();
    }
    [[nodiscard]] bool LabelShown(const BotAgent& bot) const {
        return bot.gameObject().GetComponentInChildren<BotNameBillboard>(true)->gameObject().activeSelf();
    }
};

// The whole walk: one to three activity points with a wait of 1 to 3 s at each, then the slope entry, where
// the ragdoll is let loose and falls while the walker stands; the label goes with the ragdoll's attachment.
TEST_F(BotWalk, WalksActivitiesThenLetsTheRagdollLooseAtTheSlope) {
    BotAgent* bot = Spawn();
    ASSERT_NE(bot, nullptr);
    auto* ragdoll = bot->gameObject().GetComponentInChildren<AttachableBot>();
    ASSERT_TRUE(ragdoll->IsAttached());
    EXPECT_TRUE(LabelShown(*bot));
    const int activities = bot->RemainingActivities();
    ASSERT_GE(activities, 1);
    ASSERT_LE(activities, 3);

    int arrivals = 0;
    BotAgent::State last = bot->GetState();
    double waitedSince = 0.0;
    for (double t = 0.0; t < 60.0 && bot->GetState() != BotAgent::State::SafeDespawn; t += kFrame) {
        world.StepFrames(1, kFrame);
        const BotAgent::State now = bot->GetState();
        if (now == BotAgent::State::WaitingAtActivity && last != now) {
            ++arrivals;
            waitedSince = t;
            EXPECT_LT((bot->transform().position() - bot->CurrentTarget()).Magnitude(), 0.5f);
        }
        if (last == BotAgent::State::WaitingAtActivity && now != last) {
            EXPECT_GE(t - waitedSince, 1.0 - 2 * kFrame);
            EXPECT_LE(t - waitedSince, 3.0 + 2 * kFrame);
        }
        last = now;
    }
    EXPECT_EQ(arrivals, activities);
    ASSERT_EQ(bot->GetState(), BotAgent::State::SafeDespawn);
    EXPECT_LE((bot->transform().position() - engine::Vector3{0, 0, 12}).Magnitude(), 1.0f);
    EXPECT_TRUE(log.Contains("[BotAgent] EnterRagdoll: name=Bot, attached=True, agentEnabled=True"));
    EXPECT_FALSE(ragdoll->IsAttached());
    EXPECT_FALSE(ragdoll->Rigidbody()->isKinematic());
    EXPECT_FALSE(bot->Agent()->enabled());
    EXPECT_FALSE(LabelShown(*bot));

    const float heightAtRelease = ragdoll->Rigidbody()->position().y;
    const engine::Vector3 walkerAt = bot->transform().position();
    Step(1.0);
    EXPECT_LT(ragdoll->Rigidbody()->position().y, heightAtRelease - 0.5f) << "the loose ragdoll falls";
    EXPECT_EQ(bot->transform().position(), walkerAt);
}

// An empty activity slot sends the bot straight to the slope; a slope entry within the detach distance of where
// the bot stands lets the ragdoll loose at once.
TEST_F(BotWalk, EmptyActivitySlotGoesToTheSlopeAndANearSlopeDropsAtOnce) {
    points->_activityPoints = {engine::Ref<engine::Transform>()};
    BotAgent* bot = Spawn();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->GetState(), BotAgent::State::MovingToSlope);
    EXPECT_EQ(bot->CurrentTarget(), (engine::Vector3{0, 0, 12}));

    points->_slopeEntryPoints = {Point("NearEntry", bot->transform().position() + engine::Vector3{0.6f, 0, 0.6f})};
    bot->Initialize(points);
    EXPECT_EQ(bot->GetState(), BotAgent::State::SafeDespawn);
    EXPECT_FALSE(bot->gameObject().GetComponentInChildren<AttachableBot>()->IsAttached());
}

// Without slope entries the bot stays at its last activity point, attached, and is never despawned.
TEST_F(BotWalk, NoSlopeEntriesKeepTheBotAtItsActivities) {
    points->_slopeEntryPoints.clear();
    BotAgent* bot = Spawn();
    ASSERT_NE(bot, nullptr);
    Step(30.0);
    EXPECT_EQ(bot->GetState(), BotAgent::State::WaitingAtActivity);
    EXPECT_TRUE(bot->gameObject().GetComponentInChildren<AttachableBot>()->IsAttached());
    EXPECT_TRUE(bot->gameObject().activeSelf());
}

// The despawn check runs every 6 s of game time once the ragdoll is loose: a camera within 30 m keeps the bot
// out (and in the active count); once the camera is 30 m or more away the next check returns it to the pool.
TEST_F(BotWalk, LooseBotDespawnsOnlyOnceTheCameraIsFarEnough) {
    points->_activityPoints.clear();
    BotAgent* bot = Spawn();
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(StepUntil([&] { return bot->GetState() == BotAgent::State::SafeDespawn; }, 20.0));
    camera->SetPosition(bot->transform().position() + engine::Vector3{0, 0, 29.0f});

    Step(5.9);
    EXPECT_FALSE(log.Contains("TrySafeDespawn: name=Bot"));
    Step(0.2);
    EXPECT_TRUE(log.Contains("[BotAgent] TrySafeDespawn: name=Bot, sqrDist=841.00, sqrThreshold=900.00"));
    Step(6.0);
    EXPECT_TRUE(bot->gameObject().activeSelf());
    EXPECT_EQ(manager->Active().size(), 1u);

    camera->SetPosition(bot->transform().position() + engine::Vector3{0, 0, 30.0f});
    Step(6.0);
    EXPECT_TRUE(log.Contains("[BotAgent] Despawn and return to pool: name=Bot"));
    EXPECT_FALSE(bot->gameObject().activeSelf());
    EXPECT_TRUE(manager->Active().empty());
    EXPECT_EQ(manager->Pool().size(), 1u);
    const int lines = log.Count(engine::LogLevel::Info, "TrySafeDespawn");
    Step(13.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "TrySafeDespawn"), lines) << "the repeating check has stopped";
}

// A manager without a camera never despawns its bots: every check says so and skips.
TEST_F(BotWalk, WithoutACameraLooseBotsStay) {
    manager->_cameraTransform = {};
    points->_activityPoints.clear();
    BotAgent* bot = Spawn();
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(StepUntil([&] { return bot->GetState() == BotAgent::State::SafeDespawn; }, 20.0));
    Step(13.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[BotAgent] TrySafeDespawn: camera is null, skip. name=Bot"), 2);
    EXPECT_TRUE(bot->gameObject().activeSelf());
}

// At time scale 0 a walking bot stands still, its wait does not run down and no check comes.
TEST_F(BotWalk, NothingMovesAtTimeScaleZero) {
    BotAgent* bot = Spawn();
    ASSERT_NE(bot, nullptr);
    Step(0.5);
    const engine::Vector3 at = bot->transform().position();
    const float nextCheck = manager->NextCheckTime();
    const BotAgent::State state = bot->GetState();
    engine::Time::SetTimeScale(0.0f);
    Step(20.0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(bot->transform().position(), at);
    EXPECT_EQ(bot->GetState(), state);
    EXPECT_EQ(manager->NextCheckTime(), nextCheck);
}

// A BotAgent whose walker has no navigation agent does nothing rather than touch it.
TEST_F(BotWorld, AgentlessBotAgentIsInert) {
    engine::GameObject* go = engine::GameObject::Create("Lonely");
    auto* bot = go->AddComponent<BotAgent>();
    bot->Initialize(points);
    world.StepFrames(10, kFrame);
    EXPECT_EQ(bot->GetState(), BotAgent::State::Idle);
}

} // namespace
