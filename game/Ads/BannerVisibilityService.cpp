/*
 * Turns changes in two sets of instance ids into banner calls and events. A new banner blocker
 * cancels a waiting show and hides the banner; removing the last one starts a delayed show that
 * the next blocker can still cancel. Interstitial blockers call no ad method here and just raise
 * their event. Without an AdsManager the sets and events go on working.
 */
#include "game/Ads/BannerVisibilityService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/Ads/AdsManager.h"
#include "game/Ads/BannerBlocker.h"

#include <algorithm>

namespace Tumblewick {

void BannerVisibilityService::RegisterFields(engine::FieldRegistry<BannerVisibilityService>& r) {
    using S = BannerVisibilityService;
    r.Field("_showDebounceSeconds", &S::_showDebounceSeconds)
        .Field("_debugLogs", &S::_debugLogs)
        .Field("_ads", &S::_ads);
}

void BannerVisibilityService::Awake() {
    DontDestroyBehaviour<BannerVisibilityService>::Awake();
    // A duplicate that is not the instance stops here, so it neither looks for the ads nor
    // collects blockers.
    if (Instance() != this)
        return;
    if (!_ads)
        _ads = engine::FindObjectOfType<AdsManager>(true);
    // Blockers enabled before the service existed found no one to register with.
    for (BannerBlocker* blocker : engine::FindObjectsOfType<BannerBlocker>())
        if (blocker->isActiveAndEnabled())
            Register(*blocker);
}

void BannerVisibilityService::Register(const BannerBlocker& blocker) {
    AddBlocker(&blocker);
    if (blocker._blocksInterstitial)
        AddInterstitialBlocker(&blocker);
}

void BannerVisibilityService::DebugLog(const char* what, const engine::Object& source) const {
    if (_debugLogs)
        engine::Log(std::string("[KDIAG] [Banner] ") + what + " " + source.Name());
}

void BannerVisibilityService::AddBlocker(const engine::Object* source) {
    // insert tells whether the id was new, so a repeated source causes neither a hide nor an
    // event.
    if (!source || !_blockers.insert(source->GetInstanceID()).second)
        return;
    DebugLog("AddBlocker", *source);
    HideNow();
    BlockersChanged.Raise(true);
}

void BannerVisibilityService::RemoveBlocker(const engine::Object* source) {
    if (!source || _blockers.erase(source->GetInstanceID()) == 0)
        return;
    DebugLog("RemoveBlocker", *source);
    // With a delay of 0.2 s: A leaves at 1.0 and the wait starts, B arrives at 1.1 and cancels it,
    // B leaves at 1.5, and the banner is asked for at about 1.7.
    if (IsBlocked()) {
        HideNow();
    } else {
        StopDelayedShow();
        // Switched off, the game is ending: the screens still closing have no banner to bring back.
        if (isActiveAndEnabled())
            _debounceRoutine = StartCoroutine(DelayedShow());
    }
    BlockersChanged.Raise(IsBlocked());
}

void BannerVisibilityService::AddInterstitialBlocker(const engine::Object* source) {
    if (!source || !_interstitialBlockers.insert(source->GetInstanceID()).second)
        return;
    DebugLog("AddInterstitialBlocker", *source);
    InterstitialBlockersChanged.Raise(true);
}

void BannerVisibilityService::RemoveInterstitialBlocker(const engine::Object* source) {
    if (!source || _interstitialBlockers.erase(source->GetInstanceID()) == 0)
        return;
    DebugLog("RemoveInterstitialBlocker", *source);
    InterstitialBlockersChanged.Raise(IsInterstitialBlocked());
}

void BannerVisibilityService::HideNow() {
    StopDelayedShow();
    if (AdsManager* ads = _ads.Get())
        ads->HideBanner();
}

void BannerVisibilityService::StopDelayedShow() {
    // Harmless when the routine has already ended.
    StopCoroutine(_debounceRoutine);
    _debounceRoutine = {};
}

engine::Routine BannerVisibilityService::DelayedShow() {
    // A negative delay counts as zero, and zero skips the wait altogether.
    const float seconds = std::max(_showDebounceSeconds, 0.0f);
    if (seconds > 0.0f)
        co_await engine::WaitForSecondsRealtime(seconds);
    // Cleared before the banner call, so IsShowPending no longer reports a wait while ShowBanner
    // runs.
    _debounceRoutine = {};
    if (_blockers.empty())
        if (AdsManager* ads = _ads.Get())
            ads->ShowBanner();
}

} // namespace Tumblewick
