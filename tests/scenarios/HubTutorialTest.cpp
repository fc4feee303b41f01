// The tutorial on the shipped hub, played in process: a fresh save shows the first task and the path to the
// gentle start zone; the scripted first run completes tasks while the lobby's HUD is off, and the next title
// is there once the character is back.
#include "HubFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/Save/SaveManager.h"
#include "game/Tutorial/PathLineDrawer.h"
#include "game/Tutorial/TutorialHandler.h"
#include "game/Tutorial/TutorialTaskEntryView.h"
#include "game/Tutorial/TutorialTaskListView.h"
#include "game/UI/ResultsPanel.h"

namespace {

using namespace engine;

// Starts the scripted run before the hub loads, so both tests begin with it already playing. Setup
// checks are EXPECTs because a constructor cannot use googletest's fatal assertions; each test
// therefore asserts the handler before using it.
class HubTutorial : public scenario_tests::HubFixture {
protected:
    HubTutorial() {
        input = &world->AddSystem<InputSystem>();
        (void)UISystem::Of(*world);
        std::optional<InputScript> script =
            InputScript::Load(std::string(TW_SOURCE_DIR) + "/tests/data/input/HubGentleRun.json");
        EXPECT_TRUE(script);
        if (script)
            input->PlayScript(std::move(*script));
        EXPECT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        world->Find("BotManager")->SetActive(false);
        handler = world->FindObjectOfType<Tumblewick::Tutorial::TutorialHandler>();
    }
    // Adding 0.5 rounds to the nearest frame, so 0.2 seconds gives 12 steps even if the product
    // falls just under 12.
    void Frames(double seconds) { world->StepFrames(static_cast<int>(seconds * 60.0 + 0.5), 1.0 / 60.0); }
    // Steps one frame at a time until the results are in the wanted state or time runs out; 75
    // seconds allows 4500 frames. It returns at once if the state already holds, and a change on
    // the last frame still counts.
    bool WaitForResults(bool shown, double seconds) {
        auto& results = *world->FindObjectOfType<Tumblewick::GameFlowManager>()->_resultsPanel.Get();
        for (int frame = 0; frame < seconds * 60.0 && results._root->activeInHierarchy() != shown; ++frame)
            world->StepFrames(1, 1.0 / 60.0);
        return results._root->activeInHierarchy() == shown;
    }
    [[nodiscard]] TutorialTaskListView& List() const { return *handler->_taskListView.Get(); }
    // Needs an active entry, so call it only once the list is known to show one.
    [[nodiscard]] std::string Title() const { return List().ActiveEntry()->_titleLabel->text(); }
    // Both parts matter: an entry can be visible in a list whose parent HUD is switched off.
    [[nodiscard]] bool ListShown() const {
        return List().gameObject().activeInHierarchy() && List().HasVisibleEntry();
    }

    InputSystem* input = nullptr;
    Tumblewick::Tutorial::TutorialHandler* handler = nullptr;
};

TEST_F(HubTutorial, AFreshStartShowsTheFirstTaskAndThePathToTheGentleStartZone) {
    ASSERT_NE(handler, nullptr);
    Frames(0.2);
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(Title(), "Ride the ragdoll down the slope");
    const LineRenderer* line = handler->_pathLineDrawer->Line();
    ASSERT_EQ(line->positionCount(), 2);
    const Vector3 zone = world->Find("TutorialTarget_StartZone")->transform().position();
    // Only x and z are compared, which leaves the line free to end at another height than the
    // target.
    EXPECT_NEAR(line->GetPosition(1).x, zone.x, 0.01f);
    EXPECT_NEAR(line->GetPosition(1).z, zone.z, 0.01f);
    // The start is held half a unit away from the player, measured in all three axes.
    EXPECT_NEAR((line->GetPosition(0) - handler->_playerTransform->position()).Magnitude(), 0.5f, 0.01f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

TEST_F(HubTutorial, TasksDoneDuringARunShowTheNextTitleOnceTheCharacterIsBack) {
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(WaitForResults(true, 75.0)) << "the scripted run never reached its results";
    Tumblewick::SaveManager& save = *Tumblewick::SaveManager::Instance();
    EXPECT_TRUE(save.TutorialData->FirstTutorialStep());
    // A bone bought before the character is back: the task is held struck through first.
    save.PlayerData->SetSkull(1);
    // No frame has run since the skull was set, so the delay must begin with the change itself.
    EXPECT_TRUE(handler->CompletionDelayActive());
    // Nothing in the test closes the results; it only steps frames while the script plays on.
    ASSERT_TRUE(WaitForResults(false, 60.0));
    // Gives the completion delay 180 frames to run out before the next title is read.
    Frames(3.0);
    EXPECT_TRUE(ListShown());
    EXPECT_FALSE(handler->CompletionDelayActive());
    EXPECT_EQ(Title(), "Earn $1500 for a new ragdoll");
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

} // namespace
