/*
 * Checks that the HUD switches its button groups as the ragdoll actor changes between walking and
 * tumbling, and that the jump button shows its cooldown. The constructor builds the HUD on top of
 * the road fixture's world and roster. Tests then step a frame, drive the actor directly or
 * through the buttons, and read the active flags. Entering ragdoll mode switches the groups at
 * once, whereas the way back runs as a routine and has to be waited for.
 */
#include "RoadFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Tutorial/TutorialTaskEntryView.h"
#include "game/Tutorial/TutorialTaskListView.h"
#include "game/UI/Hud/JumpButtonController.h"
#include "game/UI/Hud/UIManager.h"
#include "game/UI/Hud/UIPhaseController.h"
#include "game/UI/Hud/UIPhaseGroup.h"

namespace {

using namespace Tumblewick;
using game_tests::MakeButton;
using game_tests::MakeRect;

// The road's hub with a HUD: a lobby group (the panel buttons) and a ragdoll group (respawn and jump),
// a phase controller that finds both groups itself, the HUD root and the jump button.
class HudPhaseTest : public game_tests::RoadTest {
protected:
    HudPhaseTest() {
        // Targets, buttons and the roster are assigned after their components have been added, so
        // the whole HUD is built in one batch.
        world->BeginBatch();
        engine::RectTransform& hud = MakeRect("HUD", nullptr);
        lobbyButton = &MakeRect("LobbyButtons", &hud).gameObject();
        taskList = &MakeRect("TaskList", &hud).gameObject();
        MakeRect("Entry", taskList->GetComponent<engine::RectTransform>())
            .gameObject()
            .AddComponent<Tumblewick::Tutorial::TutorialTaskEntryView>();
        taskList->AddComponent<TutorialTaskListView>();
        ragdollButtons = &MakeRect("RagdollButtons", &hud).gameObject();
        hidden = &MakeRect("Hidden", &hud).gameObject();
        // This group's phase is left at its default, which the tests expect to be the lobby.
        auto* lobby = hidden->AddComponent<UIPhaseGroup>();
        lobby->_targets = {engine::Ref<engine::GameObject>(lobbyButton), engine::Ref<engine::GameObject>(taskList)};
        auto* ragdollGroup = hidden->AddComponent<UIPhaseGroup>();
        ragdollGroup->_phase = UIPhaseGroup::UIPhase::RagdollOnly;
        // The second target is left unset on purpose: an empty reference in the list must be
        // passed over.
        ragdollGroup->_targets = {engine::Ref<engine::GameObject>(ragdollButtons), {}};
        hidden->SetActive(false); // groups on hidden objects are found too
        respawn = MakeButton("Respawn", ragdollButtons->GetComponent<engine::RectTransform>());
        jump = MakeButton("Jump", ragdollButtons->GetComponent<engine::RectTransform>());
        jumpFill = MakeRect("Fill", jump->gameObject().GetComponent<engine::RectTransform>())
                       .gameObject()
                       .AddComponent<engine::Image>();
        auto* jumpController = jump->gameObject().AddComponent<JumpButtonController>();
        jumpController->_button = jump;
        jumpController->_cooldownFillImage = jumpFill;
        // The controller is given no groups here; the first test checks that it has found two.
        controller = hud.gameObject().AddComponent<UIPhaseController>();
        auto* root = hud.gameObject().AddComponent<UIManager>();
        root->_respawnButton = respawn;
        root->_ragdollManager = roster;
        world->EndBatch();
    }

    // Looked up afresh on each call instead of being kept. The first test checks that it is not
    // null after one frame.
    [[nodiscard]] RagdollActor* Actor() const { return RagdollManager::GetActiveRagdollActor(); }
    // Reads the object's own flag, so the state of its parents does not matter.
    [[nodiscard]] bool LobbyShown() const { return lobbyButton->activeSelf(); }
    [[nodiscard]] bool RagdollShown() const { return ragdollButtons->activeSelf(); }

    // A ragdoll run: into ragdoll mode, then the silent respawn back to the lobby.
    void RideAndComeBack() {
        Actor()->EnterRagdollMode();
        EXPECT_FALSE(taskList->activeSelf());
        respawn->Press();
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(RunUntil([&] { return !Actor()->ActiveRagdoll(); }, 5.0));
    }

    engine::GameObject *lobbyButton = nullptr, *ragdollButtons = nullptr, *hidden = nullptr, *taskList = nullptr;
    engine::Button *respawn = nullptr, *jump = nullptr;
    engine::Image* jumpFill = nullptr;
    UIPhaseController* controller = nullptr;
};

TEST_F(HudPhaseTest, TheLobbyGroupShowsWhileWalkingAndTheRagdollGroupWhileTumbling) {
    Run(kFrame);
    ASSERT_NE(Actor(), nullptr);
    EXPECT_EQ(controller->_groups.size(), 2u);
    EXPECT_TRUE(LobbyShown());
    EXPECT_FALSE(RagdollShown());

    // No frame is stepped before the checks, so the groups have to switch within this call.
    Actor()->EnterRagdollMode();
    EXPECT_FALSE(LobbyShown());
    EXPECT_TRUE(RagdollShown());

    respawn->Press(); // the silent respawn: back to the lobby at the routine's end
    ASSERT_TRUE(RunUntil([&] { return !Actor()->ActiveRagdoll(); }, 5.0));
    EXPECT_TRUE(LobbyShown());
    EXPECT_FALSE(RagdollShown());
}

TEST_F(HudPhaseTest, OnceTheTutorialIsCompleteTheTaskListGoesAtTheNextPhaseChangeAndNeverComesBack) {
    Run(kFrame);
    EXPECT_TRUE(taskList->activeSelf());
    RideAndComeBack(); // a running tutorial's list is a lobby object like any other
    EXPECT_TRUE(taskList->activeSelf());

    save->TutorialData->SetTutorialComplite(true);
    EXPECT_TRUE(taskList->activeSelf()); // nothing switches it before the phase changes
    // The first run makes the phase change that drops the list, and the second shows that a later
    // return to the lobby does not bring it back.
    for (int run = 0; run < 2; ++run) {
        RideAndComeBack();
        EXPECT_TRUE(LobbyShown());
        EXPECT_FALSE(taskList->activeSelf()) << "run " << run;
    }
}

TEST_F(HudPhaseTest, ADisabledControllerFollowsNothingAndPicksTheActorUpAgainWhenEnabled) {
    Run(kFrame);
    controller->SetEnabled(false);
    Actor()->EnterRagdollMode();
    // The actor is tumbling by now, yet the lobby is still shown because the disabled controller
    // did not react.
    EXPECT_TRUE(LobbyShown());
    // Enabling has to read the actor's current state, as no new phase change follows to announce
    // it.
    controller->SetEnabled(true);
    EXPECT_FALSE(LobbyShown());
    EXPECT_TRUE(RagdollShown());
}

TEST_F(HudPhaseTest, TheJumpButtonJumpsAndFillsAsItsCooldownRuns) {
    roster->_jumpCooldownSeconds = 2.0f;
    Run(kFrame);
    Actor()->EnterRagdollMode();
    jump->Press();
    Run(kFrame);
    EXPECT_NEAR(jumpFill->fillAmount(), 0.01f, 0.011f);
    Run(1.5 - kFrame);
    // The steps add up to 1.5 s of the 2 s cooldown, so three quarters are filled.
    EXPECT_NEAR(jumpFill->fillAmount(), 0.75f, 0.011f);
    jump->Press(); // still cooling down: no new jump
    // This brings the total to 2.1 s, past the cooldown. Had the second press started it again,
    // the fill would be about 0.6 / 2 = 0.3 instead of 1.
    Run(0.6);
    EXPECT_FLOAT_EQ(jumpFill->fillAmount(), 1.0f);
}

} // namespace
