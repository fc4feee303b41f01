/*
 * Tracks which ragdoll actor is active and whether it is in its ragdoll state, and passes that one
 * flag to a list of HUD groups. Two events feed it: a static one for a change of actor and one on
 * the followed actor for a change of state. Both end in ApplyToGroups, the first by way of Follow,
 * which moves the state subscription from the old actor to the new one. At most one actor is
 * followed at a time.
 */
#include "game/UI/Hud/UIPhaseController.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/UI/Hud/UIPhaseGroup.h"

#include <string>

namespace Tumblewick {
namespace {

std::string NameOf(const RagdollActor* actor) {
    return actor ? actor->gameObject().Name() : std::string("<null>");
}

} // namespace

void UIPhaseController::RegisterFields(engine::FieldRegistry<UIPhaseController>& r) {
    r.Field("_groups", &UIPhaseController::_groups).Field("_debugLogs", &UIPhaseController::_debugLogs);
}

void UIPhaseController::OnEnable() {
    RagdollManager::ActiveRagdollActorChanged.Add(this, &UIPhaseController::OnActiveActorChanged);
    // The scene is searched only when no groups were assigned. The flag is set after the first
    // enable even if nothing was found, so later enables reuse the list instead of searching
    // again.
    if (_groups.empty() && !_groupsCollected) {
        for (UIPhaseGroup* group : engine::FindObjectsOfType<UIPhaseGroup>(true))
            _groups.emplace_back(group);
    }
    _groupsCollected = true;
    RagdollActor* actor = RagdollManager::GetActiveRagdollActor();
    if (_debugLogs)
        engine::Log(engine::Format("[UIPhaseController] OnEnable: actor={0}, isRagdoll={1}", NameOf(actor),
                                   actor != nullptr && actor->ActiveRagdoll()));
    // OnDisable cleared the followed actor, so on re-enabling an active actor counts as new and
    // the groups catch up with changes missed meanwhile.
    Follow(actor);
}

void UIPhaseController::OnDisable() {
    RagdollManager::ActiveRagdollActorChanged.Remove(this, &UIPhaseController::OnActiveActorChanged);
    if (RagdollActor* actor = _currentActor.Get())
        actor->ActiveRagdollStateChanged.Remove(this, &UIPhaseController::OnRagdollStateChanged);
    _currentActor = {};
}

void UIPhaseController::OnActiveActorChanged(RagdollActor* actor) {
    Follow(actor);
}

void UIPhaseController::Follow(RagdollActor* actor) {
    RagdollActor* old = _currentActor.Get();
    // Stops a repeated report of the same actor from adding the handler twice. It also covers no
    // actor followed by no actor, which leaves the groups as they are.
    if (old == actor)
        return;
    if (_debugLogs)
        engine::Log(engine::Format("[UIPhaseController] ActiveActorChanged: old={0} -> new={1}", NameOf(old),
                                   NameOf(actor)));
    if (old)
        old->ActiveRagdollStateChanged.Remove(this, &UIPhaseController::OnRagdollStateChanged);
    _currentActor = actor;
    if (actor)
        actor->ActiveRagdollStateChanged.Add(this, &UIPhaseController::OnRagdollStateChanged);
    // The state is read directly because the event only announces changes, and the new actor may
    // already be tumbling. No actor counts as not tumbling, so the lobby groups show.
    const bool isRagdoll = actor != nullptr && actor->ActiveRagdoll();
    if (_debugLogs)
        engine::Log(engine::Format("[UIPhaseController] Apply after actor change: isRagdoll={0}", isRagdoll));
    ApplyToGroups(isRagdoll);
}

void UIPhaseController::OnRagdollStateChanged(bool isActive) {
    if (_debugLogs)
        engine::Log(engine::Format("[UIPhaseController] RagdollStateChanged: isActive={0}", isActive));
    ApplyToGroups(isActive);
}

void UIPhaseController::ApplyToGroups(bool isRagdoll) {
    if (_debugLogs)
        engine::Log(engine::Format("[UIPhaseController] ApplyToGroups: isRagdoll={0}, groups={1}", isRagdoll,
                                   _groups.size()));
    for (const engine::Ref<UIPhaseGroup>& group : _groups)
        if (UIPhaseGroup* g = group.Get())
            g->Apply(isRagdoll);
}

} // namespace Tumblewick
