/*
 * Checks how the tutorial handler moves tasks between Inactive, Active and Completed as the save
 * data changes. Most tests write progress into the save, such as a flag, a body part, the wallet
 * or the level, and then read the step states, the saved flags, the analytics records and what the
 * task list shows. What is set before Build acts as an earlier session's save; what is set after
 * it acts as play. The last tests cover the demo driver and the step ids.
 */
#include "TutorialFixture.h"

#include "game/Tutorial/TutorialDemoDriver.h"
#include "game/Tutorial/TutorialStepTable.h"

namespace {

using namespace game_tests;
using S = TutorialStepState;

TEST_F(TutorialTest, AFreshStartActivatesOnlyTheFirstTaskReportsItAndLeadsToItsTarget) {
    // Has to exist before Build, because the expected lines are logged while the hub starts.
    engine::LogCapture log;
    Build();
    for (const char* line : {"TutorialComplite: False", "Tutorial panel visible = True, complite = False",
                             "ReportStepActivation", "Send: reach-ragdoll-trigger"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(StateOf("reach-ragdoll-trigger"), S::Active);
    for (const char* id : {"buy-bone-upgrade", "save-money-for-ragdoll", "buy-next-ragdoll"})
        EXPECT_EQ(StateOf(id), S::Inactive) << id;
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"TutorialStep:reach-ragdoll-trigger"});
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(EntryShown());
    EXPECT_EQ(title->text(), "Ride down");
    world->StepFrames(1);
    engine::LineRenderer* line = drawer->Line();
    // Stops the test here if there is no second point, since the lines below read position 1.
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(line->enabled());
    // Target 1, the first task's target, is at x 10.
    EXPECT_FLOAT_EQ(line->GetPosition(1).x, 10.0f);
    EXPECT_FLOAT_EQ(line->GetPosition(1).y, 0.5f); // raised by the drawer's offset
}

// Walks the whole chain through save changes alone, without a call to the handler, so it also
// checks that the handler listens to the flags, body parts, wallet, level and owned materials.
TEST_F(TutorialTest, APlayThroughCompletesTheSixTasksInOrderAndASecondLaunchSendsNothing) {
    Build();
    save->TutorialData->SetFirstTutorialStep(true); // the start zone sends the ragdoll off
    // The flag itself completes the first task: no hold, the next one shows at once.
    EXPECT_EQ(StateOf("reach-ragdoll-trigger"), S::Completed);
    EXPECT_EQ(title->text(), "Buy a bone");
    save->PlayerData->SetArm(1);
    EXPECT_EQ(StateOf("buy-bone-upgrade"), S::Completed);
    // Held struck through while the path already leads to the next target.
    EXPECT_EQ(title->text(), "Buy a bone");
    EXPECT_EQ(title->fontStyle(), engine::FontStyle::Strikethrough);
    world->StepFrames(1);
    // The path already leads to target 1 of the saving task; target 2, of the task still on
    // screen, would give x 0.
    EXPECT_FLOAT_EQ(drawer->Line()->GetPosition(1).x, 10.0f);
    Hold(1.0);
    EXPECT_EQ(title->text(), "Save 1500");
    EXPECT_EQ(title->fontStyle(), engine::FontStyle::Bold);

    // One below the amount, then the amount itself: the limit of 1500 is inclusive.
    save->PlayerData->SetWallet(1499);
    EXPECT_EQ(StateOf("save-money-for-ragdoll"), S::Active);
    save->PlayerData->SetWallet(1500);
    EXPECT_EQ(StateOf("save-money-for-ragdoll"), S::Completed);
    // The money is spent before the level rises. Left in the wallet, 1500 would also cover the 400
    // of the next saving task.
    save->PlayerData->SetWallet(0);
    save->PlayerData->SetPlayerLevel(1);
    EXPECT_EQ(StateOf("buy-next-ragdoll"), S::Completed);
    Hold(1.0);
    EXPECT_EQ(title->text(), "Earn $400 for a material"); // the spin's price at the new level
    save->PlayerData->SetWallet(400);
    EXPECT_EQ(StateOf("save-money-for-material"), S::Completed);
    save->PlayerData->SetOwnedMaterialsByRagdoll(OwnedMaterialsMap{{1, std::vector<bool>{true, false, true}}});
    EXPECT_EQ(StateOf("buy-material-spin"), S::Completed);

    const std::vector<std::string> expected{"TutorialStep:reach-ragdoll-trigger", "TutorialStep:buy-bone-upgrade",
                                            "TutorialStep:save-money-for-ragdoll", "TutorialStep:buy-next-ragdoll",
                                            "TutorialStep:save-money-for-material", "TutorialStep:buy-material-spin",
                                            "TutorialComplete"};
    // Comparing the whole list checks the order and that no record is sent twice, with
    // TutorialComplete last.
    EXPECT_EQ(TutorialEvents(), expected);
    const TutorialData& data = *save->TutorialData;
    // The first flag is left out because the test set it itself; the handler had to write the
    // others.
    EXPECT_TRUE(data.SecondTutorialStep() && data.ThirdTutorialStep() && data.FourthTutorialStep() &&
                data.FifthTutorialStep() && data.SixthTutorialStep() && data.TutorialComplite());
    // The last task stays on screen for its hold, then the entry and the panel go.
    EXPECT_TRUE(panel->activeSelf());
    Hold(1.0);
    EXPECT_FALSE(EntryShown());
    EXPECT_FALSE(panel->activeSelf());

    // The SDK belongs to the fixture and keeps its records over the restart, so an equal list
    // means the second launch added none.
    Restart();
    Build();
    EXPECT_EQ(TutorialEvents(), expected); // nothing new
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(StateOf("buy-material-spin"), S::Completed);
}

// The first flag holds back the second entry separately from its dependency list, so clearing the
// list must not start it early.
TEST_F(TutorialTest, TheSecondEntryWaitsForTheFirstFlagEvenWithoutDependencies) {
    auto steps = SixChainedSteps();
    steps[1].Dependencies.clear();
    Build(steps);
    save->PlayerData->SetWallet(100000);
    EXPECT_EQ(StateOf("buy-bone-upgrade"), S::Inactive);
    save->TutorialData->SetFirstTutorialStep(true);
    EXPECT_EQ(StateOf("buy-bone-upgrade"), S::Active);
}

// The early purchase also saves the fourth flag. The follower depends on this task alone, so it
// starts although the first flag was never set.
TEST_F(TutorialTest, BuyingTheNextRagdollEarlyCompletesItsTaskAtOnceAndItsFollowerMayStart) {
    Build();
    save->PlayerData->SetPlayerLevel(1);
    EXPECT_EQ(StateOf("buy-next-ragdoll"), S::Completed);
    EXPECT_TRUE(save->TutorialData->FourthTutorialStep());
    EXPECT_EQ(StateOf("save-money-for-material"), S::Active);
}

// One Build settles the chain: the flag completes the first task, the skull the second and the
// 1500 the third, which leaves the ragdoll purchase active.
TEST_F(TutorialTest, SavingsAlreadyHeldCompleteTheTaskInTheSamePass) {
    save->TutorialData->SetFirstTutorialStep(true);
    save->PlayerData->SetSkull(1);
    save->PlayerData->SetWallet(1500);
    Build();
    EXPECT_EQ(StateOf("save-money-for-ragdoll"), S::Completed);
    EXPECT_EQ(StateOf("buy-next-ragdoll"), S::Active);
}

// A missing price must not count as a price of zero, which any wallet would meet. The title also
// stays as defined, since there is no amount to put into it.
TEST_F(TutorialTest, WithoutASpinPriceTheMaterialSavingsKeepTheirTitleAndNeverCompleteByWallet) {
    spinCosts->_spinCostByRagdollIndex.clear();
    Build({MakeStep("save-money-for-material", "Save for a spin", TutorialObjectiveType::None, 0, {})});
    EXPECT_EQ(title->text(), "Save for a spin");
    save->PlayerData->SetWallet(1000000);
    EXPECT_EQ(StateOf("save-money-for-material"), S::Active);
}

// Five flags say the savings were done, but 100 is less than the 400 asked at level 1. The launch
// clears the fifth flag, and the task becomes active and is reported again.
TEST_F(TutorialTest, ALaunchBelowTheSpinPriceAsksForTheMaterialSavingsAgain) {
    TutorialData& data = *save->TutorialData;
    data.SetFirstTutorialStep(true);
    data.SetSecondTutorialStep(true);
    data.SetThirdTutorialStep(true);
    data.SetFourthTutorialStep(true);
    data.SetFifthTutorialStep(true);
    save->PlayerData->SetPlayerLevel(1);
    save->PlayerData->SetWallet(100);
    Build();
    EXPECT_FALSE(save->TutorialData->FifthTutorialStep());
    EXPECT_EQ(StateOf("save-money-for-material"), S::Active);
    ASSERT_FALSE(TutorialEvents().empty());
    EXPECT_EQ(TutorialEvents().back(), "TutorialStep:save-money-for-material");
}

TEST_F(TutorialTest, AClearedFlagReturnsItsTaskToInactiveAndAnUnknownIdIsNeverKept) {
    using O = TutorialObjectiveType;
    Build({MakeStep("reach-ragdoll-trigger", "Ride down", O::ReachRagdollTrigger, 1, {}),
           MakeStep("buy-next-ragdoll", "Buy", O::PurchaseNextRagdoll, 0, {}),
           MakeStep("wave-hello", "Wave", O::ReachRagdollTrigger, 0, {})});
    save->TutorialData->SetFirstTutorialStep(true);
    // This step has no saved flag, so its completion lives only in the handler's runtime state and
    // is lost at the next sync from the flags.
    handler->NotifyObjectiveCompleted(O::ReachRagdollTrigger);
    EXPECT_EQ(StateOf("wave-hello"), S::Completed);
    save->PlayerData->SetPlayerLevel(2);
    EXPECT_EQ(StateOf("buy-next-ragdoll"), S::Completed);
    // The level is still 2 afterwards, yet the task ends up Active: the pass after a cleared flag
    // does not complete it from the level.
    save->TutorialData->SetFourthTutorialStep(false);
    EXPECT_EQ(StateOf("buy-next-ragdoll"), S::Active); // back to Inactive, then the pass starts it again
    EXPECT_EQ(StateOf("wave-hello"), S::Active);       // no flag of its own: not done after a sync
}

TEST_F(TutorialTest, ATaskCompletedWhileTheListIsHiddenHandsOverOnceTheListIsShownAgain) {
    save->TutorialData->SetFirstTutorialStep(true);
    Build();
    list->gameObject().SetActive(false); // the lobby's HUD is off during a run
    save->PlayerData->SetLeg(1);
    // 182 frames are well past the one-second hold, but the handler goes on waiting while the list
    // is hidden.
    Hold(3.0);
    EXPECT_TRUE(handler->CompletionDelayActive());
    list->gameObject().SetActive(true); // back in the lobby after the respawn
    EXPECT_EQ(title->text(), "Buy a bone");
    Hold(1.0);
    EXPECT_EQ(title->text(), "Save 1500");
    EXPECT_FALSE(handler->CompletionDelayActive());
}

TEST_F(TutorialTest, ADestroyedListHandsOverAtOnce) {
    save->TutorialData->SetFirstTutorialStep(true);
    Build();
    save->PlayerData->SetLeg(1);
    EXPECT_TRUE(handler->CompletionDelayActive());
    // The handler must notice that the list is gone, or it would wait for a callback that can no
    // longer come. The fixture's list pointer is not to be used after this.
    engine::Destroy(&list->gameObject());
    world->StepFrames(1);
    EXPECT_FALSE(handler->CompletionDelayActive());
}

// DisplayStep, HideInstant and a new transition each drop the pending hold without calling its
// callback. The last callback adds 10 and the others 1, so a total of exactly 10 means that the
// last ran once and no other did.
TEST_F(TutorialTest, AStoppedHoldNeverCallsBack) {
    Build();
    int calls = 0;
    list->PlayCompletionTransition([&] { ++calls; });
    list->DisplayStep("Other", S::Active);
    list->PlayCompletionTransition([&] { ++calls; });
    list->HideInstant();
    list->PlayCompletionTransition([&] { ++calls; });
    list->PlayCompletionTransition([&] { calls += 10; });
    Hold(2.0);
    EXPECT_EQ(calls, 10);
}

TEST_F(TutorialTest, RepeatedAndBlankIdsAreSkippedWithAWarningForTheRepeat) {
    engine::LogCapture log;
    using O = TutorialObjectiveType;
    Build({MakeStep("reach-ragdoll-trigger", "First", O::None, 0, {}), MakeStep("  ", "Blank", O::None, 0, {}),
           MakeStep("reach-ragdoll-trigger", "Again", O::None, 0, {})});
    // Two of the three entries are dropped: the repeated id and the one made of spaces.
    EXPECT_EQ(handler->Steps().size(), 1u);
    EXPECT_TRUE(log.Contains("Duplicate tutorial step id detected: reach-ragdoll-trigger"));
}

TEST_F(TutorialTest, TheDemoDriverPlaysTheWholeTutorialThroughOneStepEveryFewSeconds) {
    Build();
    world->BeginBatch();
    auto* demo = handler->gameObject().AddComponent<TutorialDemoDriver>();
    demo->_delayBetweenSteps = 0.5f;
    world->EndBatch();
    // 74 frames hold two half-second waits of 30 frames but not a third, so the tutorial is still
    // unfinished.
    Hold(1.2);
    EXPECT_EQ(StateOf("buy-bone-upgrade"), S::Completed);
    EXPECT_FALSE(save->TutorialData->TutorialComplite());
    Hold(1.0);
    EXPECT_TRUE(save->TutorialData->TutorialComplite());
    // Six steps and the completion record.
    EXPECT_EQ(TutorialEvents().size(), 7u);
}

// Added while the game runs, outside a batch: enabled inside AddComponent, so its first wait started with the
// delay it had then; a delay set afterwards paces the later lines.
TEST_F(TutorialTest, ADemoDriverAddedWhileTheGameRunsPlaysFromItsFirstWait) {
    Build();
    auto* demo = handler->gameObject().AddComponent<TutorialDemoDriver>();
    demo->_delayBetweenSteps = 0.5f;
    // 146 frames, about 2.43 seconds, are not enough for the first wait, and 14 more are. The 0.5
    // set after AddComponent therefore did not shorten that wait.
    Hold(2.4);
    EXPECT_EQ(StateOf("reach-ragdoll-trigger"), S::Active);
    Hold(0.2);
    EXPECT_EQ(StateOf("reach-ragdoll-trigger"), S::Completed);
    // 92 frames are enough for three waits at the new delay.
    Hold(1.5);
    EXPECT_TRUE(save->TutorialData->TutorialComplite());
}

TEST(TutorialStepIds, GoOutAsJsonStringsEscapedInFull) {
    const std::pair<std::string, std::string> cases[] = {
        {"buy-material-spin", "\"buy-material-spin\""},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"line\nbreak\t\x01", R"("line\nbreak\t\u0001")"},
    };
    for (const auto& [id, quoted] : cases)
        EXPECT_EQ(QuoteJsonString(id), quoted) << id;
}

// A GUID has 32 hex digits and 4 hyphens, 36 characters. Index 14 holds the version digit, 4 for a
// random one. The size is asserted first because the checks after it index into the string.
TEST(TutorialStepIds, NewIdsAreHyphenatedGuids) {
    const std::string a = TutorialStepDefinition().Id;
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(a[8], '-');
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(a, TutorialStepDefinition().Id);
}

} // namespace
