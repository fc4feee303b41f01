/*
 * Show saves the sound and time state, silences and freezes the game, then queues the request;
 * OnHidden takes the whole queue when the window closes, and Finish restores the state and
 * answers. The snapshot and the hide subscription are kept while requests wait, so overlapping
 * requests share one of each.
 */
#include "services/Ads/Provider/LocalAdCycles.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "services/Ads/LocalAd.h"

namespace Quorval::Master {

LocalAdCycles::LocalAdCycles(Notices notices_) : notices(std::move(notices_)) {}

LocalAdCycles::~LocalAdCycles() {
    // The handler captures `this`, so it must not outlive the object.
    if (hideSubscription)
        LocalAd::OnHide.Remove(*hideSubscription);
}

void LocalAdCycles::Show(std::function<void()> callback, const std::string& placement) {
    // Taken by the first request only: a second one would record volume 0 and time scale 0, and
    // the last close would leave the game frozen.
    if (!found)
        found = Found{engine::AudioListener::volume(), engine::AudioListener::pause(), engine::Time::TimeScale()};
    engine::AudioListener::SetVolume(0.0f);
    engine::AudioListener::SetPause(true);
    engine::Time::SetTimeScale(0.0f);
    if (notices.started)
        notices.started(AdType::Interstitial, LOCAL_AD_PLACEMENT);
    pending.push_back({placement, std::move(callback)});
    if (!hideSubscription)
        hideSubscription = LocalAd::OnHide.Add([this] { OnHidden(); });
    if (!LocalAd::Show()) {
        // Nothing to show: this request opens and closes at once; others keep waiting for the window.
        Pending self = std::move(pending.back());
        pending.pop_back();
        std::vector<Pending> done;
        done.push_back(std::move(self));
        Finish(std::move(done));
    }
}

void LocalAdCycles::OnHidden() {
    std::vector<Pending> done;
    // Emptied before Finish, which restores the game only when no request is left.
    done.swap(pending);
    Finish(std::move(done));
}

void LocalAdCycles::Finish(std::vector<Pending> done) {
    // Not empty when a refused Show finishes while earlier requests wait; the game then stays
    // paused for them.
    if (pending.empty()) {
        if (hideSubscription) {
            LocalAd::OnHide.Remove(*hideSubscription);
            hideSubscription.reset();
        }
        if (found) {
            engine::AudioListener::SetVolume(found->volume);
            engine::AudioListener::SetPause(found->paused);
            engine::Time::SetTimeScale(found->timeScale);
            found.reset();
        }
    }
    // Answers may start a new cycle; it finds the restored state and a fresh list.
    for (Pending& request : done) {
        if (notices.completed)
            notices.completed(AdType::Interstitial, LOCAL_AD_PLACEMENT);
        if (notices.localCompleted)
            notices.localCompleted(request.placement);
        if (request.callback)
            request.callback();
    }
}

} // namespace Quorval::Master
