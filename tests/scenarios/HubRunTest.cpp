#include "HubFixture.h"

#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UISystem.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Economy/EconomyManager.h"
#include "game/Environment/AttachHandler.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Save/SaveManager.h"
#include "game/UI/ResultsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace engine;

class HubRun : public scenario_tests::HubFixture {
protected:
    // With input, as the executable has it: keys for walking, the UI answering scripted clicks.
    void UseInput() {
        input = &world->AddSystem<InputSystem>();
        (void)UISystem::Of(*world);
    }
    // Without the bots: their ragdolls are bodies in the same physics world, and any body added changes the
    // order Bullet solves the puppet's contacts in, so the very tumble these runs pin down would drift.
    void Load() {
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << Problems();
        world->Find("BotManager")->SetActive(false);
    }
    // The hub loaded with the shipped input script playing its two gentle runs.
    void LoadPlayingTheGentleRuns() {
        UseInput();
        std::optional<InputScript> script =
            InputScript::Load(std::string(TW_SOURCE_DIR) + "/tests/data/input/HubGentleRun.json");
        ASSERT_TRUE(script);
        input->PlayScript(std::move(*script));
        Load();
    }
    void Frames(double seconds) { world->StepFrames(static_cast<int>(seconds * 60.0 + 0.5), 1.0 / 60.0); }
    [[nodiscard]] Tumblewick::RagdollActor* Actor() const {
        return world->FindObjectOfType<Tumblewick::RagdollActor>();
    }
    [[nodiscard]] Tumblewick::ResultsPanel& Results() const {
        return *world->FindObjectOfType<Tumblewick::GameFlowManager>()->_resultsPanel.Get();
    }
    // Steps until the results screen is shown (or hidden), for at most the given seconds; whether it got so.
    bool WaitForResults(bool shown, double seconds) {
        for (int frame = 0; frame < seconds * 60.0; ++frame) {
            if (Results()._root->activeInHierarchy() == shown)
                return true;
            world->StepFrames(1, 1.0 / 60.0);
        }
        return Results()._root->activeInHierarchy() == shown;
    }

    InputSystem* input = nullptr;

    [[nodiscard]] float FastestBody(const Tumblewick::RagdollActor& actor) const {
        float fastest = 0.0f;
        for (const Rigidbody* body : actor.gameObject().GetComponentsInChildren<Rigidbody>())
            fastest = std::max(fastest, body->velocity().Magnitude());
        return fastest;
    }
};

// The character is teleported onto the start zone with the puppet still hanging at the plaza: the zone turns
// the puppet loose within a step or two, and it must fall from where it now hangs, not fly off with the
// teleport's distance as its speed.
TEST_F(HubRun, APuppetReleasedRightAfterATeleportDropsInsteadOfFlying) {
    Load();
    world->StepFrames(30, 1.0 / 60.0);
    auto* motor = world->Find("Player")->GetComponent<CharacterMotor>();
    auto* actor = world->FindObjectOfType<Tumblewick::RagdollActor>();
    ASSERT_NE(actor, nullptr);
    const Vector3 lip = world->Find("Top_Gentle")->transform().position();
    motor->SetPositionAndRotation(lip + Vector3(0, 0, 0.5f), Quaternion::Identity());
    float fastest = 0.0f;
    bool released = false;
    for (int frame = 0; frame < 30; ++frame) {
        world->StepFrames(1, 1.0 / 60.0);
        released = released || actor->ActiveRagdoll();
        fastest = std::max(fastest, FastestBody(*actor));
    }
    ASSERT_TRUE(released) << "the start zone did not turn the puppet loose";
    // Half a second of free fall is 5 m/s; the slope and joints may add a little.
    EXPECT_LT(fastest, 15.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

// Two runs in a row, played by the shipped input script: after the first payout the character has its
// puppet hanging from it again, walks back to the start zone and the second run pays on top of the first.
TEST_F(HubRun, AfterConfirmingTheResultsTheCharacterCanWalkBackAndTumbleAgain) {
    ASSERT_NO_FATAL_FAILURE(LoadPlayingTheGentleRuns());
    auto* economy = Tumblewick::EconomyManager::Instance();
    ASSERT_NE(economy, nullptr);
    int32_t expected = economy->Money();

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(WaitForResults(true, 75.0))
            << "no results screen; the player is at " << world->Find("Player")->transform().position().z
            << " m along";
        EXPECT_EQ(economy->Money(), expected) << "nothing is paid before the results are confirmed";
        const int32_t payout = Results().BaseTotal();
        EXPECT_GT(payout, 0) << "the tumble earned nothing";

        ASSERT_TRUE(WaitForResults(false, 60.0)) << "the script did not take the results";
        expected += payout;
        EXPECT_EQ(economy->Money(), expected);

        // Back at the plaza with the puppet hanging from the character again.
        Frames(1.5);
        Tumblewick::RagdollActor* actor = Actor();
        ASSERT_NE(actor, nullptr);
        EXPECT_FALSE(actor->ActiveRagdoll());
        ASSERT_NE(Tumblewick::AttachHandler::Instance(), nullptr);
        EXPECT_TRUE(Tumblewick::AttachHandler::Instance()->enabled());
        const Vector3 anchor = world->Find("Anchor")->transform().position();
        EXPECT_LT((actor->transform().position() - anchor).Magnitude(), 0.05f);
        for (const Rigidbody* body : actor->gameObject().GetComponentsInChildren<Rigidbody>())
            EXPECT_TRUE(body->isKinematic()) << body->gameObject().Name();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

// A player who turns round at the top and walks forward over the lip: the puppet, hanging behind, is turned
// loose right behind the character and must go past it down the slope, not lean on it until the run ends.
TEST_F(HubRun, APuppetReleasedBehindTheCharacterGoesPastItDownTheSlope) {
    UseInput();
    Load();
    Frames(0.5);
    auto* motor = world->Find("Player")->GetComponent<CharacterMotor>();
    const Vector3 lip = world->Find("Top_Gentle")->transform().position();
    motor->SetPositionAndRotation(lip + Vector3(0, 0, 6.0f), Quaternion::Euler(0, 180, 0));
    world->FindObjectOfType<Tumblewick::ExampleCharacterCamera>()->PlanarDirection = Vector3::Back();
    Frames(1.0);
    Tumblewick::RagdollActor* actor = Actor();
    ASSERT_NE(actor, nullptr);
    input->Post({.type = InputEvent::Type::KeyDown, .key = KeyCode::W});
    for (int frame = 0; frame < 5 * 60 && !actor->ActiveRagdoll(); ++frame)
        Frames(1.0 / 60.0);
    input->Post({.type = InputEvent::Type::KeyUp, .key = KeyCode::W});
    ASSERT_TRUE(actor->ActiveRagdoll()) << "walking forward over the lip did not release the puppet";
    // The character stops within a few frames of the lock; from then on nothing may move it.
    Frames(0.5);
    const Vector3 character = world->Find("Player")->transform().position();
    Frames(2.5);
    EXPECT_LT(actor->transform().position().y, lip.y - 3.0f) << "the puppet is still at the top";
    EXPECT_LT((world->Find("Player")->transform().position() - character).Magnitude(), 0.05f)
        << "the loose puppet pushed the character";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

// The two slopes, each with its top and its runout pad at the foot.
struct Slope {
    const char* slope;
    const char* top;
    const char* runout;
};
constexpr Slope kSlopes[] = {
    {"Slope_Gentle", "Top_Gentle", "Runout_Gentle"},
    {"Slope_Steep", "Top_Steep", "Runout_Steep"},
};

// Each runout pad's top meets its slope's surface at the pad's uphill edge: no step for a sliding ragdoll to
// stop against. (A pad standing 10 cm proud of the slope's foot fails by those 10 cm.)
TEST_F(HubRun, TheRunoutPadsAreFlushWithTheirSlopesFoot) {
    Load();
    for (const Slope& s : kSlopes) {
        SCOPED_TRACE(s.runout);
        const Transform* pad = world->Find(s.runout)->transform().Find("Pad");
        const Transform* surface = world->Find(s.slope)->transform().Find("Surface");
        ASSERT_NE(pad, nullptr);
        ASSERT_NE(surface, nullptr);
        // Both are unit cubes scaled: the pad's top uphill edge, and the plane of the slope's top face.
        const Vector3 edge = pad->TransformPoint(Vector3(0, 0.5f, 0.5f));
        const Vector3 onSlope = surface->TransformPoint(Vector3(0, 0.5f, 0));
        const Vector3 up = surface->TransformDirection(Vector3::Up());
        const float slopeHeightAtEdge =
            onSlope.y - ((edge.x - onSlope.x) * up.x + (edge.z - onSlope.z) * up.z) / up.y;
        EXPECT_NEAR(edge.y, slopeHeightAtEdge, 0.01f) << "the pad's top and the slope's surface meet at a step";
    }
}

// A run down each slope: the character stands on the middle of the top facing away from the lip and backs
// towards it until the puppet drops over; the puppet slides off the slope onto the runout and comes to rest
// wholly on the pad: every body inside its outline and none below its top. The steep slope's door is open,
// as it is for a player of level 1.
TEST_F(HubRun, ThePuppetComesToRestWhollyOnTheRunout) {
    for (const Slope& s : kSlopes) {
        SCOPED_TRACE(s.slope);
        world.reset(); // a fresh hub for each run
        world = std::make_unique<World>();
        world->UseSteppedClock();
        render = &world->AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
        UseInput();
        ASSERT_NO_FATAL_FAILURE(Load());
        Tumblewick::SaveManager::Instance()->PlayerData->SetPlayerLevel(1);
        world->Find("LevelGate")->transform().Find("Door")->gameObject().SetActive(false);
        Frames(0.5);
        const Vector3 lip = world->Find(s.top)->transform().position();
        world->Find("Player")->GetComponent<CharacterMotor>()->SetPositionAndRotation(lip + Vector3(0, 0, 4.0f),
                                                                                      Quaternion::Identity());
        Frames(1.0);
        Tumblewick::RagdollActor* actor = Actor();
        ASSERT_NE(actor, nullptr);
        input->Post({.type = InputEvent::Type::KeyDown, .key = KeyCode::S});
        for (int frame = 0; frame < 5 * 60 && !actor->ActiveRagdoll(); ++frame)
            Frames(1.0 / 60.0);
        input->Post({.type = InputEvent::Type::KeyUp, .key = KeyCode::S});
        ASSERT_TRUE(actor->ActiveRagdoll()) << "backing over the lip did not release the puppet";
        ASSERT_TRUE(WaitForResults(true, 60.0)) << "no results screen";
        EXPECT_GT(Results().BaseTotal(), 0) << "the tumble earned nothing";

        const Transform* pad = world->Find(s.runout)->transform().Find("Pad");
        ASSERT_NE(pad, nullptr);
        const float top = pad->TransformPoint(Vector3(0, 0.5f, 0)).y;
        actor = Actor();
        ASSERT_NE(actor, nullptr);
        for (const Rigidbody* body : actor->gameObject().GetComponentsInChildren<Rigidbody>()) {
            const Vector3 local = pad->InverseTransformPoint(body->position());
            const std::string name = body->gameObject().Name();
            EXPECT_LT(std::max(std::fabs(local.x), std::fabs(local.z)), 0.5f) << name << " lies off the pad";
            EXPECT_GE(body->position().y, top) << name << " is sunk below the pad's top";
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    }
}

} // namespace
