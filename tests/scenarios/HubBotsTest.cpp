#include "HubFixture.h"

#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextLabel.h"
#include "game/Bots/AttachableBot.h"
#include "game/Bots/BotAgent.h"
#include "game/Bots/BotManager.h"
#include "game/Bots/BotNameBillboard.h"
#include "game/Bots/BotReuseCounter.h"
#include "game/Bots/BotScenePoints.h"
#include "game/Bots/LeaderBoard/FakeLeaderBoard.h"
#include "game/GameLayers.h"
#include "game/RagDoll/Bone.h"
#include "game/RagDoll/RagdollActor.h"

#include <regex>
#include <set>

namespace {

using namespace engine;
using Tumblewick::BotAgent;
using Tumblewick::BotManager;

class HubBots : public scenario_tests::HubFixture {
protected:
    void Load(uint32_t seed) {
        Random::InitState(seed);
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        manager = world->FindObjectOfType<BotManager>();
        ASSERT_NE(manager, nullptr);
    }
    void Frames(double seconds) { world->StepFrames(static_cast<int>(seconds * 60.0 + 0.5), 1.0 / 60.0); }
    [[nodiscard]] std::vector<BotAgent*> Out() const {
        std::vector<BotAgent*> out;
        for (const Ref<GameObject>& bot : manager->Active())
            if (bot)
                out.push_back(bot->GetComponent<BotAgent>());
        return out;
    }
    BotManager* manager = nullptr;
};

// Every point the bots are sent to lies on the baked navigation mesh, so no walk starts or ends off it.
TEST_F(HubBots, EveryScenePointIsOnTheBakedMesh) {
    Load(1);
    world->StepFrames(1, 1.0 / 60.0); // the bake runs at the first frame
    const auto* points = world->FindObjectOfType<Tumblewick::BotScenePoints>();
    ASSERT_NE(points, nullptr);
    int sampled = 0;
    for (const auto* list : {&points->SpawnPoints(), &points->ActivityPoints(), &points->SlopeEntryPoints()}) {
        ASSERT_FALSE(list->empty());
        for (const Ref<Transform>& point : *list) {
            ASSERT_TRUE(point);
            NavMeshHit hit;
            ASSERT_TRUE(NavMesh::SamplePosition(point->position(), hit, 0.5f, NavMesh::AllAreas)) << point->Name();
            EXPECT_LT(hit.distance, 0.25f) << point->Name();
            ++sampled;
        }
    }
    EXPECT_EQ(sampled, 12);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << Problems();
}

// The bots' ragdolls are on their own layer: the walking character, the player's ragdoll and the player's
// bones ignore them, so a bot never pays the player nor bumps the character or its puppet.
TEST_F(HubBots, BotRagdollsNeitherPayNorTouchThePlayer) {
    Load(2);
    world->StepFrames(1, 1.0 / 60.0);
    ASSERT_FALSE(Out().empty());
    for (const Collider* collider : Out().front()->gameObject().GetComponentsInChildren<Collider>(true))
        EXPECT_EQ(collider->gameObject().layer(), Tumblewick::GameLayers::BotRagdoll) << collider->gameObject().Name();
    EXPECT_EQ(Out().front()->gameObject().GetComponentInChildren<Tumblewick::Bone>(true), nullptr);
    EXPECT_EQ(Out().front()->gameObject().GetComponentInChildren<Tumblewick::RagdollActor>(true), nullptr);

    const int bot = Tumblewick::GameLayers::BotRagdoll;
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(bot, Tumblewick::GameLayers::Player));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(bot, Tumblewick::GameLayers::Ragdoll));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(bot, 0)) << "they tumble down the slopes";
    const auto* motor = world->Find("Player")->GetComponent<CharacterMotor>();
    EXPECT_EQ((motor->collidableLayers() >> bot) & 1, 0);
    auto* actor = world->FindObjectOfType<Tumblewick::RagdollActor>();
    ASSERT_NE(actor, nullptr);
    for (const Tumblewick::Bone* bone : actor->gameObject().GetComponentsInChildren<Tumblewick::Bone>())
        EXPECT_FALSE(bone->_collisionLayers.Contains(bot)) << bone->gameObject().Name();
}

// A seeded hub: one to three bots at the first frame, each walks its activity points and then to a slope entry
// where it lets its ragdoll loose ("[BotAgent] EnterRagdoll" ...), far from the camera it is returned to the
// pool, and an instance's fourth return replaces it with a fresh one. At time scale 0 nothing moves.
TEST_F(HubBots, BotsWalkDropTheirRagdollsDespawnAndAreReplaced) {
    Load(26);
    world->StepFrames(1, 1.0 / 60.0);
    const size_t first = Out().size();
    EXPECT_GE(first, 1u);
    EXPECT_LE(first, 3u);
    for (BotAgent* bot : Out()) {
        EXPECT_EQ(bot->GetState(), BotAgent::State::MovingToActivity);
        const auto* label = bot->gameObject().GetComponentInChildren<Tumblewick::BotNameBillboard>();
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->_label->text().empty());
    }

    // A bot's walk: activity points (with waits), then the slope, then loose.
    BotAgent* watched = Out().front();
    std::vector<BotAgent::State> steps{watched->GetState()};
    const float heightAtStart = watched->gameObject().GetComponentInChildren<Tumblewick::AttachableBot>()->Rigidbody()->position().y;
    for (int frame = 0; frame < 60 * 90 && watched->GetState() != BotAgent::State::SafeDespawn; ++frame) {
        world->StepFrames(1, 1.0 / 60.0);
        if (watched->GetState() != steps.back())
            steps.push_back(watched->GetState());
    }
    ASSERT_EQ(steps.back(), BotAgent::State::SafeDespawn) << Problems();
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(steps[steps.size() - 2], BotAgent::State::MovingToSlope);
    EXPECT_EQ(steps[1], BotAgent::State::WaitingAtActivity);
    EXPECT_GE(log.Count(LogLevel::Info, "[BotAgent] EnterRagdoll: name=Bot, attached=True, agentEnabled=True"), 1);
    auto* ragdoll = watched->gameObject().GetComponentInChildren<Tumblewick::AttachableBot>();
    EXPECT_FALSE(ragdoll->IsAttached());
    EXPECT_GT(ragdoll->Rigidbody()->position().y, heightAtStart + 2.0f) << "let loose up a walkway";
    const float released = ragdoll->Rigidbody()->position().y;
    Frames(3.0);
    EXPECT_LT(ragdoll->Rigidbody()->position().y, released - 1.0f) << "and it tumbles down";

    // Far from the camera (the character idles on the plaza), the next check returns it to the pool.
    const GameObject* watchedObject = &watched->gameObject();
    ASSERT_TRUE([&] {
        for (int frame = 0; frame < 60 * 8; ++frame) {
            if (!watchedObject->activeSelf())
                return true;
            world->StepFrames(1, 1.0 / 60.0);
        }
        return false;
    }());
    EXPECT_TRUE(log.Contains("[BotAgent] Despawn and return to pool: name=Bot"));
    for (const Ref<GameObject>& bot : manager->Active())
        EXPECT_NE(bot.Get(), watchedObject);

    // Play on until some instance has come back for the fourth time: it is gone and the pool is as large.
    bool replaced = false;
    for (int frame = 0; frame < 60 * 600 && !replaced; ++frame) {
        const size_t poolBefore = manager->Pool().size();
        std::vector<Ref<GameObject>> before = manager->Pool();
        world->StepFrames(1, 1.0 / 60.0);
        for (const Ref<GameObject>& bot : before) {
            if (bot)
                continue;
            replaced = true;
            EXPECT_EQ(manager->Pool().size(), poolBefore) << "one fresh instance takes the place of the old";
        }
    }
    ASSERT_TRUE(replaced) << "no instance came back a fourth time in ten minutes";
    int freshInactive = 0;
    for (const Ref<GameObject>& bot : manager->Pool())
        if (const auto* counter = bot->GetComponent<Tumblewick::BotReuseCounter>();
            counter && counter->CurrentReuses() == 0 && !bot->activeSelf())
            ++freshInactive;
    EXPECT_GE(freshInactive, 1);

    // Paused: no bot walks, no ragdoll falls, no check comes.
    std::vector<Vector3> at;
    for (BotAgent* bot : Out())
        at.push_back(bot->transform().position());
    const float nextCheck = manager->NextCheckTime();
    Time::SetTimeScale(0.0f);
    Frames(20.0);
    Time::SetTimeScale(1.0f);
    for (size_t i = 0; i < at.size() && i < Out().size(); ++i)
        EXPECT_EQ(Out()[i]->transform().position(), at[i]);
    EXPECT_EQ(manager->NextCheckTime(), nextCheck);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

} // namespace
