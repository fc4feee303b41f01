/*
 * Simulates the ad SDK's start-up and its full-screen ads. A unit goes from loading to ready
 * through Load and FinishLoad; Show takes the ready ad and ShowOnSdkThread either displays it or
 * reports an error, and Close ends it. The mutex guards the units and the single shown ad, and it
 * is released before handlers, the pause listener or the presenter are called. Random outcomes
 * come from seeded streams drawn on the SDK thread, and a serial number ties handles and delayed
 * tasks to one showing.
 */
#include "sdk/ads/AdSdkCore.h"

#include "engine/core/Log.h"
#include "sdk/ads/HeadlessFullscreenAdPresenter.h"

#include <fmt/format.h>

namespace sdk::ads {
namespace {

// The three strings end up in an ad's NetworkName, NetworkPlacement and RevenuePrecision.
struct Network {
    const char* name;
    const char* slug;
    const char* precision;
};
constexpr std::array<Network, 3> Networks{{
    {"Stand-in Exchange", "exchange", "exact"},
    {"Stand-in Bidding", "bidding", "estimated"},
    {"Stand-in Video", "video", "publisher_defined"},
}};

// One generator for each of the five formats, so that loads of one format do not shift the
// outcomes of another. The braced list is evaluated left to right, which fixes which seed each
// stream gets.
std::array<SplitMix64, 5> MakeStreams(std::uint64_t seed) {
    SplitMix64 seeder(seed);
    return {SplitMix64(seeder.NextU64()), SplitMix64(seeder.NextU64()), SplitMix64(seeder.NextU64()),
            SplitMix64(seeder.NextU64()), SplitMix64(seeder.NextU64())};
}

// The info for a show that has no ad behind it: network, creative and precision stay empty and
// revenue zero. DrawAd starts from it and fills in the rest.
AdInfo BareInfo(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = std::string(ToString(format));
    info.Placement = placement;
    return info;
}

} // namespace

// The seed is read from the config member because configIn has been moved from by then, so config
// must stay declared ahead of _streams.
AdSdkCore::AdSdkCore(AdsConfig configIn, std::shared_ptr<SdkClock> clock)
    : config(std::move(configIn)), _streams(MakeStreams(config.Seed)), scheduler("AdSdk", std::move(clock)) {}

void AdSdkCore::Initialize() {
    {
        std::lock_guard lock(mutex);
        if (_initializing)
            return;
        // Set at the call and not reset, which makes a second call during the delay do nothing;
        // initialized turns true only when the delay has passed.
        _initializing = true;
        if (sdkKey.empty())
            engine::LogWarning("[AdSdk] InitializeSdk: no SDK key was set");
    }
    scheduler.PostAfter(config.Scaled(config.InitDelayMs), [this] {
        // Stored before the event is raised, so a handler can load ads or create banners straight
        // away.
        initialized.store(true);
        engine::Log("[AdSdk] initialised");
        callbacks.OnSdkInitialized.Raise(SdkConfiguration{config.CountryCode, true});
    });
}

// Rewarded is returned as its Fullscreen base, so the reward event has to be reached through
// callbacks.Rewarded. Formats without a case fall back to the interstitial events.
AdSdkCallbacks::Fullscreen& AdSdkCore::FullscreenCallbacks(AdFormat format) {
    switch (format) {
    case AdFormat::Rewarded:
        return callbacks.Rewarded;
    case AdFormat::AppOpen:
        return callbacks.AppOpen;
    default:
        return callbacks.Interstitial;
    }
}

// Callers hold the mutex, as the draw advances the stream. The + 1 makes the full jitter
// reachable: a latency of 100 with a jitter of 50 gives 100 to 150 before scaling.
std::int64_t AdSdkCore::DrawLoadLatency(AdFormat format) {
    auto jitter = static_cast<std::uint64_t>(config.LoadLatencyJitterMs);
    return config.Scaled(config.LoadLatencyMs + static_cast<std::int64_t>(Stream(format).Below(jitter + 1)));
}

AdInfo AdSdkCore::DrawAd(AdFormat format, const std::string& adUnitId) {
    SplitMix64& random = Stream(format);
    const Network& network = Networks[random.Below(Networks.size())];
    double mean = format == AdFormat::Rewarded   ? config.RewardedRevenue
                  : format == AdFormat::AppOpen  ? config.AppOpenRevenue
                  : format == AdFormat::Banner   ? config.BannerRevenue
                                                 : config.InterstitialRevenue;
    AdInfo info = BareInfo(format, adUnitId, {});
    info.NetworkName = network.name;
    info.NetworkPlacement = fmt::format("{}-{}", network.slug, adUnitId);
    info.CreativeIdentifier = fmt::format("cr-{:016x}", random.NextU64());
    info.Revenue = mean * (0.5 + random.NextDouble());
    info.RevenuePrecision = network.precision;
    return info;
}

void AdSdkCore::Load(AdFormat format, const std::string& adUnitId) {
    if (adUnitId.empty()) {
        engine::LogWarning(fmt::format("[AdSdk] load of {} without an ad unit id ignored", ToString(format)));
        return;
    }
    if (!initialized.load()) {
        // Even this immediate failure is posted, so the handler runs on the SDK thread and not
        // inside the caller's Load.
        scheduler.Post([this, format, adUnitId] {
            FullscreenCallbacks(format).OnAdLoadFailed.Raise(
                adUnitId, ErrorInfo{ErrorCode::NotInitialized, "The SDK is not initialised", {}});
        });
        return;
    }
    {
        std::lock_guard lock(mutex);
        FullscreenUnit& unit = _units[{format, adUnitId}];
        // Ignored without a callback; the load already pending will report for both calls.
        if (unit.loading || unit.ready)
            return;
        unit.loading = true;
    }
    // Latency is drawn on the SDK thread so each format's stream is consumed in one order only; it counts
    // from the call, not from when the thread got to the draw.
    std::int64_t start = scheduler.NowMs();
    scheduler.Post([this, format, adUnitId, start] {
        std::int64_t latency = 0;
        {
            std::lock_guard lock(mutex);
            latency = DrawLoadLatency(format);
        }
        scheduler.PostAt(start + latency, [this, format, adUnitId] { FinishLoad(format, adUnitId); });
    });
}

void AdSdkCore::FinishLoad(AdFormat format, const std::string& adUnitId) {
    std::optional<AdInfo> filled;
    {
        std::lock_guard lock(mutex);
        FullscreenUnit& unit = _units[{format, adUnitId}];
        // Cleared before the events are raised, so a handler can call Load again at once. On no
        // fill the unit is simply neither loading nor ready.
        unit.loading = false;
        if (Stream(format).Chance(config.FillRate)) {
            unit.ready = DrawAd(format, adUnitId);
            filled = unit.ready;
        }
    }
    AdSdkCallbacks::Fullscreen& events = FullscreenCallbacks(format);
    if (filled)
        events.OnAdLoaded.Raise(adUnitId, *filled);
    else
        events.OnAdLoadFailed.Raise(adUnitId, ErrorInfo{ErrorCode::NoFill, "No fill", "No ad to show"});
}

bool AdSdkCore::IsReady(AdFormat format, const std::string& adUnitId) const {
    if (!initialized.load())
        return false;
    std::lock_guard lock(mutex);
    auto it = _units.find({format, adUnitId});
    return it != _units.end() && it->second.ready.has_value();
}

// With no ready ad the task is still posted with an empty ad, so the failure reaches the game as a
// callback.
void AdSdkCore::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    std::optional<AdInfo> ad;
    {
        // Taken at once: right after a show call the unit is no longer ready, as on the phone.
        std::lock_guard lock(mutex);
        auto it = _units.find({format, adUnitId});
        if (it != _units.end())
            ad = std::exchange(it->second.ready, std::nullopt);
    }
    scheduler.Post([this, format, adUnitId, placement, ad] { ShowOnSdkThread(format, adUnitId, placement, ad); });
}

// The checks run in order and the first that matches gives the error. The display-failure chance
// is drawn last, so shows refused earlier do not advance the stream.
void AdSdkCore::ShowOnSdkThread(AdFormat format, const std::string& adUnitId, const std::string& placement,
                                std::optional<AdInfo> ad) {
    AdInfo info = ad ? *ad : BareInfo(format, adUnitId, {});
    info.Placement = placement;
    std::optional<ErrorInfo> error;
    FullscreenAdView view;
    std::uint64_t serial = 0;
    std::shared_ptr<IFullscreenAdPresenter> shownBy;
    std::shared_ptr<IApplicationPauseListener> listener;
    {
        std::lock_guard lock(mutex);
        if (!initialized.load()) {
            error = ErrorInfo{ErrorCode::NotInitialized, "The SDK is not initialised", {}};
        } else if (!ad) {
            error = ErrorInfo{ErrorCode::FullscreenAdNotReady, "No ad is ready for this ad unit", {}};
        } else if (_shown) {
            error = ErrorInfo{ErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is showing", {}};
            FullscreenUnit& unit = _units[{format, adUnitId}];
            // A newer ad may have loaded since Show took this one; it is kept and the older one
            // dropped.
            if (!unit.ready)
                unit.ready = ad; // not spent: it can be shown once the other closes
        } else if (Stream(format).Chance(config.DisplayFailRate)) {
            error = ErrorInfo{ErrorCode::DisplayFailed, "The ad failed to display",
                              "The network could not render the creative"};
        } else {
            std::int64_t duration =
                config.Scaled(format == AdFormat::Rewarded ? config.RewardedAdDurationMs : config.AdDurationMs);
            // A new serial for each showing makes a late close or click meant for an earlier ad
            // miss this one.
            serial = ++_lastSerial;
            _shown = ShownFullscreen{serial, format, info, scheduler.NowMs(), duration};
            view = FullscreenAdView{format, adUnitId, placement, info.NetworkName, duration};
            // Copied under the lock for use after it is released, so a setter replacing them
            // meanwhile cannot destroy them during the calls below.
            shownBy = presenter;
            listener = pauseListener;
        }
    }
    AdSdkCallbacks::Fullscreen& events = FullscreenCallbacks(format);
    if (error) {
        events.OnAdDisplayFailed.Raise(adUnitId, *error, info);
        return;
    }
    // Displayed comes first, then the pause, then revenue. The presenter comes last, so that
    // closing the ad from within its Show cannot put hidden ahead of displayed.
    events.OnAdDisplayed.Raise(adUnitId, info);
    if (listener)
        listener->OnApplicationPause(true);
    events.OnAdRevenuePaid.Raise(adUnitId, info);
    if (!shownBy)
        shownBy = std::make_shared<HeadlessFullscreenAdPresenter>();
    // The handle holds the core weakly, so a presenter that keeps it does not keep the core alive.
    shownBy->Show(view, FullscreenAdHandle(weak_from_this(), serial));
}

// Only the first close of a serial gets past the check, because _shown is reset under the same
// lock; hidden is therefore raised once per showing.
void AdSdkCore::Close(std::uint64_t serial) {
    ShownFullscreen closed;
    std::shared_ptr<IApplicationPauseListener> listener;
    {
        std::lock_guard lock(mutex);
        if (!_shown || _shown->serial != serial)
            return;
        closed = *_shown;
        _shown.reset();
        listener = pauseListener;
    }
    // The copy keeps the id valid after _shown was reset. For the watched test below, an ad
    // started at 10000 with a duration of 5000 earns its reward when closed at 15000, but not at
    // 14000.
    const std::string& adUnitId = closed.info.AdUnitIdentifier;
    // A rewarded ad closed before its countdown ran out was skipped: no reward, as on a phone.
    const bool watched = scheduler.NowMs() >= closed.startMs + closed.durationMs;
    if (closed.format == AdFormat::Rewarded && watched && !config.RewardSkipped)
        callbacks.Rewarded.OnAdReceivedReward.Raise(adUnitId, Reward{}, closed.info);
    // The game resumes before the hidden callback, as when the ad's activity closes on a phone.
    if (listener)
        listener->OnApplicationPause(false);
    FullscreenCallbacks(closed.format).OnAdHidden.Raise(adUnitId, closed.info);
}

void AdSdkCore::PostClose(std::uint64_t serial, std::int64_t delayMs) {
    scheduler.PostAfter(delayMs, [this, serial] { Close(serial); });
}

// The serial is checked when the task runs, so a click that arrives after the ad has closed is
// dropped.
void AdSdkCore::PostClick(std::uint64_t serial) {
    scheduler.Post([this, serial] {
        std::optional<ShownFullscreen> shown;
        {
            std::lock_guard lock(mutex);
            if (_shown && _shown->serial == serial)
                shown = _shown;
        }
        if (shown)
            FullscreenCallbacks(shown->format).OnAdClicked.Raise(shown->info.AdUnitIdentifier, shown->info);
    });
}

// Started at 10000 with a duration of 5000, it gives 3000 at 12000 and 0 at 16000. Zero also means
// that another ad or none is showing; IsOpen tells these apart.
std::int64_t AdSdkCore::RemainingMs(std::uint64_t serial) const {
    std::lock_guard lock(mutex);
    if (!_shown || _shown->serial != serial)
        return 0;
    std::int64_t left = _shown->startMs + _shown->durationMs - scheduler.NowMs();
    return left > 0 ? left : 0;
}

bool AdSdkCore::IsOpen(std::uint64_t serial) const {
    std::lock_guard lock(mutex);
    return _shown && _shown->serial == serial;
}

// Rebuilt from _shown, so it is empty from the moment Close resets it, before the hidden event is
// raised.
std::optional<FullscreenAdView> AdSdkCore::ShownAd() const {
    std::lock_guard lock(mutex);
    if (!_shown)
        return std::nullopt;
    return FullscreenAdView{_shown->format, _shown->info.AdUnitIdentifier, _shown->info.Placement,
                            _shown->info.NetworkName, _shown->durationMs};
}

} // namespace sdk::ads
