/*
 * Runs each banner through a loop of timed tasks on the SDK thread: creation starts a load, its
 * completion raises the events and queues a refresh, and the refresh starts the next load. Tasks
 * are not cancelled; they carry the banner's generation and stop when it no longer matches. State
 * changes happen under the core's mutex and events are raised after it is released. Revenue is
 * raised once per creative, by whichever comes second, the fill or the show.
 */
#include "sdk/ads/AdSdkCore.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace sdk::ads {

// Called with the core's mutex held, so it must not take it.
void LogNoBanner(const char* call) {
    engine::LogWarning(fmt::format("[AdSdk] {}: no banner was created for this ad unit; ignored", call));
}

void AdSdkCore::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (adUnitId.empty()) {
        engine::LogWarning("[AdSdk] CreateBanner without an ad unit id ignored");
        return;
    }
    if (!initialized.load()) {
        engine::LogWarning("[AdSdk] CreateBanner before the SDK is initialised; ignored");
        return;
    }
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex);
        if (_banners.contains(adUnitId)) {
            engine::LogWarning("[AdSdk] CreateBanner: this ad unit already has a banner; ignored");
            return;
        }
        Banner& banner = _banners[adUnitId];
        banner.state.Position = position;
        // Tells a recreated banner from its predecessor. Create, destroy and create again gives
        // generations 1 and 2; a load still queued with 1 then finds 2 and stops.
        banner.generation = generation = ++_lastBannerGeneration;
    }
    StartBannerLoad(adUnitId, generation);
}

void AdSdkCore::StartBannerLoad(const std::string& adUnitId, std::uint64_t generation) {
    // Taken before posting, so time spent in the queue counts towards the latency: requested at
    // 1000 with latency 500, the load ends at 1500 even if the task first runs at 1020.
    std::int64_t start = scheduler.NowMs();
    scheduler.Post([this, adUnitId, generation, start] {
        std::int64_t latency = 0;
        {
            std::lock_guard lock(mutex);
            latency = DrawLoadLatency(AdFormat::Banner);
        }
        scheduler.PostAt(start + latency, [this, adUnitId, generation] { FinishBannerLoad(adUnitId, generation); });
    });
}

void AdSdkCore::FinishBannerLoad(const std::string& adUnitId, std::uint64_t generation) {
    std::optional<AdInfo> filled;
    bool paid = false;
    bool refresh = false;
    {
        std::lock_guard lock(mutex);
        auto it = _banners.find(adUnitId);
        if (it == _banners.end() || it->second.generation != generation)
            return; // destroyed meanwhile
        Banner& banner = it->second;
        ++banner.state.Loads;
        if (Stream(AdFormat::Banner).Chance(config.FillRate)) {
            banner.ad = DrawAd(AdFormat::Banner, adUnitId);
            banner.ad->Placement = banner.state.Placement;
            banner.state.Loaded = true;
            // A visible banner pays for the new creative at once; a hidden one leaves this false
            // so that ShowBanner pays later.
            banner.impressionPaid = banner.state.Shown;
            paid = banner.state.Shown;
            filled = banner.ad;
        }
        // A failed refresh keeps the creative on screen; the banner stays loaded.
        refresh = banner.state.AutoRefresh;
    }
    // Raised from a copy and without the lock, since a handler may call back into the SDK, which
    // locks the same mutex, or destroy this banner.
    if (filled)
        callbacks.Banner.OnAdLoaded.Raise(adUnitId, *filled);
    else
        callbacks.Banner.OnAdLoadFailed.Raise(adUnitId, ErrorInfo{ErrorCode::NoFill, "No fill", "No ad to show"});
    if (paid)
        callbacks.Banner.OnAdRevenuePaid.Raise(adUnitId, *filled);
    // Queued after a no-fill too, so an empty banner tries again. The interval counts from here,
    // so each cycle also includes the load latency.
    if (refresh)
        scheduler.PostAfter(config.ScaledInterval(config.BannerRefreshMs),
                            [this, adUnitId, generation] { RefreshBanner(adUnitId, generation); });
}

void AdSdkCore::RefreshBanner(const std::string& adUnitId, std::uint64_t generation) {
    {
        std::lock_guard lock(mutex);
        auto it = _banners.find(adUnitId);
        if (it == _banners.end() || it->second.generation != generation || !it->second.state.AutoRefresh)
            return;
    }
    StartBannerLoad(adUnitId, generation);
}

void AdSdkCore::ShowBanner(const std::string& adUnitId) {
    std::optional<AdInfo> impression;
    {
        std::lock_guard lock(mutex);
        auto it = _banners.find(adUnitId);
        if (it == _banners.end()) {
            LogNoBanner("ShowBanner");
            return;
        }
        Banner& banner = it->second;
        banner.state.Shown = true;
        // With no creative yet, only the flag is set and FinishBannerLoad pays when one fills.
        if (banner.ad && !banner.impressionPaid) {
            banner.impressionPaid = true;
            banner.ad->Placement = banner.state.Placement;
            impression = banner.ad;
        }
    }
    // Posted so that the event comes from the SDK thread, with its own copy of the ad in case the
    // banner is gone by then.
    if (impression)
        scheduler.Post([this, adUnitId, info = *impression] { callbacks.Banner.OnAdRevenuePaid.Raise(adUnitId, info); });
}

void AdSdkCore::DestroyBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex);
    if (_banners.erase(adUnitId) == 0)
        LogNoBanner("DestroyBanner");
}

void AdSdkCore::ClickBanner(const std::string& adUnitId) {
    // Visibility is checked when the task runs, so a tap on a banner hidden or destroyed in
    // between is dropped without a log line.
    scheduler.Post([this, adUnitId] {
        std::optional<AdInfo> info;
        {
            std::lock_guard lock(mutex);
            auto it = _banners.find(adUnitId);
            if (it != _banners.end() && it->second.state.Shown && it->second.ad)
                info = it->second.ad;
        }
        if (!info)
            return;
        callbacks.Banner.OnAdClicked.Raise(adUnitId, *info);
        callbacks.Banner.OnAdExpanded.Raise(adUnitId, *info);
        // Does not look the banner up again: collapsed still follows expanded if the banner is
        // destroyed meanwhile.
        scheduler.PostAfter(config.Scaled(1000),
                            [this, adUnitId, info = *info] { callbacks.Banner.OnAdCollapsed.Raise(adUnitId, info); });
    });
}

std::optional<BannerState> AdSdkCore::GetBannerState(const std::string& adUnitId) const {
    std::lock_guard lock(mutex);
    auto it = _banners.find(adUnitId);
    if (it == _banners.end())
        return std::nullopt;
    return it->second.state;
}

std::optional<BannerView> AdSdkCore::ShownBanner() const {
    std::lock_guard lock(mutex);
    for (const auto& [unit, banner] : _banners)
        if (banner.state.Shown && banner.state.Loaded)
            return BannerView{banner.state.Position, banner.state.Width, banner.state.BackgroundColor};
    return std::nullopt;
}

} // namespace sdk::ads
