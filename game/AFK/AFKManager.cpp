/*
 * Turns the active ragdoll's runs into automatic payouts that cost AFK tries. While enabled it
 * listens to the followed actor and its fracture handler. In the active mode a commit or a respawn
 * starts a routine that pays, uses a try, shows the amount and lets EndCheck decide whether the
 * mode goes on. _payoutInProgress keeps a second payout from starting while one runs, and
 * _savedRespawnPoint holds the ordinary respawn point while the AFK one is swapped in. Actor,
 * handler, feed and progress record can go away between frames, so the routines look them up again
 * after a wait.
 */
#include "game/AFK/AFKManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Ads/AdsManager.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/Input/MultiEventButton.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/SaveManager.h"
#include "game/ScoreHandle/FractureHandler.h"
#include "game/UI/GameTryInfoRender.h"
#include "services/Ads/Ads.h"

#include <algorithm>

namespace Tumblewick {

namespace {

// Null when there is no save manager or it holds no player record, so callers test the result
// before touching the tries.
PlayerProgressData* Progress() {
    SaveManager* save = SaveManager::Instance();
    return save && save->PlayerData ? save->PlayerData.get() : nullptr;
}

void SaveProgress() {
    if (SaveManager* save = SaveManager::Instance())
        save->SavePlayerProgressData();
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Clears the payout flag however the routine that holds it ends: finished, stopped, or dead with its host.
class PayoutFlag {
public:
    explicit PayoutFlag(bool& flag, engine::Object& owner) : _flag(flag), _owner(&owner) {}
    ~PayoutFlag() {
        if (_owner)
            _flag = false;
    }
    // A copy would clear the flag at its own end, while the payout is still running.
    PayoutFlag(const PayoutFlag&) = delete;
    PayoutFlag& operator=(const PayoutFlag&) = delete;

private:
    // Refers to a member of the owner, which is why the destructor tests _owner first: once the
    // owner is dead there is no flag left to write to.
    bool& _flag;
    engine::Ref<engine::Object> _owner;
};

} // namespace

void AFKManager::RegisterFields(engine::FieldRegistry<AFKManager>& r) {
    using A = AFKManager;
    r.Field("_afkSpawnPoint", &A::_afkSpawnPoint)
        .Field("_tryInfoRender", &A::_tryInfoRender)
        .Field("_adsManager", &A::_adsManager)
        .Field("_pauseAfterPayoutSeconds", &A::_pauseAfterPayoutSeconds)
        .Field("_debugLogs", &A::_debugLogs)
        .Field("_afkButton", &A::_afkButton)
        .Field("_afkButtonImage", &A::_afkButtonImage)
        .Field("_afkCounterText", &A::_afkCounterText)
        .Field("_rewardIcon", &A::_rewardIcon)
        .Field("_availableColor", &A::_availableColor)
        .Field("_activeColor", &A::_activeColor)
        .Field("_lockedColor", &A::_lockedColor);
}

const engine::MethodTable* AFKManager::Methods() const {
    static const engine::MethodTable table = engine::MethodTable::Of<AFKManager>(Component::Methods())
                                                 .Add("ToggleAfk", &AFKManager::ToggleAfk)
                                                 .Add("OnRunEnded", &AFKManager::OnRunEnded);
    return &table;
}

void AFKManager::DebugLog(const std::string& line) const {
    if (_debugLogs)
        engine::Log(line);
}

void AFKManager::OnEnable() {
    RagdollManager::ActiveRagdollActorChanged.Add(this, &AFKManager::OnActiveRagdollActorChanged);
    // The event tells only of later changes, so the actor that is already active is picked up
    // here.
    Follow(RagdollManager::GetActiveRagdollActor());
    _afkActive = false;
    _payoutInProgress = false;
    if (MultiEventButton* button = _afkButton.Get())
        button->OnButtonDown.Add(this, &AFKManager::ToggleAfk);
    if (AdsManager* ads = _adsManager.Get())
        ads->OnRewardReady.Add(this, &AFKManager::RefreshButton);
    // GameFlowManager keeps the query beyond this call, so it holds a Ref and answers false once
    // the manager is dead.
    engine::Ref<AFKManager> self(this);
    GameFlowManager::SetAfkModeQuery([self] { return self && self->IsActive(); });
    RefreshButton();
}

void AFKManager::OnDisable() {
    RagdollManager::ActiveRagdollActorChanged.Remove(this, &AFKManager::OnActiveRagdollActorChanged);
    if (MultiEventButton* button = _afkButton.Get())
        button->OnButtonDown.Remove(this, &AFKManager::ToggleAfk);
    if (AdsManager* ads = _adsManager.Get())
        ads->OnRewardReady.Remove(this, &AFKManager::RefreshButton);
    GameFlowManager::SetAfkModeQuery({});
    Unfollow();
}

void AFKManager::OnActiveRagdollActorChanged(RagdollActor* actor) {
    Follow(actor);
}

void AFKManager::Follow(RagdollActor* actor) {
    // The same live actor is left alone, so its events are not subscribed twice. Null goes on to
    // Unfollow, which drops the previous actor's subscriptions.
    if (actor == _actor.Get() && actor)
        return;
    Unfollow();
    if (!actor)
        return;
    _actor = actor;
    _fracture = ResolveFractureHandler(*actor);
    actor->RespawnCompleted.Add(this, &AFKManager::OnRespawnCompleted);
    actor->RespawnTriggered.Add(this, &AFKManager::OnRespawnTriggered);
    if (FractureHandler* fracture = _fracture.Get())
        fracture->BeforeSessionCommit.Add(this, &AFKManager::OnBeforeSessionCommit);
}

void AFKManager::Unfollow() {
    if (RagdollActor* actor = _actor.Get()) {
        actor->RespawnCompleted.Remove(this, &AFKManager::OnRespawnCompleted);
        actor->RespawnTriggered.Remove(this, &AFKManager::OnRespawnTriggered);
        // An AFK spawn point swapped in must not stay with an actor the mode no longer looks after.
        if (_savedRespawnPoint && _afkSpawnPoint && actor->GetRespawnPosition() == _afkSpawnPoint.Get())
            actor->SetRespawnPosition(_savedRespawnPoint.Get());
        _savedRespawnPoint.Reset();
    }
    // Kept apart from the actor's branch because the handler can still be alive when the actor is
    // not.
    if (FractureHandler* fracture = _fracture.Get())
        fracture->BeforeSessionCommit.Remove(this, &AFKManager::OnBeforeSessionCommit);
    _actor.Reset();
    _fracture.Reset();
}

// Looks in widening circles and takes the first hit: the handler paired with the active actor, one
// under this actor, one under its topmost ancestor, then one anywhere in the world. Null when all
// of them fail; no payout starts then, as both triggers test _fracture.
FractureHandler* AFKManager::ResolveFractureHandler(RagdollActor& actor) const {
    // The run scoring the roster wired to the run flow and the feed, so all three follow the same one.
    if (&actor == RagdollManager::GetActiveRagdollActor())
        if (FractureHandler* handed = RagdollManager::GetActiveFractureHandler())
            return handed;
    if (FractureHandler* own = actor.GetComponentInChildren<FractureHandler>(true))
        return own;
    engine::Transform* top = &actor.transform();
    while (top->parent())
        top = top->parent();
    FractureHandler* found = top->GetComponentInChildren<FractureHandler>(true);
    if (!found)
        found = engine::FindObjectOfType<FractureHandler>(true);
    DebugLog("[KDIAG] [AFK] Resolved FractureHandler: " + (found ? found->gameObject().Name() : std::string("<null>")));
    return found;
}

// A press switches the mode off if it is on, switches it on if tries are left, and otherwise asks
// for the refill ad. Without a progress record it does nothing.
void AFKManager::ToggleAfk() {
    PlayerProgressData* progress = Progress();
    if (!progress)
        return;
    if (_afkActive) {
        _afkActive = false;
        DebugLog("[KDIAG] [AFK] Deactivated by user");
        RefreshButton();
        // The ordinary point goes back at once and is forgotten, so the next activation remembers
        // whatever point the actor has by then.
        if (RagdollActor* actor = _actor.Get(); actor && _savedRespawnPoint) {
            actor->SetRespawnPosition(_savedRespawnPoint.Get());
            _savedRespawnPoint.Reset();
        }
        return;
    }
    // Activating costs nothing: the try is taken by UseTry when a run is paid.
    if (progress->AfkTries() > 0) {
        _afkActive = true;
        DebugLog("[KDIAG] [AFK] Activated (tries available)");
        RememberRespawnPoint();
        RefreshButton();
        return;
    }
    AdsManager* ads = _adsManager.Get();
    if (!ads)
        return;
    // The answer may come after this manager is gone, so the callback goes through a Ref.
    engine::Ref<AFKManager> self(this);
    (void)ads->ShowRewardVideo(RefillPlacement, [self](bool rewarded) {
        if (AFKManager* afk = self.Get())
            afk->OnRefillAnswered(rewarded);
    });
}

void AFKManager::OnRefillAnswered(bool rewarded) {
    if (!rewarded) {
        DebugLog("[KDIAG] [AFK] Rewarded failed/canceled");
        return;
    }
    PlayerProgressData* progress = Progress();
    if (!progress)
        return;
    // Added to the current count, not set: 0 tries become 10, and 2 that arrived while the ad
    // played would become 12. Written out before the mode goes on.
    progress->SetAfkTries(progress->AfkTries() + kRefillTries);
    SaveProgress();
    _afkActive = true;
    DebugLog("[KDIAG] [AFK] Rewarded success, +10 tries and activate (no auto-start)");
    RememberRespawnPoint();
    RefreshButton();
}

// Keeps the first point it remembers: while one is held, further calls change nothing, so repeated
// swaps in one AFK session cannot replace it.
void AFKManager::RememberRespawnPoint() {
    RagdollActor* actor = _actor.Get();
    if (!actor || !_afkSpawnPoint || _savedRespawnPoint)
        return;
    engine::Transform* current = actor->GetRespawnPosition();
    // The AFK point is never taken for the ordinary one.
    if (current != _afkSpawnPoint.Get())
        _savedRespawnPoint = current;
}

void AFKManager::SwapInAfkSpawnPoint() {
    RagdollActor* actor = _actor.Get();
    if (!actor || !_afkSpawnPoint)
        return;
    // Has to come before the overwrite below, which would otherwise lose the ordinary point.
    RememberRespawnPoint();
    actor->SetRespawnPosition(_afkSpawnPoint.Get());
}

void AFKManager::RefreshButton() {
    PlayerProgressData* progress = Progress();
    // The count shown stays within 0 to 10: a record with 17 tries shows 10 and a negative one
    // shows 0, while the record itself is unchanged.
    const int32_t count = progress ? std::clamp(progress->AfkTries(), 0, kRefillTries) : 0;
    // Without an AdsManager a loaded ad does not count, because ToggleAfk could not show it.
    const bool ready = _adsManager && Quorval::Master::Ads::IsAdReady(Quorval::Master::AdType::Rewarded);
    const bool shown = count > 0 || ready;
    if (MultiEventButton* button = _afkButton.Get())
        button->gameObject().SetActive(shown);
    if (engine::Image* image = _afkButtonImage.Get()) {
        image->gameObject().SetActive(shown);
        // Active wins over the count, so an active mode whose last try has just been used keeps
        // the active colour until EndCheck switches it off.
        image->SetColor(_afkActive ? _activeColor : count <= 0 ? _lockedColor : _availableColor);
    }
    if (engine::Text* counter = _afkCounterText.Get())
        counter->SetText(std::to_string(count));
    if (engine::GameObject* badge = _rewardIcon.Get())
        badge->SetActive(count == 0 && !_afkActive && ready);
}

// The main payout trigger, raised with the run's total. The spawn point is swapped first, so that
// the respawn after the commit already uses the AFK one.
void AFKManager::OnBeforeSessionCommit(int32_t total) {
    DebugLog(engine::Format("[KDIAG] [AFK] BeforeSessionCommit total={0}, active={1}, payoutBusy={2}", total,
                            BoolText(_afkActive), BoolText(_payoutInProgress)));
    if (!_afkActive || _payoutInProgress || !_actor || !_fracture)
        return;
    SwapInAfkSpawnPoint();
    DebugLog(engine::Format("[KDIAG] [AFK] SessionCommitted total={0}", total));
    // Set before the routine starts, so a respawn event in the meantime finds it busy. PayoutFlag
    // inside the routine clears it.
    _payoutInProgress = true;
    StartCoroutine(ProcessPayoutAndContinue(total));
}

// The second trigger, for a respawn that begins with no payout running. If OnBeforeSessionCommit
// has already started one, only the spawn point is swapped.
void AFKManager::OnRespawnTriggered() {
    if (!_afkActive || !_actor)
        return;
    SwapInAfkSpawnPoint();
    DebugLog("[KDIAG] [AFK] RespawnTriggered -> set AFK spawn");
    if (_payoutInProgress || !_fracture)
        return;
    DebugLog("[KDIAG] [AFK] Fallback payout scheduled (waiting end-of-frame)");
    _payoutInProgress = true;
    StartCoroutine(FallbackPayoutAfterFrame());
}

// Puts the ordinary point back on the actor but keeps it remembered; the next commit or respawn
// swaps the AFK point in again.
void AFKManager::OnRespawnCompleted() {
    RagdollActor* actor = _actor.Get();
    if (_afkActive && actor && _savedRespawnPoint)
        actor->SetRespawnPosition(_savedRespawnPoint.Get());
}

bool AFKManager::UseTry() {
    PlayerProgressData* progress = Progress();
    if (!progress)
        return false;
    // Stops at 0: 3 becomes 2, 1 becomes 0, and 0 stays 0.
    progress->SetAfkTries(std::max(0, progress->AfkTries() - 1));
    SaveProgress();
    DebugLog(engine::Format("[KDIAG] [AFK] Wallet after={0}, AfkTries={1}", progress->Wallet(), progress->AfkTries()));
    RefreshButton();
    return true;
}

// Pays the run whose commit was announced. The total comes from the event and is only shown, with
// negatives as 0; the handler does the paying itself.
engine::Routine AFKManager::ProcessPayoutAndContinue(int32_t total) {
    PayoutFlag busy(_payoutInProgress, *this);
    PlayerProgressData* progress = Progress();
    FractureHandler* fracture = _fracture.Get();
    if (!progress || !fracture)
        co_return;
    const int32_t shown = std::max(0, total);
    DebugLog(engine::Format("[KDIAG] [AFK] Payout {0}. Wallet before={1}", shown, progress->Wallet()));
    fracture->CommitAndPayoutSilently();
    UseTry();
    // Paid inside the commit; shown once the commit's SessionCommitted has cleared the feed, so it is seen.
    co_await engine::WaitForEndOfFrame();
    // Awaited, so the busy flag stays set through the showing and EndCheck.
    co_await StartCoroutine(ShowPayoutThenCheckEnd(shown));
}

engine::Routine AFKManager::FallbackPayoutAfterFrame() {
    PayoutFlag busy(_payoutInProgress, *this);
    co_await engine::WaitForEndOfFrame();
    // Looked up after the wait, as the handler may have gone during the frame.
    FractureHandler* fracture = _fracture.Get();
    if (!fracture)
        co_return;
    // No event supplied a total here, so the amount to show is the one the commit returns.
    const int32_t amount = fracture->CommitAndPayoutSilently();
    DebugLog(engine::Format("[KDIAG] [AFK] Fallback payout on end-of-frame: {0}", amount));
    if (!UseTry())
        co_return;
    co_await StartCoroutine(ShowPayoutThenCheckEnd(amount));
}

// Shared tail of both payouts. Either branch waits, so EndCheck runs after the pause whether or
// not there is a feed; without one the pause is plain real time.
engine::Routine AFKManager::ShowPayoutThenCheckEnd(int32_t amount) {
    if (GameTryInfoRender* feed = _tryInfoRender.Get())
        co_await feed->StartCoroutine(feed->ShowAfkPayout(amount, _pauseAfterPayoutSeconds));
    else
        co_await engine::WaitForSecondsRealtime(_pauseAfterPayoutSeconds);
    EndCheck();
}

// Goes on only if the mode is still on and a try is left. With 1 try at the start of a run, UseTry
// leaves 0 and the mode ends here. A switch-off by the player during the showing also ends up
// here, with nothing left to restore.
void AFKManager::EndCheck() {
    PlayerProgressData* progress = Progress();
    if (_afkActive && progress && progress->AfkTries() > 0)
        return;
    _afkActive = false;
    if (RagdollActor* actor = _actor.Get(); actor && _savedRespawnPoint)
        actor->SetRespawnPosition(_savedRespawnPoint.Get());
    RefreshButton();
}

} // namespace Tumblewick
