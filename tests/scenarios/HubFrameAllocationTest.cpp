// Counts the heap allocations of whole headless frames of the shipped hub (operator new in all its forms and
// Bullet's allocator, on the main thread), frame by frame, while the shipped input script plays two runs:
// carrying the puppet up the slope, its tumble, its rest, the results screen and the respawn, with the hub's
// bots walking, riding and tumbling around it. The first run warms the buffers up; in the second no steady
// frame of any phase may allocate. The hub is the shipped scene, so whatever a new area adds to it is counted
// here too.
#include "tests/common/CountedBulletAllocations.h"
#include "tests/scenarios/HubFixture.h"
#include "tests/scenarios/HubRun.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UISystem.h"
#include "game/Bots/BotManager.h"
#include "game/ScoreHandle/FractureHandler.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

using namespace engine;

enum class Phase { Carrying, Tumbling, Resting, Results, Count };
constexpr std::array<const char*, static_cast<size_t>(Phase::Count)> kPhaseNames = {
    "carrying", "tumbling", "resting", "results screen"};
// Frames a phase (and the ragdoll) must have lasted before its frames count as steady; the frames of a change
// (a release, the results opening, a respawn) and of a game event (a fracture and its feed row, a log line)
// make what they make once.
constexpr int kSettleFrames = 30;

// What a frame's events change: the run's fractures, the log, the objects made or destroyed (feed rows and
// chips, a respawned ragdoll), the player's scripted key presses and clicks, bots coming and going.
struct EventStamp {
    int fractures = 0;
    size_t logLines = 0;
    size_t objects = 0;
    size_t inputs = 0;
    // A bot taken from the pool or handed back (its bodies enter or leave the physics world).
    size_t activeBots = 0;
    bool operator==(const EventStamp&) const = default;
};

// Played once with each shipped ragdoll, by its place in the roster.
class HubFrameAllocation : public scenario_tests::HubFixture, public ::testing::WithParamInterface<int> {
protected:
    HubFrameAllocation() {
        // The frame as the headless executable runs it: input with the script, audio on the null device, UI.
        input = &world->AddSystem<InputSystem>();
        world->AddSystem<AudioSystem>(nullptr);
        (void)UISystem::Of(*world);
    }

    // `last` gives the rest a margin: a small ragdoll that lands among the bots may creep at about the resting
    // speed for the rest of its run, and would flip between tumbling and resting every few frames.
    [[nodiscard]] Phase PhaseNow(const Tumblewick::RagdollActor* actor, Phase last) const {
        if (scenario_tests::ResultsShowing(*scenario_tests::HubResultsScreen(*world)))
            return Phase::Results;
        if (!actor || !actor->ActiveRagdoll())
            return Phase::Carrying;
        float fastest = 0.0f;
        for (const Rigidbody* body : actor->gameObject().GetComponentsInChildren<Rigidbody>())
            fastest = std::max(fastest, body->velocity().Magnitude());
        return fastest > (last == Phase::Resting ? 1.0f : 0.5f) ? Phase::Tumbling : Phase::Resting;
    }

    [[nodiscard]] EventStamp Stamp(const Tumblewick::RagdollActor* actor) const {
        EventStamp stamp;
        if (const auto* handler = actor ? actor->GetComponent<Tumblewick::FractureHandler>() : nullptr)
            for (const auto& [bone, count] : handler->BoneToFracturesCount())
                stamp.fractures += count;
        stamp.logLines = log.Entries().size();
        stamp.objects = world->ObjectCount();
        stamp.inputs = input->ScriptPlayer() ? input->ScriptPlayer()->EventsFired() : 0;
        stamp.activeBots = bots ? bots->Active().size() : 0;
        return stamp;
    }

    InputSystem* input = nullptr;
    const Tumblewick::BotManager* bots = nullptr;
};

TEST_P(HubFrameAllocation, SteadyFramesOfEveryPhaseAllocateNothing) {
    ASSERT_TRUE(
        save.file().SaveText("PlayerData", "{\"CurrentRagdollIndex\": " + std::to_string(GetParam()) + "}"));
    std::optional<InputScript> script =
        InputScript::Load(std::string(TW_SOURCE_DIR) + "/tests/data/input/HubGentleRun.json");
    ASSERT_TRUE(script);
    input->PlayScript(std::move(*script));
    ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
    ASSERT_NE(scenario_tests::HubResultsScreen(*world), nullptr);
    // The hub as it plays: its bots walk, ride the slopes and tumble beside the player.
    bots = world->FindObjectOfType<Tumblewick::BotManager>();
    ASSERT_NE(bots, nullptr);

    counting_allocator::CountedBulletAllocations bullet;
    struct Tally {
        int steadyFrames = 0; // for the changes: all their frames
        int allocatingFrames = 0;
        long allocations = 0;
    };
    std::array<Tally, static_cast<size_t>(Phase::Count)> tally{};
    Tally changes;
    int resultsOpenings = 0;
    Phase last = Phase::Carrying;
    const Tumblewick::RagdollActor* lastActor = nullptr;
    EventStamp lastStamp;
    int sincePhaseChange = 0;
    constexpr int kFrames = 160 * 60; // both runs of the script and the second respawn
    for (int frame = 0; frame < kFrames; ++frame) {
        counting_allocator::Scope counted;
        world->StepFrames(1, scenario_tests::kHubFrame);
        const long allocations = counted.Stop();

        const Tumblewick::RagdollActor* actor = world->FindObjectOfType<Tumblewick::RagdollActor>();
        const Phase phase = PhaseNow(actor, last);
        if (phase == Phase::Results && last != Phase::Results)
            ++resultsOpenings;
        const EventStamp stamp = Stamp(actor);
        sincePhaseChange = phase == last && actor == lastActor ? sincePhaseChange + 1 : 0;
        const bool eventful = !(stamp == lastStamp);
        last = phase;
        lastActor = actor;
        lastStamp = stamp;
        // The first run, up to its results screen closing, is the warm-up.
        if (resultsOpenings < 1 || (resultsOpenings == 1 && phase == Phase::Results))
            continue;
        Tally& into =
            sincePhaseChange >= kSettleFrames && !eventful ? tally[static_cast<size_t>(phase)] : changes;
        ++into.steadyFrames;
        into.allocatingFrames += allocations > 0;
        into.allocations += allocations;
    }
    EXPECT_EQ(resultsOpenings, 2) << "the script did not play both runs; " << Problems();
    for (size_t p = 0; p < tally.size(); ++p) {
        SCOPED_TRACE(kPhaseNames[p]);
        EXPECT_GT(tally[p].steadyFrames, kSettleFrames) << "the second run never settled in this phase";
        EXPECT_EQ(tally[p].allocatingFrames, 0)
            << tally[p].allocations << " allocations in " << tally[p].allocatingFrames << " of "
            << tally[p].steadyFrames << " steady frames (changes and events: " << changes.allocations
            << " in " << changes.allocatingFrames << " of " << changes.steadyFrames << " frames)";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedRagdolls, HubFrameAllocation, ::testing::Range(0, 6));

} // namespace
