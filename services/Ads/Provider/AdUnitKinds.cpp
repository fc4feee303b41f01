/*
 * Binds the interstitial, app-open, rewarded and banner units to the ad SDK's load, ready, show
 * and callback calls. Each constructor of a full-screen unit stores its load call in the unit's
 * channel, and InitializeInternal later subscribes to the SDK's events. The rewarded and banner
 * handlers post their work to the channel's queue, so unit state changes when that queue is
 * drained. The SDK pointer is fetched anew and checked on each use, so with no SDK a readiness
 * query gives false and a show request makes no SDK call.
 */
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "sdk/ads/AdSdk.h"
#include "services/Ads/Provider/AppOpen.h"
#include "services/Ads/Provider/Banner.h"
#include "services/Ads/Provider/Interstitial.h"
#include "services/Ads/Provider/Rewarded.h"
#include "services/Runtime/RoutineRunner.h"

#include <memory>

namespace Quorval::Master {
namespace {

// "{message}     {network message}    {code name}", as the error reports word it.
std::string ErrorMessage(const sdk::ads::ErrorInfo& error) {
    return engine::Format("{0}     {1}    {2}", error.Message, error.MediatedNetworkErrorMessage,
                          std::string(sdk::ads::ToString(error.Code)));
}

// Two notices count as one impression only if all five fields agree: the same ad unit and network
// with a different creative is a different showing.
bool SameImpression(const sdk::ads::AdInfo& a, const sdk::ads::AdInfo& b) {
    return a.AdUnitIdentifier == b.AdUnitIdentifier && a.NetworkName == b.NetworkName &&
           a.NetworkPlacement == b.NetworkPlacement && a.CreativeIdentifier == b.CreativeIdentifier &&
           a.Placement == b.Placement;
}

// Both parameters are taken by value, so the coroutine frame owns the action while it is suspended
// and the caller's copy may go away.
engine::Routine AfterRealSeconds(float seconds, std::function<void()> action) {
    engine::WaitForSecondsRealtime wait(seconds);
    co_await wait;
    action();
}

} // namespace

// Interstitial.

AppLovinAds::Interstitial::Interstitial(Ids ids) : AdUnit(AdType::Interstitial, std::move(ids)) {
    // Captures nothing: the SDK and the id come in as arguments, so the stored call does not
    // depend on this unit's address.
    channel->load = [](sdk::ads::AdSdk& sdk, const std::string& id) { sdk.LoadInterstitial(id); };
}

bool AppLovinAds::Interstitial::IsReady() const {
    sdk::ads::AdSdk* sdk = Sdk();
    return sdk && sdk->IsInterstitialReady(Id());
}

void AppLovinAds::Interstitial::InitializeInternal() {
    if (sdk::ads::AdSdk* sdk = Sdk())
        SubscribeFullscreen(sdk->Callbacks().Interstitial);
}

void AppLovinAds::Interstitial::ShowAd(const std::string& placement) {
    if (sdk::ads::AdSdk* sdk = Sdk())
        sdk->ShowInterstitial(Id(), placement);
}

void AppLovinAds::Interstitial::SendAdError(const sdk::ads::ErrorInfo& error, const sdk::ads::AdInfo& info) {
    OnError.Raise(AdType::Interstitial, info.Placement, ErrorMessage(error));
}

// App-open.

AppLovinAds::AppOpen::AppOpen(Ids ids) : AdUnit(AdType::AppOpen, std::move(ids)) {
    channel->load = [](sdk::ads::AdSdk& sdk, const std::string& id) { sdk.LoadAppOpenAd(id); };
}

bool AppLovinAds::AppOpen::IsReady() const {
    sdk::ads::AdSdk* sdk = Sdk();
    return sdk && sdk->IsAppOpenAdReady(Id());
}

void AppLovinAds::AppOpen::InitializeInternal() {
    if (sdk::ads::AdSdk* sdk = Sdk())
        SubscribeFullscreen(sdk->Callbacks().AppOpen);
}

void AppLovinAds::AppOpen::ShowAd(const std::string& placement) {
    if (sdk::ads::AdSdk* sdk = Sdk())
        sdk->ShowAppOpenAd(Id(), placement);
}

// Rewarded.

AppLovinAds::Rewarded::Rewarded(Ids ids) : AdUnit(AdType::Rewarded, std::move(ids)) {
    channel->load = [](sdk::ads::AdSdk& sdk, const std::string& id) { sdk.LoadRewardedAd(id); };
}

bool AppLovinAds::Rewarded::IsReady() const {
    sdk::ads::AdSdk* sdk = Sdk();
    return sdk && sdk->IsRewardedAdReady(Id());
}

void AppLovinAds::Rewarded::InitializeInternal() {
    sdk::ads::AdSdk* sdk = Sdk();
    if (!sdk)
        return;
    SubscribeFullscreen(sdk->Callbacks().Rewarded);
    // The callbacks hold their own reference to the channel, so they can post without reading a
    // member of the unit; `this` is used only inside the posted job.
    std::shared_ptr<Channel> ch = channel;
    // Both reach the queue in the SDK's order, so a showing knows its impression before its reward comes.
    Subscribe(sdk->Callbacks().Rewarded.OnAdDisplayed, [ch, this](const std::string&, const sdk::ads::AdInfo& info) {
        ch->Post([this, info] { OnDisplayed(info); });
    });
    Subscribe(sdk->Callbacks().Rewarded.OnAdReceivedReward,
              [ch, this](const std::string&, const sdk::ads::Reward&, const sdk::ads::AdInfo& info) {
                  ch->Post([this, info] { OnReward(info); });
              });
}

void AppLovinAds::Rewarded::OnDisplayed(const sdk::ads::AdInfo& info) {
    // The first display notice wins. A later one cannot overwrite the impression that the reward
    // will be compared with.
    if (current && !current->displayed)
        current->displayed = info;
}

void AppLovinAds::Rewarded::OnReward(const sdk::ads::AdInfo& info) {
    if (current && current->displayed && SameImpression(*current->displayed, info)) {
        // `current` stays set after an answer, so a repeated reward for the same showing gets here
        // again; the flag shared by the answer's copies turns it into a no-op.
        current->answer(true);
        return;
    }
    engine::Log("[Ads] A reward for an earlier rewarded ad is dropped: it belongs to no showing still waiting");
}

void AppLovinAds::Rewarded::Show(std::function<void(bool)> result, const std::string& placement,
                                 std::function<void()> closedWithoutReward) {
    // Main thread only: every path that answers runs from the queue or a routine.
    auto answered = std::make_shared<bool>(false);
    // This closure is copied into the showing, the close path and the failure path. The flag is
    // behind a shared pointer so that the copies see one state, and the first to answer silences
    // the rest.
    auto answer = [answered, result = std::move(result)](bool granted) {
        if (*answered)
            return;
        *answered = true;
        if (result)
            result(granted);
    };
    // Set before the base call, so a display notice finds this request. An earlier request loses
    // its reward path, but its close and failure closures still hold their own answer.
    current = std::make_shared<Showing>(Showing{answer, std::nullopt});
    std::weak_ptr<bool> alive = lifetime;
    auto closed = [alive, answered, answer, closedWithoutReward = std::move(closedWithoutReward)] {
        // The reward may come just after the close; give it a second before answering no.
        RoutineRunner::Run(AfterRealSeconds(REWARD_AFTER_CLOSE_SECONDS, [alive, answered, answer, closedWithoutReward] {
            // With a close at 10.0 s and a reward at 10.4 s, the flag is already set when this
            // runs at 11.0 s, and nothing more happens. With no reward, the request gets false
            // here.
            if (alive.expired() || *answered)
                return;
            answer(false);
            if (closedWithoutReward)
                closedWithoutReward();
        }));
    };
    // The failure path answers false at once and does not run closedWithoutReward.
    AdUnit::Show(std::move(closed), [answer] { answer(false); }, placement);
}

void AppLovinAds::Rewarded::ShowAd(const std::string& placement) {
    if (sdk::ads::AdSdk* sdk = Sdk())
        sdk->ShowRewardedAd(Id(), placement);
}

void AppLovinAds::Rewarded::SendAdError(const sdk::ads::ErrorInfo& error, const sdk::ads::AdInfo& info) {
    OnError.Raise(AdType::Rewarded, info.Placement, ErrorMessage(error));
}

// Banner.

AppLovinAds::Banner::Banner(Ids ids) : AdUnit(AdType::Banner, std::move(ids)) {}

void AppLovinAds::Banner::InitializeInternal() {
    sdk::ads::AdSdk* sdk = Sdk();
    if (!sdk)
        return;
    std::shared_ptr<Channel> ch = channel;
    AdUnit* unit = this;
    sdk::ads::AdSdkCallbacks::BannerAd& events = sdk->Callbacks().Banner;
    Subscribe(events.OnAdLoaded, [ch, unit](const std::string& id, const sdk::ads::AdInfo& info) {
        // The cast is valid because the pointer was taken from this Banner when it subscribed.
        ch->Post([unit, id, info] { static_cast<Banner*>(unit)->OnLoadedEvent(id, info); });
    });
    Subscribe(events.OnAdLoadFailed,
              [ch, unit](const std::string&, const sdk::ads::ErrorInfo&) { ch->OnLoadFailedEvent(unit); });
    Subscribe(events.OnAdRevenuePaid, [ch, unit](const std::string& id, const sdk::ads::AdInfo& info) {
        ch->OnRevenuePaidEvent(unit, id, info);
    });

    const std::string& id = Id();
    // Created after the subscriptions, so a load notice set off by the creation has a handler. The
    // position, width, colour and refresh settings are read from here on, so set them before
    // initialisation.
    sdk->CreateBanner(id, Configuration);
    // With the defaults, the SDK gets "false" for the adaptive parameter and a width of 320.0; an
    // adaptive banner skips both calls.
    if (!IsAdaptive) {
        sdk->SetBannerExtraParameter(id, "adaptive_banner", "false");
        sdk->SetBannerWidth(id, static_cast<float>(Width));
    }
    sdk->SetBannerBackgroundColor(id, {BackgroundColor.r, BackgroundColor.g, BackgroundColor.b, BackgroundColor.a});
    if (DisableAutoRefresh)
        sdk->StopBannerAutoRefresh(id);
}

void AppLovinAds::Banner::ShowAd(const std::string& placement) {
    if (sdk::ads::AdSdk* sdk = Sdk()) {
        // The placement goes first, so the banner is already under it when shown.
        sdk->SetBannerPlacement(Id(), placement);
        sdk->ShowBanner(Id());
    }
    OnShown();
}

bool AppLovinAds::Banner::TryHide(std::function<void()> success) {
    sdk::ads::AdSdk* sdk = Sdk();
    if (sdk && sdk->IsInitialized())
        sdk->HideBanner(Id());
    // Posted rather than called, so the callback does not run inside TryHide, even when there was
    // nothing to hide.
    if (success)
        channel->Post(std::move(success));
    return true;
}

void AppLovinAds::Banner::OnLoadedEvent(const std::string&, const sdk::ads::AdInfo&) {
    // Set before the event is raised, so a subscriber that asks IsReady gets true.
    isLoaded = true;
    OnLoaded.Raise();
}

} // namespace Quorval::Master
