/*
 * Overrides the AdUnit hooks for one ad kind; display errors get a handler of their own, where
 * AppOpen and Banner ignore them, and release adds nothing.
 */
#pragma once

#include "services/Ads/Provider/AdUnit.h"

namespace Quorval::Master {

// The interstitial unit.
class AppLovinAds::Interstitial final : public AppLovinAds::AdUnit {
public:
    explicit Interstitial(Ids ids);
    [[nodiscard]] bool IsReady() const override;

protected:
    void InitializeInternal() override;
    void ReleaseInternal() override {}
    void ShowAd(const std::string& placement) override;
    void SendAdError(const sdk::ads::ErrorInfo& error, const sdk::ads::AdInfo& info) override;
};

} // namespace Quorval::Master
