#pragma once

// Private to the ad SDK stand-in: the state shared by AdSdk, its SDK thread and the presenter handles.

#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdInfo.h"
#include "sdk/ads/AdSdkCallbacks.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/BannerState.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/ErrorInfo.h"
#include "sdk/ads/FullscreenAdView.h"
#include "sdk/ads/IApplicationPauseListener.h"
#include "sdk/ads/IFullscreenAdPresenter.h"
#include "sdk/common/Scheduler.h"
#include "sdk/common/SplitMix64.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace sdk::ads {

void LogNoBanner(const char* call);

class AdSdkCore : public std::enable_shared_from_this<AdSdkCore> {
public:
    AdSdkCore(AdsConfig config, std::shared_ptr<SdkClock> clock);

    // Any thread.
    void Initialize();
    void Load(AdFormat format, const std::string& adUnitId);
    [[nodiscard]] bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);

    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    // Runs `change` on the banner's state under the lock; logs `call` and does nothing for an unknown banner.
    template <typename Change>
    bool WithBanner(const char* call, const std::string& adUnitId, Change change);
    void ShowBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);
    void ClickBanner(const std::string& adUnitId);
    [[nodiscard]] std::optional<BannerState> GetBannerState(const std::string& adUnitId) const;
    [[nodiscard]] std::optional<BannerView> ShownBanner() const;

    // Presenter handles; any thread. Each acts only on the ad with that serial while it is shown.
    void PostClose(std::uint64_t serial, std::int64_t delayMs);
    void PostClick(std::uint64_t serial);
    [[nodiscard]] std::int64_t RemainingMs(std::uint64_t serial) const;
    [[nodiscard]] bool IsOpen(std::uint64_t serial) const;
    [[nodiscard]] std::optional<FullscreenAdView> ShownAd() const;

    const AdsConfig config;
    AdSdkCallbacks callbacks;
    std::atomic<bool> initialized{false};

    mutable std::mutex mutex; // guards everything below and the private state
    std::string sdkKey;
    bool hasUserConsent = false;
    bool doNotSell = false;
    std::shared_ptr<IFullscreenAdPresenter> presenter;
    std::shared_ptr<IApplicationPauseListener> pauseListener;

private:
    struct FullscreenUnit {
        bool loading = false;
        std::optional<AdInfo> ready;
    };
    struct Banner {
        BannerState state;
        std::optional<AdInfo> ad;
        bool impressionPaid = false;
        std::uint64_t generation = 0;
    };
    struct ShownFullscreen {
        std::uint64_t serial = 0;
        AdFormat format = AdFormat::Interstitial;
        AdInfo info;
        std::int64_t startMs = 0;
        std::int64_t durationMs = 0;
    };

    // SDK thread.
    void FinishLoad(AdFormat format, const std::string& adUnitId);
    void ShowOnSdkThread(AdFormat format, const std::string& adUnitId, const std::string& placement,
                         std::optional<AdInfo> ad);
    void Close(std::uint64_t serial);
    void StartBannerLoad(const std::string& adUnitId, std::uint64_t generation);
    void FinishBannerLoad(const std::string& adUnitId, std::uint64_t generation);
    void RefreshBanner(const std::string& adUnitId, std::uint64_t generation);

    // Under the lock.
    [[nodiscard]] SplitMix64& Stream(AdFormat format) { return _streams[static_cast<std::size_t>(format)]; }
    [[nodiscard]] std::int64_t DrawLoadLatency(AdFormat format);
    [[nodiscard]] AdInfo DrawAd(AdFormat format, const std::string& adUnitId);
    [[nodiscard]] AdSdkCallbacks::Fullscreen& FullscreenCallbacks(AdFormat format);

    bool _initializing = false;
    // One generator per format, so the n-th interstitial load fills the same way whatever the banner does.
    std::array<SplitMix64, 5> _streams;
    std::map<std::pair<AdFormat, std::string>, FullscreenUnit> _units;
    std::map<std::string, Banner> _banners;
    std::uint64_t _lastBannerGeneration = 0;
    std::optional<ShownFullscreen> _shown;
    std::uint64_t _lastSerial = 0;

public:
    // Last member: destroyed (joined) first, while everything its tasks touch is still alive.
    Scheduler scheduler;
};

template <typename Change>
bool AdSdkCore::WithBanner(const char* call, const std::string& adUnitId, Change change) {
    std::lock_guard lock(mutex);
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) {
        LogNoBanner(call);
        return false;
    }
    change(it->second.state);
    return true;
}

} // namespace sdk::ads
