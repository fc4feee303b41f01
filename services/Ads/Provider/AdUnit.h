#pragma once

#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "sdk/ads/AdInfo.h"
#include "sdk/ads/ErrorInfo.h"
#include "sdk/common/SdkEvent.h"
#include "services/Ads/AdRevenueData.h"
#include "services/Ads/Provider/AppLovinAds.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk::ads {
class AdSdk;
}

namespace Quorval::Master {

// One ad format over the mediation SDK: its ids, loads and shows, and the SDK callbacks of its format
// turned into actions on its own queue, which the provider drains on the main thread every frame.
//
// Threads: the SDK calls back on its own thread. Those handlers touch only the unit's Channel (the queue,
// the pending show actions under one lock, the id loads use) and post everything else to the queue, so
// whatever reaches the unit's or the engine's state runs on the main thread inside Update.
class AppLovinAds::AdUnit {
public:
    // The ids of one format, copied from the settings.
    struct Ids {
        std::string Android;
        std::string AndroidAgeRestricted;
        std::string Ios;
        std::string IosAgeRestricted;
    };

    AdUnit(AdType type, Ids ids);
    virtual ~AdUnit();
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    // One paid impression of this unit, on the main thread.
    engine::Event<const AdRevenueData&> OnRevenuePaid;
    // (type, placement, message) for display failures of interstitial and rewarded units, on the main thread.
    engine::Event<AdType, const std::string&, const std::string&> OnError;

    const std::string AndroidId;
    const std::string AndroidAgeRestrictionId;
    const std::string IOSId;
    const std::string IOSAgeRestrictionId;

    [[nodiscard]] AdType Type() const { return type; }
    [[nodiscard]] bool IsAgeRestriction() const { return isAgeRestriction; }
    // Picks the ids used by every later SDK call.
    void SetIsAgeRestriction(bool restricted);
    // The age-restricted id while the restriction is on, else the plain one.
    [[nodiscard]] const std::string& Id() const { return isAgeRestriction ? AndroidAgeRestrictionId : AndroidId; }

    // Asks the SDK for the next ad (the banner loads by itself).
    virtual void Load();
    [[nodiscard]] virtual bool IsReady() const = 0;
    // Hides the ad and answers through the queue; only the banner can. The base answers false.
    virtual bool TryHide(std::function<void()> success);

    // Subscribes to the SDK's callbacks of the format when the unit has an id; once.
    void Initialize();
    // Drops every revenue subscriber and the SDK subscriptions (nothing in the layer calls it).
    void Release();
    [[nodiscard]] bool IsInitialized() const { return initialized; }

    // Combines the actions with those of a pending show (both are answered by the next outcome), then shows.
    // `placement` is the SDK's (with the version suffix).
    void Show(std::function<void()> shown, std::function<void()> failed, const std::string& placement);

    // Main thread: runs the queued actions one at a time, lock released while each runs, until the queue is
    // empty (actions queued meanwhile run in this call).
    void Update();
    [[nodiscard]] engine::MainThreadQueue& CallbacksQueue() { return channel->queue; }

    // The record of one impression of a unit of that kind (any thread).
    [[nodiscard]] static AdRevenueData GetAdRevenueData(AdType type, const std::string& unitId,
                                                        const sdk::ads::AdInfo& info);

protected:
    // What the SDK-thread handlers may touch. They capture it (never the unit) so a late callback finds it
    // alive; actions they queue may use the unit, because only the unit's own Update runs them.
    struct Channel {
        explicit Channel(AdType type) : type(type) {}
        const AdType type;
        engine::MainThreadQueue queue;
        std::mutex mutex;
        std::function<void()> onShownCallback;
        std::function<void()> onFailedCallback;
        std::string loadId;
        // The SDK's load call of the format; empty for the banner.
        std::function<void(sdk::ads::AdSdk&, const std::string&)> load;

        // Any thread: the SDK load with the current id.
        void Load();
        void Post(std::function<void()> action) { queue.Post(std::move(action)); }
        // Takes both pending actions and clears them, atomically with respect to Show.
        std::pair<std::function<void()>, std::function<void()>> TakePending();

        // SDK thread. Closed: next load at once, then the pending shown action queued (once).
        void OnHiddenEvent();
        // SDK thread. Display failed: next load, the pending failed action queued, the error report queued.
        void OnFailedToDisplayEvent(AdUnit* unit, const sdk::ads::ErrorInfo& error, const sdk::ads::AdInfo& info);
        // SDK thread. Load failed: a reload 5 s of real time later, started on the main thread.
        void OnLoadFailedEvent(AdUnit* unit);
        // SDK thread. Revenue paid: the record built here, logged, and its raising queued.
        void OnRevenuePaidEvent(AdUnit* unit, const std::string& unitId, const sdk::ads::AdInfo& info);
        void SendRevenue(AdUnit* unit, const AdRevenueData& data);
    };

    virtual void InitializeInternal() = 0;
    virtual void ReleaseInternal() = 0;
    // The SDK show call of the format.
    virtual void ShowAd(const std::string& placement) = 0;
    // Main thread, from the queue.
    virtual void OnLoadedEvent(const std::string& unitId, const sdk::ads::AdInfo& info);
    // Main thread, from the queue: reports a display failure.
    virtual void SendAdError(const sdk::ads::ErrorInfo& error, const sdk::ads::AdInfo& info) = 0;
    // Queues the pending shown action, then clears both pending actions (the banner's show).
    void OnShown();

    // Subscribes one SDK event and remembers how to undo it.
    template <typename... Args>
    void Subscribe(sdk::SdkEvent<Args...>& event, typename sdk::SdkEvent<Args...>::Handler handler) {
        const auto token = event.Subscribe(std::move(handler));
        unsubscribers.push_back([&event, token] { event.Unsubscribe(token); });
    }
    // Subscribes set A of a full-screen format: loaded, load failed, hidden, display failed, revenue paid
    // (displayed and clicked do nothing here).
    template <typename Events>
    void SubscribeFullscreen(Events& events);

    [[nodiscard]] static sdk::ads::AdSdk* Sdk();

    std::shared_ptr<Channel> channel;

private:
    const AdType type;
    bool isAgeRestriction = false;
    bool initialized = false;
    std::vector<std::function<void()>> unsubscribers;
};

template <typename Events>
void AppLovinAds::AdUnit::SubscribeFullscreen(Events& events) {
    std::shared_ptr<Channel> ch = channel;
    AdUnit* unit = this;
    Subscribe(events.OnAdLoaded, [ch, unit](const std::string& id, const sdk::ads::AdInfo& info) {
        ch->Post([unit, id, info] { unit->OnLoadedEvent(id, info); });
    });
    Subscribe(events.OnAdLoadFailed,
              [ch, unit](const std::string&, const sdk::ads::ErrorInfo&) { ch->OnLoadFailedEvent(unit); });
    Subscribe(events.OnAdHidden, [ch](const std::string&, const sdk::ads::AdInfo&) { ch->OnHiddenEvent(); });
    Subscribe(events.OnAdDisplayFailed,
              [ch, unit](const std::string&, const sdk::ads::ErrorInfo& error, const sdk::ads::AdInfo& info) {
                  ch->OnFailedToDisplayEvent(unit, error, info);
              });
    Subscribe(events.OnAdRevenuePaid, [ch, unit](const std::string& id, const sdk::ads::AdInfo& info) {
        ch->OnRevenuePaidEvent(unit, id, info);
    });
}

} // namespace Quorval::Master
