/*
 * Tells the engine which names stand for the tutorial's enum values, its asset type and its
 * components.
 */
#include "game/Tutorial/TutorialTypes.h"

#include "engine/core/Registration.h"
#include "game/Tutorial/PathLineDrawer.h"
#include "game/Tutorial/TutorialDefinition.h"
#include "game/Tutorial/TutorialDemoDriver.h"
#include "game/Tutorial/TutorialHandler.h"
#include "game/Tutorial/TutorialTargetAnchor.h"
#include "game/Tutorial/TutorialTargetRegistry.h"
#include "game/Tutorial/TutorialTaskEntryView.h"
#include "game/Tutorial/TutorialTaskListView.h"

namespace Tumblewick::Tutorial {

void RegisterTutorialTypes() {
    // Each pair ties a name to its number by hand, so an enumerator added to the enum is not known
    // here until a pair is added for it.
    engine::RegisterEnum<TutorialObjectiveType>({{"None", 0},
                                                 {"ReachRagdollTrigger", 1},
                                                 {"PurchaseBoneUpgrade", 2},
                                                 {"PurchaseNextRagdoll", 3},
                                                 {"PurchaseMaterialSpin", 4}});
    engine::RegisterEnum<TutorialStepState>({{"Inactive", 0}, {"Active", 1}, {"Completed", 2}});
    engine::RegisterAsset<TutorialDefinition>("TutorialDefinition");
    engine::RegisterComponent<TutorialHandler>("TutorialHandler");
    engine::RegisterComponent<TutorialDemoDriver>("TutorialDemoDriver");
    engine::RegisterComponent<TutorialTaskEntryView>("TutorialTaskEntryView");
    engine::RegisterComponent<TutorialTargetRegistry>("TutorialTargetRegistry");
    engine::RegisterComponent<TutorialTargetAnchor>("TutorialTargetAnchor");
    // The leading :: points to the global namespace, where this class is declared, unlike the
    // Tumblewick::Tutorial types above; the registered string stays unqualified.
    engine::RegisterComponent<::TutorialTaskListView>("TutorialTaskListView");
    engine::RegisterComponent<::PathLineDrawer>("PathLineDrawer");
}

} // namespace Tumblewick::Tutorial
