#include "HubFixture.h"

#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/RagDoll/RagdollActor.h"

#include <algorithm>

namespace {

using namespace engine;

class HubRun : public scenario_tests::HubFixture {
protected:
    void Load() {
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    }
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

} // namespace
