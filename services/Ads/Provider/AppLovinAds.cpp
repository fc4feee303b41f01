/*
 * Drives the four ad units through one set of requests and events. Initialize copies the settings,
 * builds the units and starts the SDK; the SDK's answer waits in sdkEvents until Update drains it,
 * and then the units are subscribed and requests are let through. A show raises onAdStarted, gives
 * the unit closures that answer the caller, and sends the SDK a placement that may carry the app
 * version; revenue comes back with that suffix stripped. Local ads are handed to localAds without
 * involving the units.
 */
#include "services/Ads/Provider/AppLovinAds.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "sdk/ads/AdSdk.h"
#include "services/Ads/Provider/AppOpen.h"
#include "services/Ads/Provider/Banner.h"
#include "services/Ads/Provider/Interstitial.h"
#include "services/Ads/Provider/PlacementText.h"
#include "services/Ads/Provider/Rewarded.h"
#include "services/Runtime/RoutineRunner.h"

namespace Quorval::Master {
namespace {

AppLovinAds::AdUnit::Ids IdsOf(const AdsSettings::AppLovinSettings::UnitId& id) {
    // Filled by position, so the order must match the fields of Ids; they are all strings, and a
    // swap would still compile.
    return {id.Android, id.AndroidAgeRestricted, id.Ios, id.IosAgeRestricted};
}

} // namespace

AppLovinAds::AppLovinAds()
    : localAds({[this](AdType type, const std::string& placement) { onAdStarted.Raise(type, placement); },
                [this](AdType type, const std::string& placement) { onAdCompleted.Raise(type, placement); },
                [this](const std::string& placement) { onLocalAdCompleted.Raise(placement); }}) {}

AppLovinAds::~AppLovinAds() = default;

AppLovinAds::AdUnit* AppLovinAds::Unit(AdType type) const {
    for (const auto& [kind, unit] : adUnits)
        if (kind == type)
            return unit.get();
    return nullptr;
}

void AppLovinAds::Initialize(const AdsSettings& settings_) {
    settings = settings_;
    // Built before the SDK check, so HasAdUnit can answer from the ids even without an SDK.
    CreateAdUnits();
    sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Shared();
    if (!sdk) {
        engine::LogError("[Ads] No ad SDK is published (AdSdk::SetShared); advertisements stay off.");
        return;
    }
    // Handed to the main thread: the handler touches the units and starts routines.
    std::shared_ptr<engine::MainThreadQueue> events = sdkEvents;
    sdk->Callbacks().OnSdkInitialized.Subscribe(
        [events, this](const sdk::ads::SdkConfiguration&) { events->Post([this] { OnSdkInitialized(); }); });
    sdk->SetSdkKey(settings.AppLovin.SdkKey);
    // Comes last: the subscription and the key must be in place before the SDK can answer.
    sdk->InitializeSdk();
}

void AppLovinAds::CreateAdUnits() {
    const AdsSettings::AppLovinSettings& s = settings.AppLovin;
    adUnits.clear();
    auto interstitial = std::make_unique<Interstitial>(IdsOf(s.InterstitialId));
    auto rewarded = std::make_unique<Rewarded>(IdsOf(s.RewardedId));
    auto banner = std::make_unique<Banner>(IdsOf(s.BannerId));
    // The layout must be set before the unit's Initialize, which reads these fields when it
    // creates the banner.
    banner->BackgroundColor = s.BannerBackgroundColor;
    banner->DisableAutoRefresh = s.DisableBannerAutoRefresh;
    banner->IsAdaptive = s.AdaptiveBanner;
    banner->Width = s.BannerWidth;
    banner->Configuration = s.BannerPosition;
    auto appOpen = std::make_unique<AppOpen>(IdsOf(s.AppOpenId));
    interstitial->OnRevenuePaid.Add(this, &AppLovinAds::SendRevenuePaidInterstitial);
    rewarded->OnRevenuePaid.Add(this, &AppLovinAds::SendRevenuePaidRewarded);
    banner->OnRevenuePaid.Add(this, &AppLovinAds::SendRevenuePaidBanner);
    appOpen->OnRevenuePaid.Add(this, &AppLovinAds::SendRevenuePaidAppOpen);
    adUnits.emplace_back(AdType::Interstitial, std::move(interstitial));
    adUnits.emplace_back(AdType::Rewarded, std::move(rewarded));
    adUnits.emplace_back(AdType::Banner, std::move(banner));
    adUnits.emplace_back(AdType::AppOpen, std::move(appOpen));
}

void AppLovinAds::OnSdkInitialized() {
    if (isInitialized)
        return;
    if (sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Shared()) {
        // Consent flags go in before the units are initialized, since the banner is created there.
        sdk->SetHasUserConsent(settings.AppLovin.HasUserConsent);
        sdk->SetDoNotSell(settings.AppLovin.DoNotSell);
    }
    for (const auto& [kind, unit] : adUnits)
        unit->Initialize();
    // Set before the event, so a listener can load or show right away; those requests are turned
    // away until then.
    isInitialized = true;
    onInitialized.Raise();
}

bool AppLovinAds::IsAdReady(AdType type) const {
    if (!isInitialized)
        return false;
    AdUnit* unit = Unit(type);
    return unit && unit->IsReady();
}

bool AppLovinAds::HasAdUnit(AdType type) const {
    AdUnit* unit = Unit(type);
    return unit && !unit->Id().empty();
}

void AppLovinAds::LoadAd(AdType type, std::function<void()> loaded) {
    AdUnit* unit = Unit(type);
    if (!isInitialized || !unit)
        return;
    unit->Load();
    // A wait is fresh only when this type has none yet, so two LoadAd calls in a row share one
    // routine, and both completions run when it ends.
    auto [wait, fresh] = loadWaits.try_emplace(type);
    wait->second.push_back(std::move(loaded));
    if (fresh)
        RoutineRunner::Run(WaitingCompleteLoadRoutine(type, lifetime));
}

engine::Routine AppLovinAds::WaitingCompleteLoadRoutine(AdType type, std::weak_ptr<bool> alive) {
    // Readiness is tested once per full second of game time; the completions run on the frame after a
    // test found the ad ready. Locals and the wait stay outside the loop (GCC 12 coroutine frames).
    float oneSecondChecker = 0.0f;
    engine::NextFrame nextFrame;
    // With frames of 0.4 s the sum goes 0.4, 0.8, 1.2, and the ad is tested on the third. Not
    // ready resets the sum to 0; ready leaves it at 1.2, so the loop ends after one more frame.
    while (oneSecondChecker < 1.0f) {
        oneSecondChecker += engine::Time::DeltaTime();
        if (oneSecondChecker >= 1.0f && !IsAdReady(type))
            oneSecondChecker = 0.0f;
        co_await nextFrame;
        // Checked right after each resume, before a member is read, because the provider may have
        // been destroyed during the wait.
        if (alive.expired())
            co_return;
    }
    // Moved out and erased before the completions run: one that calls LoadAd again opens a fresh
    // wait instead of growing the list being walked.
    std::vector<std::function<void()>> completions = std::move(loadWaits[type]);
    loadWaits.erase(type);
    for (std::function<void()>& completion : completions)
        if (completion)
            completion();
}

std::string AppLovinAds::GetPlacementForAd(const std::string& placement) const {
    if (placement.empty() || !settings.AppLovin.AddVersionToPlacement)
        return placement;
    return PlacementText::AppendVersion(placement, engine::Application::Version());
}

std::string AppLovinAds::GetPlacementForCallback(const std::string& placement) const {
    if (placement.empty() || !settings.AppLovin.AddVersionToPlacement)
        return placement;
    return PlacementText::StripVersions(placement);
}

// The true answer comes at the close, because the hidden event is what answers the unit's shown
// slot. A request that is not ready or fails to display gets false and raises no onAdCompleted.
void AppLovinAds::ShowInterstitial(std::function<void(bool)> result, const std::string& placement) {
    if (!isInitialized || !IsAdReady(AdType::Interstitial)) {
        if (result)
            result(false);
        return;
    }
    onAdStarted.Raise(AdType::Interstitial, placement);
    Unit(AdType::Interstitial)
        ->Show(
            [this, result, placement] {
                if (result)
                    result(true);
                onAdCompleted.Raise(AdType::Interstitial, placement);
            },
            [result] {
                if (result)
                    result(false);
            },
            GetPlacementForAd(placement));
}

void AppLovinAds::ShowRewarded(std::function<void(bool)> result, const std::string& placement) {
    if (!isInitialized || !IsAdReady(AdType::Rewarded)) {
        if (result)
            result(false);
        return;
    }
    onAdStarted.Raise(AdType::Rewarded, placement);
    // The cast holds because CreateAdUnits stores a Rewarded under this type; its Show takes a
    // granted flag and a closed-without-reward action, which the base's does not.
    static_cast<Rewarded*>(Unit(AdType::Rewarded))
        ->Show(
            [this, result, placement](bool granted) {
                if (result)
                    result(granted);
                if (granted)
                    onAdCompleted.Raise(AdType::Rewarded, placement);
            },
            GetPlacementForAd(placement), [this, placement] { onRewardedClosed.Raise(placement); });
}

void AppLovinAds::ShowAppOpen(std::function<void()> completed, const std::string& placement) {
    if (!isInitialized || !IsAdReady(AdType::AppOpen)) {
        // The caller is completed even when no ad is ready, but the started and completed events
        // are not raised.
        if (completed)
            completed();
        return;
    }
    // A failed display may be followed by a close: the request completes once.
    auto done = std::make_shared<bool>(false);
    // Both slots receive a copy of this closure, so the flag has to be shared through a pointer. A
    // failed display raises onAdCompleted too.
    auto complete = [this, done, completed, placement] {
        if (*done)
            return;
        *done = true;
        onAdCompleted.Raise(AdType::AppOpen, placement);
        if (completed)
            completed();
    };
    onAdStarted.Raise(AdType::AppOpen, placement);
    Unit(AdType::AppOpen)->Show(complete, complete, GetPlacementForAd(placement));
}

void AppLovinAds::ShowBanner(const std::string& placement) {
    if (!isInitialized || !IsAdReady(AdType::Banner))
        return;
    // There is no failed action because the banner unit subscribes to no display failure.
    Unit(AdType::Banner)->Show([this] { onBannerState.Raise(true); }, nullptr, GetPlacementForAd(placement));
}

void AppLovinAds::HideBanner() {
    if (AdUnit* banner = Unit(AdType::Banner))
        banner->TryHide([this] { onBannerState.Raise(false); });
}

void AppLovinAds::ShowLocalAd(std::function<void()> completed, const std::string& placement) {
    localAds.Show(std::move(completed), placement);
}

// Call it after Initialize: the choice is passed to the existing units and not kept here, and
// units built later start unrestricted.
void AppLovinAds::SetAgeRestriction(bool restricted) {
    for (const auto& [kind, unit] : adUnits)
        unit->SetIsAgeRestriction(restricted);
}

// SDK start-up is handled first, so units subscribed by it are drained in the same call. An action
// run from a unit's queue must not call Initialize, which clears adUnits while this loop walks it.
void AppLovinAds::Update() {
    sdkEvents->Drain();
    for (const auto& [kind, unit] : adUnits)
        unit->Update();
}

void AppLovinAds::ForwardRevenue(AdType type, const AdRevenueData& data) {
    AdRevenueData forwarded = data;
    forwarded.Placement = GetPlacementForCallback(data.Placement);
    onAdRevenue.Raise(type, forwarded);
}

// These forwarders bind the ad type, since OnRevenuePaid hands over just the record.
void AppLovinAds::SendRevenuePaidInterstitial(const AdRevenueData& data) { ForwardRevenue(AdType::Interstitial, data); }
void AppLovinAds::SendRevenuePaidRewarded(const AdRevenueData& data) { ForwardRevenue(AdType::Rewarded, data); }
void AppLovinAds::SendRevenuePaidBanner(const AdRevenueData& data) { ForwardRevenue(AdType::Banner, data); }
void AppLovinAds::SendRevenuePaidAppOpen(const AdRevenueData& data) { ForwardRevenue(AdType::AppOpen, data); }

} // namespace Quorval::Master
