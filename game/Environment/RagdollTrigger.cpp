/*
 * Starts a run when a ragdoll that is not yet loose enters: the actor is released, scoring is
 * switched on, and the tutorial and first-run flags are saved if still unset.
 */
#include "game/Environment/RagdollTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/Analytics/EventSender.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/Save/SaveManager.h"

namespace Tumblewick {

void RagdollTrigger::OnTriggerEnter(engine::Collider& other) {
    RagdollActor* actor = other.gameObject().GetComponent<RagdollActor>();
    // A ragdoll already loose is ignored, so its passing through again does not start the run a
    // second time.
    if (!actor || actor->ActiveRagdoll())
        return;
    SaveManager* save = SaveManager::Instance();
    // Checked before anything changes, so a run cannot start without the records that the steps
    // below write to.
    if (!save || !save->TutorialData || !save->TechnicalData) {
        engine::LogWarning("[RagdollTrigger] '" + gameObject().Name() +
                           "': no save layer, the ragdoll is not released.");
        return;
    }
    actor->EnterRagdollMode();
    GameFlowManager::SetScoringEnabled(true);
    if (!save->TutorialData->FirstTutorialStep())
        save->TutorialData->SetFirstTutorialStep(true);
    if (!save->TechnicalData->FirstRunDone()) {
        // The flag is set whether or not a sender exists, so a first run without one is not
        // reported later.
        save->TechnicalData->SetFirstRunDone(true);
        if (EventSender* sender = EventSender::Instance())
            sender->ReportFirstRun();
        else
            engine::LogWarning("[RagdollTrigger] No EventSender: the first-run event is not sent.");
    }
}

} // namespace Tumblewick
