#pragma once

#include "services/Ads/Provider/AdUnit.h"

#include <functional>
#include <memory>
#include <optional>

namespace Quorval::Master {

// The rewarded unit. Each request gets exactly one answer: true when the reward is granted, false when the
// ad fails to display, and false one second of real time after a close that brought no reward (a reward
// arriving after that, or a second reward, is ignored). A reward belongs to the showing it came from: it
// answers the latest request only when it names the impression that request's showing displayed, so a
// late reward of an earlier ad never pays (nor ends the pause of) the ad on screen now.
class AppLovinAds::Rewarded final : public AppLovinAds::AdUnit {
public:
    static constexpr float REWARD_AFTER_CLOSE_SECONDS = 1.0f;

    explicit Rewarded(Ids ids);
    [[nodiscard]] bool IsReady() const override;

    // `result` replaces the previous request's reward action (a reward answers the latest request's showing);
    // `closedWithoutReward` runs after the false answer of such a close.
    void Show(std::function<void(bool)> result, const std::string& placement,
              std::function<void()> closedWithoutReward = {});

protected:
    void InitializeInternal() override;
    void ReleaseInternal() override {}
    void ShowAd(const std::string& placement) override;
    void SendAdError(const sdk::ads::ErrorInfo& error, const sdk::ads::AdInfo& info) override;

private:
    struct Showing {
        std::function<void(bool)> answer;
        std::optional<sdk::ads::AdInfo> displayed; // the impression, once the SDK has shown it
    };
    void OnDisplayed(const sdk::ads::AdInfo& info);
    void OnReward(const sdk::ads::AdInfo& info);

    std::shared_ptr<Showing> current;
    // Expires with the unit; the after-close wait checks it before answering.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

} // namespace Quorval::Master
