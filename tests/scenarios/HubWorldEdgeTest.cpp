// Walking as far as the hub lets a player go, in every direction and off the slopes' tops: the character
// stays on the world's ground, never falls out of it.
#include "HubFixture.h"

#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/render/TextLabel.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/Environment/LevelGate.h"
#include "game/RagDoll/RagdollManager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace engine;

// One leg of the test: where the character is put, which way the camera looks and how long W is
// held. The direction need not be of unit length, as it is normalized before use.
struct Walk {
    const char* name;
    Vector3 start;
    Vector3 direction;
    double seconds;
};

// Loads in SetUp, where a fatal assertion can stop a test before it uses a null player or camera.
class HubWorldEdge : public scenario_tests::HubFixture {
protected:
    void SetUp() override {
        input = &world->AddSystem<InputSystem>();
        (void)UISystem::Of(*world);
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        world->StepFrames(30, 1.0 / 60.0);
        player = world->Find("Player");
        ASSERT_NE(player, nullptr);
        camera = world->FindObjectOfType<Tumblewick::ExampleCharacterCamera>();
        ASSERT_NE(camera, nullptr);
    }
    // W is the sole key used; the camera's direction decides where it leads.
    void Key(InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        e.key = KeyCode::W;
        input->Post(e);
    }

    InputSystem* input = nullptr;
    GameObject* player = nullptr;
    Tumblewick::ExampleCharacterCamera* camera = nullptr;
};

TEST_F(HubWorldEdge, WalkingAsFarAsItGoesKeepsTheCharacterOnTheGround) {
    const std::vector<Walk> walks = {
        {"along the plaza's middle to the far end", {0, 0.3f, -4}, {0, 0, 1}, 24},
        {"to the left", {0, 0.3f, -4}, {-1, 0, 0}, 14},
        {"to the right", {0, 0.3f, -4}, {1, 0, 0}, 14},
        {"back, away from the slopes", {0, 0.3f, -4}, {0, 0, -1}, 10},
        {"off the gentle top's side, beyond where the ground used to end", {-14, 21.3f, 106}, {1, 0, 0}, 8},
        {"off the steep top's side, towards the far corner", {14, 33.5f, 106}, {1, 0, 0.3f}, 16},
    };
    auto* motor = player->GetComponent<CharacterMotor>();
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        // Each walk starts from its own place, so where the last one ended has no effect on it.
        motor->SetPositionAndRotation(walk.start, Quaternion::Identity());
        // Turned before the key goes down, with five frames between, so the walk begins in the
        // intended direction.
        camera->PlanarDirection = walk.direction.Normalized();
        world->StepFrames(5, 1.0 / 60.0);
        Key(InputEvent::Type::KeyDown);
        // The lowest height is followed through every frame, since a character that fell and was
        // put back would pass a check of the end alone.
        float lowest = player->transform().position().y;
        for (int frame = 0; frame < walk.seconds * 60; ++frame) {
            world->StepFrames(1, 1.0 / 60.0);
            lowest = std::min(lowest, player->transform().position().y);
        }
        Key(InputEvent::Type::KeyUp);
        // A second without the key lets a fall or a slide finish before the end position is
        // judged.
        world->StepFrames(60, 1.0 / 60.0);
        const Vector3 end = player->transform().position();
        EXPECT_GT(lowest, -0.5f) << "fell out of the world";
        EXPECT_GT(end.y, -0.1f);
        EXPECT_LT(end.y, 1.0f) << "ends on the ground";
        // The far-corner walk shows why both axes are checked: from x 14, z 106 it gains 0.3 in z
        // for each 1 in x, so unhindered it would pass z 120 near x 61, well before x 80.
        EXPECT_TRUE(end.x > -80 && end.x < 80 && end.z > -60 && end.z < 120)
            << "beyond the ground at " << end.x << ", " << end.z;
    }
}

// A new player meets the steep slope's closed door: it says which ragdoll opens it (the one whose index is
// the gate's level), and goes with the door when the gate opens.
TEST_F(HubWorldEdge, TheClosedDoorNamesTheRagdollThatOpensIt) {
    auto* gate = world->FindObjectOfType<Tumblewick::LevelGate>();
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(gate->_gateObject.Get(), nullptr);
    // Looked up beneath the gate object, so the sign is hidden whenever that object is
    // deactivated.
    auto* sign = gate->_gateObject->GetComponentInChildren<TextLabel>();
    ASSERT_NE(sign, nullptr) << "no sign on the door";
    auto* roster = world->FindObjectOfType<Tumblewick::RagdollManager>();
    ASSERT_NE(roster, nullptr);
    // Stays empty if no ragdoll matches the gate's level or the match has no display name;
    // searching the sign for an empty string would succeed on any text.
    std::string needed;
    for (const auto& info : roster->_actorInfos)
        if (info && info->Index == gate->_targetLevel)
            needed = info->DisplayName;
    ASSERT_FALSE(needed.empty()) << "no ragdoll has the gate's level " << gate->_targetLevel;
    // The name is compared in capitals, and the cast to unsigned char is needed because toupper is
    // undefined for negative values.
    for (char& c : needed)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(sign->text().find(needed), std::string::npos) << sign->text();
}

} // namespace
