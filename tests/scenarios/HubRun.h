#pragma once

#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/core/World.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/UI/ResultsPanel.h"

namespace scenario_tests {

// A player's first run on the shipped hub, played by moving the character only: the scene's own zones, run
// flow and results screen do the rest. Frames are stepped at 1/60 s on the world's clock. No test framework
// here, so benchmarks can play the same run.

constexpr double kHubFrame = 1.0 / 60.0;

// Puts the character on the gentle slope's top, clear of the start zone, then backs it towards the lip at
// walking pace, as a player arrives, until the zone turns the puppet (hanging from the anchor a metre behind)
// loose; the character stops there. Call after the hub has run its first frames (the roster hangs the puppet
// at the first one). False when the scene has no character, no gentle top or no ragdoll, or the puppet was
// not released by the time the character reached the lip.
[[nodiscard]] inline bool WalkPuppetIntoGentleStartZone(engine::World& world) {
    engine::GameObject* top = world.Find("Top_Gentle");
    engine::GameObject* player = world.Find("Player");
    auto* motor = player ? player->GetComponent<engine::CharacterMotor>() : nullptr;
    auto* actor = world.FindObjectOfType<Tumblewick::RagdollActor>();
    if (!top || !motor || !actor)
        return false;
    const engine::Vector3 lip = top->transform().position();
    motor->SetPositionAndRotation(lip + engine::Vector3(0, 0, 7.0f), engine::Quaternion::Identity());
    world.StepFrames(30, kHubFrame);
    for (float z = 7.0f; z > 0.3f && !actor->ActiveRagdoll(); z -= 0.1f) {
        motor->SetPositionAndRotation(lip + engine::Vector3(0, 0, z), engine::Quaternion::Identity(), false);
        world.StepFrames(1, kHubFrame);
    }
    return actor->ActiveRagdoll();
}

// The run flow's results screen, or null when the scene wires none.
[[nodiscard]] inline Tumblewick::ResultsPanel* HubResultsScreen(engine::World& world) {
    auto* flow = world.FindObjectOfType<Tumblewick::GameFlowManager>();
    return flow ? flow->_resultsPanel.Get() : nullptr;
}

[[nodiscard]] inline bool ResultsShowing(const Tumblewick::ResultsPanel& panel) {
    const engine::GameObject* root = panel._root.Get() ? panel._root.Get() : &panel.gameObject();
    return root->activeInHierarchy();
}

// Steps frames until the results screen is up, at most maxFrames; true when it opened.
[[nodiscard]] inline bool PlayUntilResults(engine::World& world, int maxFrames = 60 * 40) {
    Tumblewick::ResultsPanel* panel = HubResultsScreen(world);
    if (!panel)
        return false;
    for (int frame = 0; frame < maxFrames && !ResultsShowing(*panel); ++frame)
        world.StepFrames(1, kHubFrame);
    return ResultsShowing(*panel);
}

} // namespace scenario_tests
