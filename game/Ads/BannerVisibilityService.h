#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/DontDestroyBehaviour.h"

#include <cstdint>
#include <unordered_set>

namespace Tumblewick {

class AdsManager;
class BannerBlocker;

// Keeps the screens that block the banner and those that block interstitials (by the instance id of the
// object that registers, so one counts once). The first banner blocker hides the banner at once; the banner
// comes back through AdsManager::ShowBanner only after _showDebounceSeconds of real time without any. Runs
// before ordinary components, so the blockers of a loading scene find it; blockers enabled before it was
// created are registered when it is. Application-wide. Main thread only.
class BannerVisibilityService : public DontDestroyBehaviour<BannerVisibilityService> {
public:
    static constexpr int ExecutionOrder = -90;

    // Raised with IsBlocked / IsInterstitialBlocked whenever the set changes (true on every add).
    engine::Event<bool> BlockersChanged;
    engine::Event<bool> InterstitialBlockersChanged;

    // An absent source, a source added twice or removed while not registered changes nothing.
    void AddBlocker(const engine::Object* source);
    void RemoveBlocker(const engine::Object* source);
    void AddInterstitialBlocker(const engine::Object* source);
    void RemoveInterstitialBlocker(const engine::Object* source);
    // The blocker's own registration: a banner blocker, and an interstitial one when it says so.
    void Register(const BannerBlocker& blocker);

    [[nodiscard]] bool IsBlocked() const { return !_blockers.empty(); }
    [[nodiscard]] bool IsInterstitialBlocked() const { return !_interstitialBlockers.empty(); }
    // The delayed show is waiting.
    [[nodiscard]] bool IsShowPending() const { return _debounceRoutine.IsRunning(); }

    void Awake() override;

    static void RegisterFields(engine::FieldRegistry<BannerVisibilityService>& r);

    float _showDebounceSeconds = 0.2f;
    bool _debugLogs = false;
    engine::Ref<AdsManager> _ads;

private:
    void HideNow();
    void StopDelayedShow();
    engine::Routine DelayedShow();
    void DebugLog(const char* what, const engine::Object& source) const;

    std::unordered_set<int32_t> _blockers;
    std::unordered_set<int32_t> _interstitialBlockers;
    engine::RoutineHandle _debounceRoutine;
};

} // namespace Tumblewick
