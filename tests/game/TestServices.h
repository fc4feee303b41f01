#pragma once

#include "game/UI/RewardedVideo.h"
#include "sdk/analytics/AnalyticsSdk.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game_tests {

// Rewarded requests recorded and answered when the test says so, as an advertisement that closes frames
// later. Installed as the rewarded-video provider for its lifetime.
struct FakeRewardedAds {
    std::vector<std::string> placements;
    std::vector<std::function<void(bool)>> pending;
    bool refuse = false;

    FakeRewardedAds() {
        Tumblewick::RewardedVideo::SetProvider(
            [this](const std::string& placement, std::function<void(bool)> onResult) {
                placements.push_back(placement);
                if (refuse)
                    return false;
                pending.push_back(std::move(onResult));
                return true;
            });
    }
    ~FakeRewardedAds() { Tumblewick::RewardedVideo::SetProvider({}); }
    FakeRewardedAds(const FakeRewardedAds&) = delete;
    FakeRewardedAds& operator=(const FakeRewardedAds&) = delete;

    void Answer(bool success, size_t index = 0) { pending.at(index)(success); }
};

// The analytics SDK activated and shared for its lifetime, recording what the game sends.
struct SharedAnalytics {
    sdk::analytics::AnalyticsSdk sdk;

    explicit SharedAnalytics(const std::filesystem::path& dir) : sdk(dir) {
        sdk::analytics::ActivationConfig config;
        config.ApiKey = "test-key";
        sdk.Activate(config);
        sdk::analytics::AnalyticsSdk::SetShared(&sdk);
    }
    ~SharedAnalytics() { sdk::analytics::AnalyticsSdk::SetShared(nullptr); }
    SharedAnalytics(const SharedAnalytics&) = delete;
    SharedAnalytics& operator=(const SharedAnalytics&) = delete;

    [[nodiscard]] int Count(const std::string& event) const {
        int n = 0;
        for (const auto& r : sdk.Records())
            n += r.value("event", std::string()) == event;
        return n;
    }
};

} // namespace game_tests
