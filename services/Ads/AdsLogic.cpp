/*
 * Decides whether an ad request is shown, answered at once or refused, from the settings, the
 * state and what the provider has ready. The functions keep nothing between calls: the caller
 * passes in the records, and results come back through closures that hold references to them, so
 * settings, state and provider must outlive a show or load still under way. OnUpdate and OnPause
 * move state.Time, against which cooldowns and pause lengths are measured. A completed
 * interstitial or app-open ad restarts the interstitial cooldown, and a rewarded result does so
 * when the settings ask.
 */
#include "services/Ads/AdsLogic.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <memory>
#include <vector>

namespace Quorval::Master {
namespace {

// Its presence marks a launch as not the first; the stored value is not read.
constexpr const char* FIRST_OPEN_KEY = "FIRST_OPEN";
// Must match the key Ads::SetAgeRestriction writes, or the stored choice is not found at start-up.
constexpr const char* AGE_RESTRICTION_KEY = "AGE_RESTRICTION";

// The chain of preloads: one kind at a time, the next once the provider reports the previous loaded.
class PreloadChain : public std::enable_shared_from_this<PreloadChain> {
public:
    // Copies the AutoLoad list, so a later change to the settings cannot shift the indexes of a
    // chain under way.
    PreloadChain(AdsSettings& settings, AdsState& state, IAdsProvider& provider)
        : settings(settings), state(state), provider(provider), kinds(settings.AppLovin.AutoLoad) {}

    // With two kinds where the first has no unit id, LoadFrom(0) moves to index 1 and loads the
    // second; its callback calls LoadFrom(2), which ends the chain. An empty list ends it at once.
    void LoadFrom(size_t index) {
        // A kind without a unit id never loads; skipping it keeps the kinds after it loading.
        while (index < kinds.size() && !provider.HasAdUnit(kinds[index])) {
            AdsLogic::Log(settings, AdTypeName(kinds[index]) + " skipped: no ad unit id");
            ++index;
        }
        if (index >= kinds.size())
            return;
        const AdType kind = kinds[index];
        // The callback owns the chain. PreloadAds keeps no pointer, so without this the object
        // would be gone by the time a later load reports.
        std::shared_ptr<PreloadChain> self = shared_from_this();
        provider.LoadAd(kind, [self, kind, index] {
            AdsLogic::Log(self->settings, AdTypeName(kind) + " loaded!");
            // Never past a no-ads reason or skip mode: those keep the banner off.
            if (kind == AdType::Banner && self->state.ShowBanner && !self->state.NoAdsActive() &&
                !self->state.SkipModeActive)
                self->provider.ShowBanner({});
            self->LoadFrom(index + 1);
        });
        AdsLogic::Log(settings, AdTypeName(kind) + " loading...");
    }

private:
    AdsSettings& settings;
    AdsState& state;
    IAdsProvider& provider;
    std::vector<AdType> kinds;
};

} // namespace

void AdsLogic::Log(const AdsSettings& settings, const std::string& message) {
    if (settings.Log)
        engine::Log("[Ads] " + message);
}

// Sets start and length together, so the new wait also replaces a first-session or after-reward
// length. At Time 50 with a cooldown of 30, the next interstitial is allowed from 80.
void AdsLogic::RestartCooldown(AdsState& state, float cooldown) {
    state.LastInterstitialTime = state.Time;
    state.InterstitialCooldown = cooldown;
}

AdsState AdsLogic::InitializeState(const AdsSettings& settings, IAdsProvider& provider, ISave& save, float now,
                                   bool reachable) {
    // Read before the key is written below; asked afterwards, a first launch would look like a
    // later one.
    const bool firstLaunch = !save.HasKey(FIRST_OPEN_KEY);
    AdsState state;
    state.Time = now;
    // Counting from now makes the first interstitial sit out a whole cooldown: started at 2 with a
    // cooldown of 60, it is refused until Time reaches 62.
    state.LastInterstitialTime = now;
    state.LastPausedTime = now;
    state.InternetReachable = reachable;
    state.SkipModeActive = false;
    // Records the wish alone. The preload chain acts on it when it reports the banner loaded.
    state.ShowBanner = settings.ShowBannerOnStart;
    state.InterstitialCooldown = static_cast<float>(firstLaunch ? settings.FirstInterFirstSessionCooldown
                                                                : settings.InterCooldown);
    if (firstLaunch)
        save.SetInt(FIRST_OPEN_KEY, 1);
    provider.Initialize(settings);
    // A missing key reads as 0, so the player counts as unrestricted until a choice is stored.
    provider.SetAgeRestriction(save.GetInt(AGE_RESTRICTION_KEY, 0) == 1);
    return state;
}

void AdsLogic::OnUpdate(AdsState& state, IAdsProvider& provider, float now, bool connected) {
    state.InternetReachable = connected;
    // Set before provider.Update(), so callbacks the provider runs inside it measure against this
    // frame's time.
    state.Time = now;
    provider.Update();
}

void AdsLogic::OnPause(AdsSettings& settings, AdsState& state, IAdsProvider& provider, bool pause, float now,
                       bool causedByAd) {
    state.Time = now;
    Log(settings, engine::Format("On pause:{0} {1} | elapsed:{2} | appopen cd:{3} | {4}", pause,
                                 state.IsPauseCausedByAd || causedByAd ? "by ads" : "not by ads",
                                 state.Time - state.LastPausedTime,
                                 settings.AppOpenAdsCooldown, state.ToString()));
    if (pause) {
        // The start of the pause, from which the resume below and OnAdCompleted measure.
        state.LastPausedTime = state.Time;
        return;
    }
    // Used up by the first resume, however short the pause was. A pause does not consume it,
    // having returned above.
    if (state.SkipNextAppOpen) {
        state.SkipNextAppOpen = false;
        return;
    }
    // The comparison is strict: paused at 100 with a cooldown of 30, a resume at 130 shows nothing
    // and one at 131 asks for an app-open ad. A pause caused by an ad is left out, so closing that
    // ad does not bring up another through this path.
    if (!causedByAd && !state.IsPauseCausedByAd &&
        state.Time - state.LastPausedTime > static_cast<float>(settings.AppOpenAdsCooldown))
        ShowAppOpen(settings, state, provider);
}

bool AdsLogic::IsAdReady(const AdsState& state, const AdsSettings& settings, const IAdsProvider& provider,
                         AdType type) {
    // In fallback mode a rewarded request can also be met by an interstitial or the local ad, so
    // readiness asks about those sources too. The interstitial cooldown plays no part here.
    if (type == AdType::Rewarded && state.AllRewardsFallback) {
        if (settings.FakeAdIfNotReward)
            return true;
        if (state.SkipModeActive || provider.IsAdReady(AdType::Rewarded))
            return true;
        return provider.IsAdReady(AdType::Interstitial);
    }
    if (type == AdType::Interstitial) {
        // The negation of the test in ShowInterstitial, so both agree at the boundary: with a
        // cooldown of 30 begun at 100, 129 is too early and 130 is not. It comes before the
        // skip-mode test, so a running cooldown answers false in that mode as well.
        if (state.Time - state.LastInterstitialTime < state.InterstitialCooldown)
            return false;
        if (settings.FakeAdIfNotInterstitial)
            return true;
    }
    return state.SkipModeActive || provider.IsAdReady(type);
}

void AdsLogic::ShowInterstitial(AdsSettings& settings, AdsState& state, IAdsProvider& provider,
                                std::function<void(bool)> callback, const std::string& placement) {
    Log(settings, "Show inter | " + state.ToString());
    if (state.InterstitialCooldown <= state.Time - state.LastInterstitialTime) {
        ShowInterstitialWithoutCooldown(settings, state, provider, std::move(callback), placement);
        return;
    }
    // Refused inside the call, and the running cooldown is left as it is.
    if (callback)
        callback(false);
}

void AdsLogic::ShowInterstitialWithoutCooldown(AdsSettings& settings, AdsState& state, IAdsProvider& provider,
                                               std::function<void(bool)> callback, const std::string& placement) {
    Log(settings, "Show inter w/o cooldown | " + state.ToString());
    // Shared by all four outcomes below. A false result leaves the cooldown alone, so a failed
    // request costs no new wait. On true the cooldown restarts before the callback runs, so a
    // callback that calls ShowInterstitial again already meets the new wait.
    auto complete = [&settings, &state, callback = std::move(callback)](bool result) {
        Log(settings, engine::Format("Interstitial completed with {0} | {1}", result, state.ToString()));
        if (result)
            RestartCooldown(state, static_cast<float>(settings.InterCooldown));
        if (callback)
            callback(result);
    };
    // Nothing is shown, yet the caller gets true and can carry on as after a real ad; the cooldown
    // restarts as well.
    if (state.SkipModeActive || state.NoAdsActive()) {
        complete(true);
    } else if (provider.IsAdReady(AdType::Interstitial)) {
        // Set before the show call, so that a pause raised while the ad opens is already known as
        // the ad's.
        state.IsPauseCausedByAd = true;
        provider.ShowInterstitial(std::move(complete), placement);
    } else if (state.InternetReachable || !settings.FakeAdIfNotInterstitial) {
        // The local ad is kept for being offline with FakeAdIfNotInterstitial on. Online without a
        // ready ad, or with the setting off, the answer is false.
        complete(false);
    } else {
        state.IsPauseCausedByAd = true;
        provider.ShowLocalAd([complete = std::move(complete)] { complete(true); }, placement);
    }
}

namespace {

// The reward step: restarts the interstitial cooldown after any rewarded result when the settings ask.
std::function<void(bool)> RewardStep(AdsSettings& settings, AdsState& state, std::function<void(bool)> callback) {
    return [&settings, &state, callback = std::move(callback)](bool result) {
        AdsLogic::Log(settings, engine::Format("Reward completed with {0} | {1}", result, state.ToString()));
        // Runs for false as well as true. At Time 200 with InterCooldownAfterReward 20,
        // interstitials are held back until 220, whatever was left of the earlier wait. With the
        // setting off, both fields stay untouched.
        if (settings.DropInterTimerAfterRewarded) {
            state.LastInterstitialTime = state.Time;
            state.InterstitialCooldown = static_cast<float>(settings.InterCooldownAfterReward);
        }
        if (callback)
            callback(result);
    };
}

} // namespace

void AdsLogic::ShowRewarded(AdsSettings& settings, AdsState& state, IAdsProvider& provider,
                            std::function<void(bool)> callback, const std::string& placement) {
    Log(settings, "Show reward | " + state.ToString());
    if (state.AllRewardsFallback) {
        ShowRewardedWithFallback(settings, state, provider, std::move(callback), placement);
        return;
    }
    // Answers the callback directly and not through RewardStep, so a skipped reward does not move
    // the interstitial timer. No-ads reasons are not consulted: rewarded requests go on while one
    // is set.
    if (state.SkipModeActive) {
        if (callback)
            callback(true);
        return;
    }
    if (provider.IsAdReady(AdType::Rewarded)) {
        state.IsPauseCausedByAd = true;
        provider.ShowRewarded(RewardStep(settings, state, std::move(callback)), placement);
        return;
    }
    if (callback)
        callback(false);
}

// Tries a rewarded ad, then an interstitial, then the local ad if FakeAdIfNotReward is on. It does
// not check AllRewardsFallback itself, so a direct call falls back whatever that switch says.
void AdsLogic::ShowRewardedWithFallback(AdsSettings& settings, AdsState& state, IAdsProvider& provider,
                                        std::function<void(bool)> callback, const std::string& placement) {
    Log(settings, "Show reward with fallback | " + state.ToString());
    if (state.SkipModeActive) {
        if (callback)
            callback(true);
        return;
    }
    // Built once and moved into whichever branch runs. An interstitial shown in place of a reward
    // therefore follows the reward's timer rule, not that of ShowInterstitialWithoutCooldown.
    std::function<void(bool)> step = RewardStep(settings, state, std::move(callback));
    if (provider.IsAdReady(AdType::Rewarded)) {
        state.IsPauseCausedByAd = true;
        provider.ShowRewarded(std::move(step), placement);
    } else if (provider.IsAdReady(AdType::Interstitial)) {
        state.IsPauseCausedByAd = true;
        provider.ShowInterstitial(std::move(step), placement);
    } else if (!settings.FakeAdIfNotReward) {
        step(false);
    } else {
        provider.ShowLocalAd([step = std::move(step)] { step(true); }, placement);
    }
}

void AdsLogic::ShowAppOpen(AdsSettings& settings, AdsState& state, IAdsProvider& provider) {
    if (!settings.AppOpenAdsActive || state.SkipModeActive || state.NoAdsActive()) {
        Log(settings, "AppOpen not shown. Condition is false");
        return;
    }
    // An app-open ad counts against interstitials too: when it finishes, the next one waits a full
    // InterCooldown.
    auto step = [&settings, &state] {
        Log(settings, "App open completed | " + state.ToString());
        RestartCooldown(state, static_cast<float>(settings.InterCooldown));
    };
    // Tested before the provider's readiness: offline with FakeAdIfNotAppopen on, the local ad is
    // used even if an app-open ad is loaded. Offline with it off, a loaded ad is still tried.
    if (!state.InternetReachable && settings.FakeAdIfNotAppopen) {
        state.IsPauseCausedByAd = true;
        provider.ShowLocalAd(step, settings.AppOpenPlacement);
        Log(settings, "Our AppOpen shown. Internet is not reachable");
    } else if (provider.IsAdReady(AdType::AppOpen)) {
        state.IsPauseCausedByAd = true;
        provider.ShowAppOpen(step, settings.AppOpenPlacement);
        Log(settings, "AppOpen shown.");
    } else {
        Log(settings, "AppOpen not shown. Is not ready");
    }
}

void AdsLogic::OnAdCompleted(AdsSettings& settings, AdsState& state, IAdsProvider& provider, AdType type) {
    // Counted from the last pause OnPause recorded, or from start-up if there was none.
    const float elapsed = state.Time - state.LastPausedTime;
    Log(settings, engine::Format("Ad {0} shown {1} with {2} elapsed when skipped appopen = {3} and threshold = {4}",
                                 AdTypeName(type), AdTypeName(type), elapsed, settings.AdSkippedAppOpenActive,
                                 settings.AdSkippedThreshold));
    // Cleared before the ShowAppOpen below, which may set it again for its own ad; the other order
    // would wipe that.
    state.IsPauseCausedByAd = false;
    // An ad that ended early is followed by an app-open ad: paused at 100 and completed at 103
    // with a threshold of 5, 3 < 5 asks for one. App-open ads are excluded, or a short one would
    // call up the next.
    if (type != AdType::AppOpen && settings.AdSkippedAppOpenActive &&
        elapsed < static_cast<float>(settings.AdSkippedThreshold))
        ShowAppOpen(settings, state, provider);
}

void AdsLogic::ShowBanner(AdsState& state, IAdsProvider& provider, const std::string& placement) {
    if (state.SkipModeActive || state.NoAdsActive())
        return;
    // Set before the load, because the callback below checks it: a HideBanner while the banner is
    // loading turns it to false and the late result shows nothing. The placement is captured by
    // value, as the caller's string may be gone by then.
    state.ShowBanner = true;
    if (provider.IsAdReady(AdType::Banner)) {
        provider.ShowBanner(placement);
        return;
    }
    provider.LoadAd(AdType::Banner, [&state, &provider, placement] {
        if (state.ShowBanner)
            provider.ShowBanner(placement);
    });
}

void AdsLogic::HideBanner(AdsState& state, IAdsProvider& provider) {
    state.ShowBanner = false;
    provider.HideBanner();
}

void AdsLogic::PreloadAds(AdsSettings& settings, AdsState& state, IAdsProvider& provider) {
    // The chain must be owned by a shared_ptr, since LoadFrom calls shared_from_this; a plain
    // object would throw there.
    std::make_shared<PreloadChain>(settings, state, provider)->LoadFrom(0);
}

void AdsLogic::AddNoAdsReasons(AdsState& state, int32_t reasons, IAdsProvider& provider) {
    state.NoAdsReasons |= reasons;
    provider.HideBanner();
}

void AdsLogic::RemoveNoAdsReasons(AdsState& state, int32_t reasons, const AdsSettings& settings,
                                  IAdsProvider& provider) {
    // Clears just the given bits: reasons 3 less 1 leaves 2, so a reason set elsewhere still keeps
    // the banner from returning here.
    state.NoAdsReasons &= ~reasons;
    if (!state.NoAdsActive() && settings.ShowBannerOnStart)
        provider.ShowBanner({});
}

} // namespace Quorval::Master
