/*
 * Builds a small hub in a game world and lets tutorial tests drive and observe it. The constructor
 * sets up recording analytics and the spin prices; a test may then change the save data or the
 * prices before it calls Build, which creates the objects and runs one frame. After that the test
 * changes the save data or calls the handler, passes time with Hold, and reads the outcome through
 * StateOf, TutorialEvents and the object pointers, which are null until Build has run.
 */
#pragma once

#include "GameFixture.h"
#include "UiBuilders.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/Analytics/EventSender.h"
#include "game/Save/PlayerProgressData.h"
#include "game/Save/TutorialData.h"
#include "game/Tutorial/PathLineDrawer.h"
#include "game/Tutorial/TutorialDefinition.h"
#include "game/Tutorial/TutorialHandler.h"
#include "game/Tutorial/TutorialTargetAnchor.h"
#include "game/Tutorial/TutorialTargetRegistry.h"
#include "game/Tutorial/TutorialTaskEntryView.h"
#include "game/Tutorial/TutorialTaskListView.h"
#include "game/UI/MaterialRoulette/MaterialRouletteConfig.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <memory>
#include <string>
#include <vector>

namespace game_tests {

using namespace Tumblewick;
using namespace Tumblewick::Tutorial;

// A new step starts with a generated GUID as its Id; the given id replaces it, so that tests can
// look the step up by a readable name. Fields not set here keep their defaults.
inline TutorialStepDefinition MakeStep(std::string id, std::string title, TutorialObjectiveType type, int target,
                                       std::vector<std::string> dependencies) {
    TutorialStepDefinition step;
    step.Id = std::move(id);
    step.DisplayName = std::move(title);
    step.ObjectiveType = type;
    step.TargetId = target;
    step.Dependencies = std::move(dependencies);
    return step;
}

// The six tasks as the hub has them, each depending on the one before.
inline std::vector<TutorialStepDefinition> SixChainedSteps() {
    using O = TutorialObjectiveType;
    // The two saving tasks have the objective None and are completed by the wallet balance. They
    // lead to target 1, as the first task does, while the purchases lead to target 2.
    return {MakeStep("reach-ragdoll-trigger", "Ride down", O::ReachRagdollTrigger, 1, {}),
            MakeStep("buy-bone-upgrade", "Buy a bone", O::PurchaseBoneUpgrade, 2, {"reach-ragdoll-trigger"}),
            MakeStep("save-money-for-ragdoll", "Save 1500", O::None, 1, {"buy-bone-upgrade"}),
            MakeStep("buy-next-ragdoll", "Buy a ragdoll", O::PurchaseNextRagdoll, 2, {"save-money-for-ragdoll"}),
            MakeStep("save-money-for-material", "Save for a spin", O::None, 1, {"buy-next-ragdoll"}),
            MakeStep("buy-material-spin", "Spin", O::PurchaseMaterialSpin, 2, {"save-money-for-material"})};
}

// A hub in miniature: the save layer on a real file, analytics recording, a player at the origin, two anchored
// targets, the path drawer, the tutorial panel with its task list and entry, and the handler.
class TutorialTest : public SavedGameTest {
protected:
    TutorialTest() : analytics(analyticsDir.Path()) {
        sdk::analytics::ActivationConfig config;
        config.ApiKey = "test-key";
        analytics.Activate(config);
        sdk::analytics::AnalyticsSdk::SetShared(&analytics);
        // Made here and not in Build, so that a test can change the prices first. The index is the
        // player level: level 1 costs 400.
        spinCosts = std::make_shared<MaterialRouletteConfig>();
        spinCosts->_spinCostByRagdollIndex = {300, 400};
    }
    ~TutorialTest() override {
        // Stop comes first, while the SDK and the other members still exist; the base class
        // destructor runs only after they are gone.
        Stop();
        sdk::analytics::AnalyticsSdk::SetShared(nullptr);
    }

    void Build(std::vector<TutorialStepDefinition> steps = SixChainedSteps(), float holdDelay = 1.0f) {
        auto definition = std::make_shared<TutorialDefinition>();
        definition->_steps = std::move(steps);
        // Inside the batch components are not enabled until EndBatch, so the handler, list and
        // anchors find their fields already set.
        world->BeginBatch();
        engine::GameObject::Create("EventSender")->AddComponent<EventSender>();
        registry = engine::GameObject::Create("Registry")->AddComponent<TutorialTargetRegistry>();
        player = &engine::GameObject::Create("Player")->transform();
        for (int id : {1, 2}) {
            engine::GameObject* target = engine::GameObject::Create("Target" + std::to_string(id));
            // Target 1 stands at (10, 0, 0) and target 2 at (0, 0, 10), so the x of the path's end
            // tells which one it leads to.
            target->transform().SetPosition({id == 1 ? 10.0f : 0.0f, 0.0f, id == 2 ? 10.0f : 0.0f});
            auto* anchor = target->AddComponent<TutorialTargetAnchor>();
            anchor->_targetId = id;
        }
        drawer = engine::GameObject::Create("Path")->AddComponent<PathLineDrawer>();
        engine::RectTransform& panelRect = MakeRect("TutorialPanel", nullptr);
        panel = &panelRect.gameObject();
        engine::RectTransform& listRect = MakeRect("TaskList", &panelRect);
        engine::RectTransform& entryRect = MakeRect("Entry", &listRect);
        title = MakeLabel("Title", &entryRect);
        title->SetFontStyle(engine::FontStyle::Bold);
        entry = entryRect.gameObject().AddComponent<TutorialTaskEntryView>();
        entry->_titleLabel = title;
        list = listRect.gameObject().AddComponent<TutorialTaskListView>();
        list->_completedHoldDelay = holdDelay;
        handler = engine::GameObject::Create("Tutorial")->AddComponent<TutorialHandler>();
        handler->_definition = engine::AssetRef<TutorialDefinition>(definition);
        handler->_playerTransform = player;
        handler->_targetRegistry = registry;
        handler->_pathLineDrawer = drawer;
        handler->_taskListView = list;
        handler->_tutorialPanel = panel;
        handler->_materialRouletteConfig = engine::AssetRef<MaterialRouletteConfig>(spinCosts);
        world->EndBatch();
        world->StepFrames(1);
    }

    // An unknown id fails the test without stopping it; Inactive is returned so that the null step
    // is not read.
    [[nodiscard]] TutorialStepState StateOf(std::string_view id) const {
        const TutorialHandler::RuntimeStep* step = handler->FindStep(id);
        EXPECT_NE(step, nullptr) << id;
        return step ? step->State : TutorialStepState::Inactive;
    }
    // The analytics records of the tutorial, as "TutorialStep:<id>" and "TutorialComplete".
    [[nodiscard]] std::vector<std::string> TutorialEvents() {
        std::vector<std::string> out;
        for (const auto& r : analytics.Records()) {
            const std::string name = r.value("event", std::string());
            if (name == "TutorialStep")
                out.push_back("TutorialStep:" + r["payload"]["Step"].get<std::string>());
            else if (name == "TutorialComplete")
                out.push_back(name);
        }
        return out;
    }
    [[nodiscard]] bool EntryShown() const { return entry->gameObject().activeSelf(); }
    // Two frames more than the time needs at 60 frames a second, so that a wait of the same length
    // has surely ended: Hold(1.0) runs 62 frames.
    void Hold(double seconds) { world->StepFrames(static_cast<int>(seconds * 60.0) + 2); }

    // Must stay above analytics: members are built in this order, and the SDK's constructor takes
    // this directory's path. Destruction runs the other way, so the directory outlives the SDK.
    ScratchDataDir analyticsDir;
    sdk::analytics::AnalyticsSdk analytics;
    std::shared_ptr<MaterialRouletteConfig> spinCosts;
    // Not owned here. Build sets these pointers, and a second Build after Restart points them at
    // the new objects.
    TutorialTargetRegistry* registry = nullptr;
    engine::Transform* player = nullptr;
    PathLineDrawer* drawer = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Text* title = nullptr;
    TutorialTaskEntryView* entry = nullptr;
    TutorialTaskListView* list = nullptr;
    TutorialHandler* handler = nullptr;
};

} // namespace game_tests
