/*
 * Carries a run from commit to payout. A commit from the followed fracture handler stops scoring,
 * freezes game time and opens the results panel; the panel's callback pays through the handler,
 * hides the panel and restores time. Scoring is a shared switch that other code turns on, and it
 * is off after every enable, disable and shown commit.
 */
#include "game/GameFlow/GameFlowManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ScoreHandle/FractureHandler.h"
#include "game/UI/ResultsPanel.h"

namespace Tumblewick {

void GameFlowManager::RegisterFields(engine::FieldRegistry<GameFlowManager>& r) {
    r.Field("_fractureHandler", &GameFlowManager::_fractureHandler)
        .Field("_resultsPanel", &GameFlowManager::_resultsPanel)
        .Field("_debugLogs", &GameFlowManager::_debugLogs);
}

void GameFlowManager::SetScoringEnabled(bool on) {
    // Setting the same value again raises no event, so listeners hear only real changes.
    if (_scoringEnabled == on)
        return;
    _scoringEnabled = on;
    ScoringEnabledChanged.Raise(on);
}

void GameFlowManager::SetAfkModeQuery(std::function<bool()> query) {
    _afkModeQuery = std::move(query);
}

bool GameFlowManager::AfkModeActive() {
    return _afkModeQuery && _afkModeQuery();
}

FractureHandler* GameFlowManager::FollowedHandler() const {
    return _followed.Get();
}

void GameFlowManager::SetFractureHandler(FractureHandler* handler) {
    if (_debugLogs)
        engine::Log(std::string("[GameFlow] SetFractureHandler") + (handler ? " (new)" : " (null)"));
    _fractureHandler = handler;
    // While disabled the handler is only remembered; OnEnable subscribes to it.
    if (isActiveAndEnabled())
        Follow(handler);
}

void GameFlowManager::Follow(FractureHandler* handler) {
    // Unsubscribing first keeps one subscription at most, even when the same handler is followed
    // again; two would show one commit twice.
    if (FractureHandler* previous = _followed.Get())
        previous->SessionCommitted.Remove(this, &GameFlowManager::OnSessionCommitted);
    _followed = handler;
    if (handler)
        handler->SessionCommitted.Add(this, &GameFlowManager::OnSessionCommitted);
}

void GameFlowManager::OnEnable() {
    // The designer reference (or the last handler the roster gave) is followed again after a disable.
    Follow(_fractureHandler.Get());
    SetScoringEnabled(false);
}

void GameFlowManager::OnDisable() {
    Follow(nullptr);
    SetScoringEnabled(false);
}

void GameFlowManager::OnSessionCommitted(int32_t total) {
    // Returns before scoring, time scale or panel are touched, so play goes on and this commit
    // opens no results.
    if (AfkModeActive()) {
        if (_debugLogs)
            engine::Log("[KDIAG] [GameFlow] SessionCommitted suppressed by AFK");
        return;
    }
    ResultsPanel* panel = _resultsPanel.Get();
    if (!panel) {
        engine::LogError("[GameFlow] SessionCommitted on '" + gameObject().Name() +
                         "' without a results screen (_resultsPanel): the run is not shown or paid.");
        return;
    }
    if (_debugLogs)
        engine::Log(engine::Format("[GameFlow] SessionCommitted. total={0}. Pause & show results.", total));
    SetScoringEnabled(false);
    engine::Time::SetTimeScale(0.0f);
    // Each showing gets its own number, which the callback carries back. If this is 7, confirming
    // resets _showing to 0, so a second click still carrying 7 is refused; so is 7 once showing 8
    // is open.
    const uint64_t showing = ++_lastShowing;
    _showing = showing;
    // The panel may keep the callback longer than this component lives; the Ref then yields null
    // and the confirmation does nothing.
    engine::Ref<GameFlowManager> self(this);
    panel->Show(total, [self, showing](int32_t payout) {
        if (GameFlowManager* flow = self.Get())
            flow->OnResultsConfirmed(showing, payout);
    });
    // Hands over the address of the handler's own table, not a copy, so the handler must live as
    // long as the panel reads it.
    if (FractureHandler* handler = _followed.Get())
        panel->SetPartResults(&handler->BoneToRewards());
}

void GameFlowManager::OnResultsConfirmed(uint64_t showing, int32_t payout) {
    if (showing != _showing) {
        engine::LogWarning(engine::Format(
            "[GameFlow] Results of an earlier showing confirmed again with {0}: nothing credited.", payout));
        return;
    }
    // Cleared before paying, so a repeated confirmation cannot credit the payout twice.
    _showing = 0;
    if (_debugLogs)
        engine::Log(
            engine::Format("[GameFlow] Confirm results clicked. Applying payout {0} and unpausing.", payout));
    if (FractureHandler* handler = _followed.Get())
        handler->ConfirmPayout(payout);
    if (ResultsPanel* panel = _resultsPanel.Get())
        panel->Hide();
    // Runs even when the handler or the panel is gone, since otherwise the game would stay frozen.
    engine::Time::SetTimeScale(1.0f);
}

} // namespace Tumblewick
