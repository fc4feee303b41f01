#pragma once

#include "services/Ads/Provider/AdUnit.h"

namespace Quorval::Master {

// The app-open unit. Its display failures are answered like a close and reported nowhere else.
class AppLovinAds::AppOpen final : public AppLovinAds::AdUnit {
public:
    explicit AppOpen(Ids ids);
    [[nodiscard]] bool IsReady() const override;

protected:
    void InitializeInternal() override;
    void ReleaseInternal() override {}
    void ShowAd(const std::string& placement) override;
    void SendAdError(const sdk::ads::ErrorInfo&, const sdk::ads::AdInfo&) override {}
};

} // namespace Quorval::Master
