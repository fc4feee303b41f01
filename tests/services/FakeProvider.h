/*
 * Stands in for an ad network behind the IAdsProvider interface, so that tests can drive the code
 * that uses it. Requests are written to calls as text and their callbacks are kept, not run; the
 * test later runs them, or raises the events, to play out an outcome. Nothing here changes state
 * by itself: readiness, ad units and the initialised flag are public fields that the test sets.
 */
#pragma once

#include "services/Ads/IAdsProvider.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace services_tests {

// A provider that records what the facade asks and lets the test decide readiness and outcomes.
class FakeProvider final : public Quorval::Master::IAdsProvider {
public:
    using AdType = Quorval::Master::AdType;

    // The events are handed out by reference to the public fields below, so a test raises the same
    // object that the subscribers joined.
    engine::Event<>& OnInitialized() override { return initialized; }
    engine::Event<AdType, const Quorval::Master::AdRevenueData&>& OnAdRevenue() override { return revenue; }
    engine::Event<AdType, const std::string&>& OnAdStarted() override { return started; }
    engine::Event<AdType, const std::string&>& OnAdCompleted() override { return completed; }
    engine::Event<AdType, const std::string&, const std::string&>& OnAdError() override { return error; }
    engine::Event<const std::string&>& OnLocalAdCompleted() override { return localCompleted; }
    engine::Event<bool>& OnBannerState() override { return bannerState; }
    engine::Event<const std::string&>& OnRewardedClosedWithoutReward() override { return unrewarded; }

    [[nodiscard]] bool IsInitialized() const override { return up; }
    // Only notes the call. The test sets up and raises initialized itself, which lets it look at
    // the time in between.
    void Initialize(const Quorval::Master::AdsSettings&) override { calls.push_back("Initialize"); }
    void LoadAd(AdType type, std::function<void()> loaded) override {
        calls.push_back("LoadAd " + Quorval::Master::AdTypeName(type));
        pendingLoads.push_back(std::move(loaded));
    }
    // A type not listed in ready counts as not ready, whereas HasAdUnit takes an unlisted type as
    // having a unit. With both maps empty, every type therefore has a unit but no ad loaded.
    [[nodiscard]] bool IsAdReady(AdType type) const override {
        auto it = ready.find(type);
        return it != ready.end() && it->second;
    }
    [[nodiscard]] bool HasAdUnit(AdType type) const override {
        auto it = units.find(type);
        return it == units.end() || it->second;
    }
    void ShowBanner(const std::string& placement) override { calls.push_back("ShowBanner " + placement); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowAppOpen(std::function<void()> done, const std::string& placement) override {
        calls.push_back("ShowAppOpen " + placement);
        plainAnswer = std::move(done);
    }
    void ShowInterstitial(std::function<void(bool)> result, const std::string& placement) override {
        calls.push_back("ShowInterstitial " + placement);
        // Interstitial and rewarded ads share this one slot, as app-open and local ads share
        // plainAnswer. A second show before the test has answered replaces the first callback.
        boolAnswer = std::move(result);
    }
    void ShowRewarded(std::function<void(bool)> result, const std::string& placement) override {
        calls.push_back("ShowRewarded " + placement);
        boolAnswer = std::move(result);
    }
    void ShowLocalAd(std::function<void()> done, const std::string& placement) override {
        calls.push_back("ShowLocalAd " + placement);
        plainAnswer = std::move(done);
    }
    void SetAgeRestriction(bool restricted) override {
        calls.push_back(std::string("SetAgeRestriction ") + (restricted ? "true" : "false"));
    }
    // Counted apart from calls, so that updates do not clutter the list that tests compare.
    void Update() override { ++updates; }

    // Completes the last load request.
    void FinishLoad() {
        // Needs at least one pending load, since front() of an empty vector is undefined. The
        // callback is moved out and its entry erased before it runs, so it may call LoadAd again
        // and grow the vector without harm.
        std::function<void()> next = std::move(pendingLoads.front());
        pendingLoads.erase(pendingLoads.begin());
        if (next)
            next();
    }

    std::map<AdType, bool> ready;
    std::map<AdType, bool> units;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> pendingLoads;
    std::function<void(bool)> boolAnswer;
    std::function<void()> plainAnswer;
    bool up = false;
    int updates = 0;

    engine::Event<> initialized;
    engine::Event<AdType, const Quorval::Master::AdRevenueData&> revenue;
    engine::Event<AdType, const std::string&> started;
    engine::Event<AdType, const std::string&> completed;
    engine::Event<AdType, const std::string&, const std::string&> error;
    engine::Event<const std::string&> localCompleted;
    engine::Event<bool> bannerState;
    engine::Event<const std::string&> unrewarded;
};

} // namespace services_tests
