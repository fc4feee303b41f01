#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "sdk/ads/BannerPosition.h"
#include "services/Ads/Provider/AdUnit.h"

namespace Quorval::Master {

// The banner unit: created once the SDK is up (with an id), loads by itself, ready for good once loaded.
class AppLovinAds::Banner final : public AppLovinAds::AdUnit {
public:
    explicit Banner(Ids ids);

    engine::Color BackgroundColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool DisableAutoRefresh = false;
    bool IsAdaptive = false;
    int Width = 320;
    // Raised on the main thread when the banner has loaded.
    engine::Event<> OnLoaded;
    sdk::ads::BannerPosition Configuration = sdk::ads::BannerPosition::BottomCenter;

    void Load() override {}
    [[nodiscard]] bool IsReady() const override { return isLoaded; }
    // Hides the banner when the SDK is up; in every case answers `success` on the next drain.
    bool TryHide(std::function<void()> success) override;

protected:
    void InitializeInternal() override;
    void ReleaseInternal() override { OnLoaded.Clear(); }
    void ShowAd(const std::string& placement) override;
    void OnLoadedEvent(const std::string& unitId, const sdk::ads::AdInfo& info) override;
    void SendAdError(const sdk::ads::ErrorInfo&, const sdk::ads::AdInfo&) override {}

private:
    bool isLoaded = false;
};

} // namespace Quorval::Master
