#include "BotFixture.h"

#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/TextLabel.h"
#include "game/Bots/BotNameBillboard.h"
#include "game/Bots/BotReuseCounter.h"

#include <algorithm>
#include <regex>
#include <set>

namespace {

using namespace Tumblewick;
using game_tests::BotWorld;

std::string LabelText(const BotAgent& bot) {
    const auto* label = bot.gameObject().GetComponentInChildren<BotNameBillboard>(true);
    return label && label->_label ? label->_label->text() : std::string();
}

int InactiveInPool(const BotManager& manager) {
    return static_cast<int>(std::count_if(manager.Pool().begin(), manager.Pool().end(), [](const auto& bot) {
        return bot && !bot->activeSelf();
    }));
}

// The first frame brings out between _initialBotsMin and _initialBotsMax bots (both ends reachable), each at a
// spawn point on the mesh, named from the list and walking. The one prewarmed instance has its use counted;
// instances made when the pool ran dry carry no counter.
TEST_F(BotWorld, FirstFrameBringsOutOneToThreeNamedBotsAtSpawnPoints) {
    std::set<size_t> counts;
    for (uint32_t seed = 0; seed < 24; ++seed) {
        engine::Random::InitState(seed);
        engine::World fresh; // each seed gets its own scene of the same make
        SetUpScene(fresh);
        fresh.StepFrames(1, kFrame);
        const std::vector<BotAgent*> bots = ActiveBots();
        ASSERT_GE(bots.size(), 1u) << "seed " << seed;
        ASSERT_LE(bots.size(), 3u) << "seed " << seed;
        counts.insert(bots.size());
        for (BotAgent* bot : bots) {
            const engine::Vector3 p = bot->transform().position();
            EXPECT_TRUE((p - engine::Vector3{-4, 0, 0}).Magnitude() < 0.3f || (p - engine::Vector3{4, 0, 0}).Magnitude() < 0.3f)
                << "seed " << seed << " bot at " << p.x << ", " << p.z;
            EXPECT_TRUE(std::regex_match(LabelText(*bot), std::regex("Tumbler|WobbleKing|SirFlop"))) << LabelText(*bot);
            EXPECT_EQ(bot->GetState(), BotAgent::State::MovingToActivity);
        }
        EXPECT_EQ(manager->Pool().size(), bots.size());
        const auto counted = std::count_if(bots.begin(), bots.end(), [](BotAgent* bot) {
            const auto* counter = bot->GetComponent<BotReuseCounter>();
            return counter && counter->CurrentReuses() == 1;
        });
        EXPECT_EQ(counted, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    EXPECT_EQ(counts, (std::set<size_t>{1, 2, 3}));
}

// While _maxActiveBots are out nothing is added; with fewer, one bot per check, checks 8 to 16 s of game time
// apart, and none at all while the time scale is 0.
TEST_F(BotWorld, ChecksAddOneBotAtATimeUpToTheMaximum) {
    manager->_initialBotsMin = manager->_initialBotsMax = 1;
    points->_slopeEntryPoints.clear(); // bots stay out, so the count only grows
    world.StepFrames(1, kFrame);
    ASSERT_EQ(manager->Active().size(), 1u);

    float previousCheck = manager->NextCheckTime();
    EXPECT_GE(previousCheck - engine::Time::Now(), 8.0f - 0.05f);
    EXPECT_LE(previousCheck - engine::Time::Now(), 16.0f + 0.05f);
    for (size_t expected : {2u, 3u, 3u, 3u}) {
        ASSERT_TRUE(StepUntil([&] { return manager->NextCheckTime() != previousCheck; }, 17.0));
        EXPECT_EQ(manager->Active().size(), expected);
        const float gap = manager->NextCheckTime() - previousCheck;
        EXPECT_GE(gap, 8.0f - 0.05f);
        EXPECT_LE(gap, 16.0f + 0.05f);
        previousCheck = manager->NextCheckTime();
    }

    manager->Active().front()->SetActive(false);
    engine::Time::SetTimeScale(0.0f);
    Step(40.0);
    EXPECT_EQ(manager->Active().size(), 2u);
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(StepUntil([&] { return manager->Active().size() == 3u; }, 17.0));
}

// Each instance goes out four times; its fourth return destroys it and puts exactly one fresh, inactive
// instance in its place, while the other returns keep it pooled.
TEST_F(BotWorld, FourthReturnReplacesTheInstance) {
    manager->_initialBotsMin = manager->_initialBotsMax = 1;
    manager->_respawnCheckIntervalMin = manager->_respawnCheckIntervalMax = 1000.0f;
    world.StepFrames(1, kFrame);
    ASSERT_EQ(manager->Pool().size(), 1u);
    const engine::Ref<engine::GameObject> first = manager->Active().front();

    for (int use = 1; use <= 4; ++use) {
        ASSERT_TRUE(first) << "use " << use;
        ASSERT_EQ(first->GetComponent<BotReuseCounter>()->CurrentReuses(), use);
        first->SetActive(false);
        world.StepFrames(1, kFrame);
        EXPECT_TRUE(manager->Active().empty());
        ASSERT_EQ(manager->Pool().size(), 1u);
        if (use < 4) {
            EXPECT_EQ(manager->Pool().front(), first);
            manager->SpawnOneImmediate();
        }
    }
    EXPECT_FALSE(first);
    const engine::Ref<engine::GameObject> fresh = manager->Pool().front();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->activeSelf());
    EXPECT_EQ(fresh->GetComponent<BotReuseCounter>()->CurrentReuses(), 0);
    EXPECT_EQ(InactiveInPool(*manager), 1);
}

// An empty pool makes a new instance of a template; empty template slots are never chosen, and with no
// template at all nothing is spawned.
TEST_F(BotWorld, OnlyFilledTemplateSlotsAreUsed) {
    manager->_botTemplates = {engine::AssetRef<engine::JsonTemplate>(), engine::AssetRef<engine::JsonTemplate>(botTemplate),
                              engine::AssetRef<engine::JsonTemplate>()};
    manager->_initialBotsMin = manager->_initialBotsMax = 3;
    world.StepFrames(1, kFrame);
    EXPECT_EQ(manager->Active().size(), 3u);
    for (int i = 0; i < 20; ++i)
        manager->SpawnOneImmediate();
    EXPECT_EQ(manager->Active().size(), 23u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    engine::World empty;
    SetUpScene(empty);
    manager->_botTemplates = {engine::AssetRef<engine::JsonTemplate>(), engine::AssetRef<engine::JsonTemplate>()};
    empty.StepFrames(1, kFrame);
    manager->SpawnOneImmediate();
    EXPECT_TRUE(manager->Active().empty());
    EXPECT_TRUE(manager->Pool().empty());
}

// Faults in a template are named once and the faulty bots are left out instead of breaking the pool: a
// BotAgent below the root (despawns could never return it) at prewarm, a bot without its navigation agent at
// its spawn.
TEST_F(BotWorld, FaultyTemplatesAreNamedAndLeftOut) {
    const auto agentBelowRoot = game_tests::TemplateFrom("AgentBelow.json", R"({"root": {"name": "Misplaced",
        "children": [{"name": "Walker", "components": [{"type": "NavMeshAgent"}, {"type": "BotAgent"}]}]}})");
    const auto noNavAgent = game_tests::TemplateFrom("NoNav.json", game_tests::BotTemplateJson(R"(
        {"type": "BotAgent", "fields": {"_botAnchor": "anchor", "_attachable": "ragdoll"}})"));
    agentBelowRoot->SetName("AgentBelow"); // as the asset loader names a template file
    manager->_botTemplates = {engine::AssetRef<engine::JsonTemplate>(agentBelowRoot),
                              engine::AssetRef<engine::JsonTemplate>(noNavAgent)};
    manager->_initialBotsMin = manager->_initialBotsMax = 2;
    world.StepFrames(1, kFrame);

    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Template 'AgentBelow' has no BotAgent on its root"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Bot 'Bot' has no NavMeshAgent"), 2);
    EXPECT_TRUE(manager->Active().empty());
    Step(1.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3) << "reported once per bot, not every frame";
}

// Without a nickname resource every bot is called "@player" and a number from 1000 to 9998.
TEST_F(BotWorld, MissingNicknamesGivePlayerNumbers) {
    manager->_nicknamesResourcePath = "NoSuchNames";
    world.StepFrames(1, kFrame);
    EXPECT_TRUE(manager->Nicknames().empty());
    for (int i = 0; i < 200; ++i) {
        const std::string name = manager->GetRandomNickname();
        ASSERT_TRUE(std::regex_match(name, std::regex("@player[0-9]{4}"))) << name;
        const int number = std::stoi(name.substr(7));
        EXPECT_GE(number, 1000);
        EXPECT_LE(number, 9998);
    }
    for (BotAgent* bot : ActiveBots())
        EXPECT_EQ(LabelText(*bot).rfind("@player", 0), 0u) << LabelText(*bot);
}

} // namespace
