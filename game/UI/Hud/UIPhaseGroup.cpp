/*
 * Decides from one flag whether a group of HUD objects should be visible and switches those whose
 * own active flag differs. Tutorial task lists get an extra check against the saved tutorial
 * state.
 */
#include "game/UI/Hud/UIPhaseGroup.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Save/SaveManager.h"
#include "game/Tutorial/TutorialTaskListView.h"

namespace Tumblewick {

void UIPhaseGroup::RegisterFields(engine::FieldRegistry<UIPhaseGroup>& r) {
    r.Field("_phase", &UIPhaseGroup::_phase)
        .Field("_targets", &UIPhaseGroup::_targets)
        .Field("_debugLogs", &UIPhaseGroup::_debugLogs);
}

namespace {

// A missing save manager or tutorial record counts as not complete, so the task list then follows
// the phase like other targets.
bool TutorialComplete() {
    const SaveManager* save = SaveManager::Instance();
    return save && save->TutorialData && save->TutorialData->TutorialComplite();
}

} // namespace

const char* UIPhaseGroup::PhaseName(UIPhase phase) {
    return phase == UIPhase::RagdollOnly ? "RagdollOnly" : "LobbyOnly";
}

void UIPhaseGroup::Apply(bool isRagdoll) {
    const bool enable = _phase == UIPhase::RagdollOnly ? isRagdoll : !isRagdoll;
    if (_debugLogs)
        engine::Log(engine::Format("[UIPhaseGroup] {0} phase={1} -> enable={2} (isRagdoll={3}) targets={4}",
                                   gameObject().Name(), PhaseName(_phase), enable, isRagdoll, _targets.size()));
    for (const engine::Ref<engine::GameObject>& target : _targets) {
        engine::GameObject* go = target.Get();
        // The comparison uses the object's own flag, not its visibility in the hierarchy, so a
        // target under a hidden parent is still set for the phase.
        if (!go || go->activeSelf() == enable)
            continue;
        // A finished tutorial's task list stays hidden, whatever the phase.
        const bool finishedTaskList = go->GetComponent<TutorialTaskListView>() && TutorialComplete();
        go->SetActive(enable && !finishedTaskList);
    }
}

} // namespace Tumblewick
