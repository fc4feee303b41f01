/*
 * Joins the application, the ad provider and the rules in AdsLogic around one static record.
 * Initialize has to come first: it copies the settings, empties the callback lists, wires the
 * provider's notices to the facade and subscribes to the pause and update events. Requests then go
 * down through AdsLogic with that shared record, while started, completed, error and revenue
 * notices come back from the provider and go out to the lists by ad kind. Without a provider, show
 * requests that take a callback answer false and the other show and hide calls do nothing.
 */
#include "services/Ads/Ads.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "services/Ads/AdsLogic.h"
#include "services/Ads/Provider/AppLovinAds.h"
#include "services/Data/Save.h"
#include "services/Runtime/FrameEvents.h"
#include "services/Runtime/Network.h"

#include <atomic>
#include <optional>
#include <vector>

namespace Quorval::Master {
namespace {

// The facade's one settings record, state and provider. The state and settings keep their addresses for
// the whole run, so the completion steps that hold them stay valid across a new Initialize.
struct FacadeData {
    AdsSettings settings;
    AdsState state;
    std::unique_ptr<IAdsProvider> provider;
    // One undo step for each handler SetProvider adds. The steps hold the provider's raw pointer,
    // so they must run while that provider is still alive.
    std::vector<std::function<void()>> providerUnsubscribers;
    Ads::PlacementCallbacks started;
    Ads::PlacementCallbacks completed;
    Ads::ErrorCallbacks errors;
    Ads::RevenueCallbacks revenue;
    // Both ids are empty until the first Initialize; a later one uses them to drop the old
    // subscriptions before adding new ones.
    std::optional<FrameEvents::Notice<bool>::SubscriptionId> pauseSubscription;
    std::optional<FrameEvents::Notice<float>::SubscriptionId> updateSubscription;
};

// The function-local static is built on the first call, so early callers get a constructed record
// whatever order the globals of different files are initialised in.
FacadeData& Data() {
    static FacadeData data;
    return data;
}

// A copy of settings.Log, because the record belongs to the main thread while Ads::Log may run on
// the SDK's. Changing Settings().Log later affects the lines AdsLogic writes, but not those of
// Ads::Log until the next Initialize.
std::atomic<bool> logEnabled{false};

// The clock behind the times in AdsState. Cooldowns and pause lengths are differences between
// these values, so a second time source in one place would upset them.
float Now() { return engine::Time::RealtimeSinceStartup(); }

// Supplies the reachability for start-up alone; from the first OnUpdate on,
// Network::HasConnection() replaces it.
bool PlatformReachable() {
    return engine::Application::InternetReachability() != engine::Reachability::NotReachable;
}

} // namespace

engine::Event<bool> Ads::OnBannerState;

AdsSettings& Ads::Settings() { return Data().settings; }
AdsState& Ads::State() { return Data().state; }
IAdsProvider* Ads::Provider() { return Data().provider.get(); }

// Takes ownership of the provider. Null is accepted and leaves the facade without one, with the
// old handlers removed.
void Ads::SetProvider(std::unique_ptr<IAdsProvider> provider) {
    FacadeData& data = Data();
    // Has to come before the assignment below, which destroys the old provider these steps point
    // to.
    for (const std::function<void()>& undo : data.providerUnsubscribers)
        undo();
    data.providerUnsubscribers.clear();
    data.provider = std::move(provider);
    IAdsProvider* p = data.provider.get();
    if (!p)
        return;
    auto started = p->OnAdStarted().Add(&Ads::InvokeStarted);
    auto completed = p->OnAdCompleted().Add(&Ads::OnAdCompleted);
    auto error = p->OnAdError().Add(&Ads::InvokeError);
    auto revenue = p->OnAdRevenue().Add(&Ads::InvokeRevenue);
    auto banner = p->OnBannerState().Add(&Ads::InvokeOnBanner);
    // An unrewarded close ends the ad's pause without a completion notice.
    auto unrewarded = p->OnRewardedClosedWithoutReward().Add([](const std::string&) {
        Data().state.IsPauseCausedByAd = false;
    });
    data.providerUnsubscribers = {
        [p, started] { p->OnAdStarted().Remove(started); },       [p, completed] { p->OnAdCompleted().Remove(completed); },
        [p, error] { p->OnAdError().Remove(error); },             [p, revenue] { p->OnAdRevenue().Remove(revenue); },
        [p, banner] { p->OnBannerState().Remove(banner); },       [p, unrewarded] { p->OnRewardedClosedWithoutReward().Remove(unrewarded); },
    };
}

void Ads::Initialize(const AdsSettings& settings) { Initialize(settings, std::make_unique<AppLovinAds>()); }

// Needs a non-null provider, which is dereferenced as soon as it is set. The callback lists are
// cleared here, so listeners have to register after this call.
void Ads::Initialize(const AdsSettings& settings, std::unique_ptr<IAdsProvider> provider) {
    FacadeData& data = Data();
    data.settings = settings;
    logEnabled = settings.Log;
    OnBannerState.Clear();
    // Clear leaves a list's id counter running, so an id handed out earlier cannot remove a
    // callback added afterwards.
    data.started.Clear();
    data.completed.Clear();
    data.errors.Clear();
    data.revenue.Clear();
    SetProvider(std::move(provider));
    IAdsProvider& p = *data.provider;
    // Subscribed before InitializeState, which calls the provider's Initialize, so a notice raised
    // from then on finds its handler. The handler uses the stored record and not the settings
    // parameter, which may be gone by the time it runs.
    p.OnInitialized().Add([&p] { AdsLogic::PreloadAds(Data().settings, Data().state, p); });
    data.state = AdsLogic::InitializeState(data.settings, p, Save::Implementation(), Now(), PlatformReachable());
    engine::Screen::SetSleepTimeout(settings.NeverSleep ? engine::Screen::kNeverSleep : settings.SleepTimeout);
    // Without these removals a second Initialize would leave two subscriptions, and
    // provider.Update() would run twice a frame.
    if (data.pauseSubscription)
        FrameEvents::OnPause.Remove(*data.pauseSubscription);
    if (data.updateSubscription)
        FrameEvents::OnUpdate.Remove(*data.updateSubscription);
    data.pauseSubscription = FrameEvents::OnPause.Add(&Ads::OnPause);
    data.updateSubscription = FrameEvents::OnUpdate.Add(&Ads::OnUpdate);
}

void Ads::Log(const std::string& message) {
    if (logEnabled)
        engine::Log("[Ads] " + message);
}

// AdsLogic gets two signs of an ad pause: the flag in the state and RaisingAdPause(), read here
// during the notice itself.
void Ads::OnPause(bool pause) {
    if (IAdsProvider* p = Provider())
        AdsLogic::OnPause(Settings(), State(), *p, pause, Now(), FrameEvents::RaisingAdPause());
}

// The frame's delta is ignored. Passing the absolute time keeps long or missed frames from adding
// drift to the cooldowns.
void Ads::OnUpdate(float) {
    if (IAdsProvider* p = Provider())
        AdsLogic::OnUpdate(State(), *p, Now(), Network::HasConnection());
}

bool Ads::IsAdReady(AdType type) {
    IAdsProvider* p = Provider();
    return p && AdsLogic::IsAdReady(State(), Settings(), *p, type);
}

void Ads::ShowBanner(const std::string& placement) {
    if (IAdsProvider* p = Provider())
        AdsLogic::ShowBanner(State(), *p, placement);
}

void Ads::HideBanner() {
    if (IAdsProvider* p = Provider())
        AdsLogic::HideBanner(State(), *p);
}

bool Ads::IsBannerShown() { return State().ShowBanner; }

namespace {

// Before Initialize there is nothing to show: the request is refused at once.
template <typename Fn>
void WithProvider(std::function<void(bool)>& callback, Fn&& fn) {
    // The callback comes in by reference so that fn can move it onwards in this branch, while the
    // other branch still finds it intact.
    if (IAdsProvider* p = Ads::Provider()) {
        fn(*p);
    } else if (callback) {
        callback(false);
    }
}

} // namespace

void Ads::ShowInterstitial(std::function<void(bool)> callback, const std::string& placement) {
    WithProvider(callback, [&](IAdsProvider& p) {
        AdsLogic::ShowInterstitial(Settings(), State(), p, std::move(callback), placement);
    });
}

void Ads::ShowInterstitialWithoutCooldown(std::function<void(bool)> callback, const std::string& placement) {
    WithProvider(callback, [&](IAdsProvider& p) {
        AdsLogic::ShowInterstitialWithoutCooldown(Settings(), State(), p, std::move(callback), placement);
    });
}

void Ads::ShowRewarded(std::function<void(bool)> callback, const std::string& placement) {
    WithProvider(callback, [&](IAdsProvider& p) {
        AdsLogic::ShowRewarded(Settings(), State(), p, std::move(callback), placement);
    });
}

void Ads::ShowRewardedWithFallback(std::function<void(bool)> callback, const std::string& placement) {
    WithProvider(callback, [&](IAdsProvider& p) {
        AdsLogic::ShowRewardedWithFallback(Settings(), State(), p, std::move(callback), placement);
    });
}

void Ads::ShowAppOpen() {
    if (IAdsProvider* p = Provider())
        AdsLogic::ShowAppOpen(Settings(), State(), *p);
}

// Starts the current wait over instead of ending it, and keeps its length: with a cooldown of 30
// and Time 100, the next interstitial is allowed from 130.
void Ads::ResetInterstitialCooldown() { State().LastInterstitialTime = State().Time; }

float Ads::GetInterstitialCooldownRemainder() {
    const AdsState& s = State();
    // Time is the value of the last update or pause, not a fresh reading. With a cooldown of 30
    // begun at 100, Time 110 gives 30 - 10 = 20, and Time 140 gives -10, which is returned as 0.
    const float remainder = s.InterstitialCooldown - (s.Time - s.LastInterstitialTime);
    return remainder > 0.0f ? remainder : 0.0f;
}

// Saved even without a provider, because InitializeState reads the key and passes it on at
// start-up.
void Ads::SetAgeRestriction(bool restricted) {
    Save::SetInt("AGE_RESTRICTION", restricted ? 1 : 0);
    if (IAdsProvider* p = Provider())
        p->SetAgeRestriction(restricted);
}

// This switch and those below just write fields. AdsLogic reads them at its next decision, so the
// call itself shows, hides and answers nothing.
void Ads::SetSkipMode(bool value) { State().SkipModeActive = value; }
void Ads::SetRewardsFallbackMode(bool value) { State().AllRewardsFallback = value; }
void Ads::SkipNextAppOpen() { State().SkipNextAppOpen = true; }
void Ads::SetAppOpenEnabled(bool value) { Settings().AppOpenAdsActive = value; }
void Ads::SetFakeAdIfNotInterstitial(bool value) { Settings().FakeAdIfNotInterstitial = value; }
void Ads::SetFakeAdIfNotReward(bool value) { Settings().FakeAdIfNotReward = value; }
void Ads::SetFakeAdIfNotAppopen(bool value) { Settings().FakeAdIfNotAppopen = value; }
// Taken up when a rewarded result arrives with DropInterTimerAfterRewarded on; a wait already
// running keeps its length.
void Ads::SetInterCooldownAfterReward(int seconds) { Settings().InterCooldownAfterReward = seconds; }

void Ads::AddNoAdsReasonBits(int32_t reasons) {
    if (IAdsProvider* p = Provider())
        AdsLogic::AddNoAdsReasons(State(), reasons, *p);
    else
        State().NoAdsReasons |= reasons;
}

// Goes through AdsLogic when a provider exists, since clearing the last reason can bring the
// banner back.
void Ads::RemoveNoAdsReasonBits(int32_t reasons) {
    if (IAdsProvider* p = Provider())
        AdsLogic::RemoveNoAdsReasons(State(), reasons, Settings(), *p);
    else
        State().NoAdsReasons &= ~reasons;
}

// One id stands for the callback under all kinds of the mask. Removing it with a narrower mask
// leaves the rest: added for 6 (interstitial 2 + rewarded 4) and removed for 4, it still runs for
// interstitials.
Ads::PlacementCallbacks::Id Ads::AddStartedCallback(int32_t types, PlacementCallbacks::Callback callback) {
    return Data().started.Add(types, std::move(callback));
}
void Ads::RemoveStartedCallback(int32_t types, PlacementCallbacks::Id id) { Data().started.Remove(types, id); }
Ads::PlacementCallbacks::Id Ads::AddCompletedCallback(int32_t types, PlacementCallbacks::Callback callback) {
    return Data().completed.Add(types, std::move(callback));
}
void Ads::RemoveCompletedCallback(int32_t types, PlacementCallbacks::Id id) { Data().completed.Remove(types, id); }
Ads::ErrorCallbacks::Id Ads::AddErrorCallback(int32_t types, ErrorCallbacks::Callback callback) {
    return Data().errors.Add(types, std::move(callback));
}
void Ads::RemoveErrorCallback(int32_t types, ErrorCallbacks::Id id) { Data().errors.Remove(types, id); }
Ads::RevenueCallbacks::Id Ads::AddRevenueCallback(int32_t types, RevenueCallbacks::Callback callback) {
    return Data().revenue.Add(types, std::move(callback));
}
void Ads::RemoveRevenueCallback(int32_t types, RevenueCallbacks::Id id) { Data().revenue.Remove(types, id); }

void Ads::InvokeStarted(AdType type, const std::string& placement) { Data().started.Invoke(type, placement); }

// The rules run before the listeners. AdsLogic clears IsPauseCausedByAd, and a listener may at
// once show another ad that sets it again; in the other order that new flag would be wiped.
void Ads::OnAdCompleted(AdType type, const std::string& placement) {
    if (IAdsProvider* p = Provider())
        AdsLogic::OnAdCompleted(Settings(), State(), *p, type);
    Data().completed.Invoke(type, placement);
}

void Ads::InvokeError(AdType type, const std::string& placement, const std::string& message) {
    Data().errors.Invoke(type, placement, message);
}

void Ads::InvokeRevenue(AdType type, const AdRevenueData& revenueData) {
    Log(engine::Format("Revenue {0} from {1} ad", revenueData.ToString(), AdTypeName(type)));
    Data().revenue.Invoke(type, revenueData);
}

void Ads::InvokeOnBanner(bool shown) { OnBannerState.Raise(shown); }

} // namespace Quorval::Master
