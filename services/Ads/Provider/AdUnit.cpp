/*
 * Carries what the ad formats share: loading, showing, answering the caller and reporting revenue.
 * A show parks its two actions in the channel and calls the format's ShowAd; a later outcome takes
 * both, queues the one that fits and drops the other, and Update runs it on the main thread. A
 * close or a failed display also asks for the next ad, while a failed load waits and tries again.
 * The channel's mutex guards the two actions and the load id, which both threads use.
 */
#include "services/Ads/Provider/AdUnit.h"

#include "engine/core/Routine.h"
#include "sdk/ads/AdSdk.h"
#include "services/Ads/Ads.h"
#include "services/Runtime/RoutineRunner.h"

namespace Quorval::Master {
namespace {

constexpr float RETRY_TIME = 5.0f;

// Parameters are taken by value so that they live in the coroutine frame across the suspension; a
// reference could dangle before the action runs.
engine::Routine DelayActionRoutine(float seconds, std::function<void()> action) {
    engine::WaitForSecondsRealtime wait(seconds);
    co_await wait;
    action();
}

// With one side empty the other comes back unwrapped, and two empty sides give an empty function,
// so callers can still test the result before posting it.
std::function<void()> Combine(std::function<void()> first, std::function<void()> second) {
    if (!first)
        return second;
    if (!second)
        return first;
    return [first = std::move(first), second = std::move(second)] {
        first();
        second();
    };
}

} // namespace

AppLovinAds::AdUnit::AdUnit(AdType type_, Ids ids)
    : AndroidId(std::move(ids.Android)),
      AndroidAgeRestrictionId(std::move(ids.AndroidAgeRestricted)),
      IOSId(std::move(ids.Ios)),
      IOSAgeRestrictionId(std::move(ids.IosAgeRestricted)),
      channel(std::make_shared<Channel>(type_)),
      type(type_) {
    channel->loadId = Id();
}

AppLovinAds::AdUnit::~AdUnit() = default;

sdk::ads::AdSdk* AppLovinAds::AdUnit::Sdk() { return sdk::ads::AdSdk::Shared(); }

void AppLovinAds::AdUnit::SetIsAgeRestriction(bool restricted) {
    isAgeRestriction = restricted;
    // The SDK thread reads loadId in Channel::Load, so the copy changes under the lock.
    std::lock_guard lock(channel->mutex);
    channel->loadId = Id();
}

void AppLovinAds::AdUnit::Load() { channel->Load(); }

bool AppLovinAds::AdUnit::TryHide(std::function<void()>) { return false; }

void AppLovinAds::AdUnit::Initialize() {
    if (initialized || Id().empty())
        return;
    initialized = true;
    InitializeInternal();
}

void AppLovinAds::AdUnit::Release() {
    if (Id().empty())
        return;
    OnRevenuePaid.Clear();
    ReleaseInternal();
    for (const std::function<void()>& undo : unsubscribers)
        undo();
    unsubscribers.clear();
    initialized = false;
}

void AppLovinAds::AdUnit::Show(std::function<void()> shown, std::function<void()> failed,
                               const std::string& placement) {
    {
        std::lock_guard lock(channel->mutex);
        channel->onShownCallback = Combine(std::move(channel->onShownCallback), std::move(shown));
        channel->onFailedCallback = Combine(std::move(channel->onFailedCallback), std::move(failed));
    }
    // Called with the lock released: the banner's ShowAd goes straight to OnShown, whose
    // TakePending locks the same non-recursive mutex and would deadlock.
    ShowAd(placement);
}

void AppLovinAds::AdUnit::Update() { channel->queue.Drain(); }

void AppLovinAds::AdUnit::OnLoadedEvent(const std::string&, const sdk::ads::AdInfo&) {}

void AppLovinAds::AdUnit::OnShown() {
    std::function<void()> shown = channel->TakePending().first;
    if (shown)
        channel->Post(std::move(shown));
}

AdRevenueData AppLovinAds::AdUnit::GetAdRevenueData(AdType type, const std::string& unitId,
                                                    const sdk::ads::AdInfo& info) {
    AdRevenueData data(info.Revenue, "USD");
    data.AdType = type;
    data.AdNetwork = info.NetworkName;
    data.AdUnitId = unitId;
    data.Placement = info.Placement;
    data.RevenuePrecision = info.RevenuePrecision;
    data.NetworkName = info.NetworkName;
    data.NetworkPlacement = info.NetworkPlacement;
    data.AdUnitIdentifier = info.AdUnitIdentifier;
    return data;
}

void AppLovinAds::AdUnit::Channel::Load() {
    if (!load)
        return;
    sdk::ads::AdSdk* sdk = Sdk();
    if (!sdk)
        return;
    std::string id;
    {
        // The lock covers just the copy, so a callback that arrives during the SDK call can still
        // take it.
        std::lock_guard lock(mutex);
        id = loadId;
    }
    load(*sdk, id);
}

std::pair<std::function<void()>, std::function<void()>> AppLovinAds::AdUnit::Channel::TakePending() {
    std::lock_guard lock(mutex);
    std::pair<std::function<void()>, std::function<void()>> taken{std::move(onShownCallback),
                                                                  std::move(onFailedCallback)};
    // A moved-from std::function is left in an unspecified state, so both are reset explicitly; a
    // leftover action could otherwise be answered twice.
    onShownCallback = nullptr;
    onFailedCallback = nullptr;
    return taken;
}

void AppLovinAds::AdUnit::Channel::OnHiddenEvent() {
    Load();
    // Empty when a failed display has already taken the pair, so a close that follows it queues no
    // second answer.
    std::function<void()> shown = TakePending().first;
    if (shown)
        Post(std::move(shown));
}

void AppLovinAds::AdUnit::Channel::OnFailedToDisplayEvent(AdUnit* unit, const sdk::ads::ErrorInfo& error,
                                                          const sdk::ads::AdInfo& info) {
    Load();
    std::function<void()> failed = TakePending().second;
    if (failed)
        Post(std::move(failed));
    Post([unit, error, info] { unit->SendAdError(error, info); });
}

void AppLovinAds::AdUnit::Channel::OnLoadFailedEvent(AdUnit* unit) {
    // Every failure schedules its own retry; no limit and no growth, as the SDK's own refresh expects.
    // The retry holds the channel, not the unit, so a unit gone meanwhile is never touched.
    Post([unit] {
        // The retry reads loadId when it fires, so an age restriction switched during the 5 s wait
        // is honoured.
        std::shared_ptr<Channel> ch = unit->channel;
        RoutineRunner::Run(DelayActionRoutine(RETRY_TIME, [ch] { ch->Load(); }));
    });
}

void AppLovinAds::AdUnit::Channel::OnRevenuePaidEvent(AdUnit* unit, const std::string& unitId,
                                                      const sdk::ads::AdInfo& info) {
    SendRevenue(unit, GetAdRevenueData(type, unitId, info));
}

void AppLovinAds::AdUnit::Channel::SendRevenue(AdUnit* unit, const AdRevenueData& data) {
    Ads::Log("Enqueue " + data.ToString());
    Post([unit, data] { unit->OnRevenuePaid.Raise(data); });
}

} // namespace Quorval::Master
