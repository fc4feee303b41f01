#pragma once

#include "ServicesFixture.h"

#include "sdk/ads/AdSdk.h"
#include "sdk/common/ManualSdkClock.h"
#include "services/Ads/Provider/AdUnit.h"
#include "services/Ads/Provider/AppLovinAds.h"
#include "tests/common/ExactAdSdk.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services_tests {

// The ad SDK stand-in on a manual clock with exact latencies (100 ms to initialise, 200 ms per load, ads of
// 1000 ms, rewarded 2000 ms), published for the layer, and settings naming a unit id per format.
class SdkTest : public ServicesTest {
protected:
    static sdk::ads::AdsConfig ExactConfig() { return exact_ad_sdk::Config(60000); }
    static Quorval::Master::AdsSettings UnitSettings() {
        Quorval::Master::AdsSettings s;
        s.AppLovin.InterstitialId = {"inter", "inter-age", "", ""};
        s.AppLovin.RewardedId = {"reward", "reward-age", "", ""};
        s.AppLovin.BannerId = {"banner", "banner-age", "", ""};
        s.AppLovin.AppOpenId = {"appopen", "appopen-age", "", ""};
        s.AppLovin.SdkKey = "test-sdk-key";
        return s;
    }

    SdkTest() { MakeSdk(ExactConfig()); }
    ~SdkTest() override {
        if (sdk)
            sdk->Shutdown();
    }

    void MakeSdk(const sdk::ads::AdsConfig& config) {
        if (sdk)
            sdk->Shutdown();
        sdk = std::make_unique<sdk::ads::AdSdk>(config, clock);
        sdk::ads::AdSdk::SetShared(sdk.get());
    }

    // SDK time moves on and everything due on its thread has happened (nothing reaches the game yet).
    void SdkMs(std::int64_t ms) { ASSERT_TRUE(exact_ad_sdk::Advance(*clock, *sdk, ms)); }
    // SDK time, then one frame of the game (which drains what the SDK handed over).
    void Step(std::int64_t ms, double frameSeconds = 1.0 / 60.0) {
        SdkMs(ms);
        Frames(1, frameSeconds);
    }

    // Records a line and the thread it came from.
    void Note(const std::string& line) {
        std::lock_guard lock(mutex);
        notes.push_back(line);
        offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
    }
    std::vector<std::string> Notes() {
        std::lock_guard lock(mutex);
        return notes;
    }
    void ClearNotes() {
        std::lock_guard lock(mutex);
        notes.clear();
    }

    std::shared_ptr<sdk::ManualSdkClock> clock = std::make_shared<sdk::ManualSdkClock>();
    std::unique_ptr<sdk::ads::AdSdk> sdk;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::string> notes;
    bool offMainThread = false;
};

// The provider driven by the frame events, as the ads facade drives it, with its events recorded.
class ProviderTest : public SdkTest {
protected:
    ProviderTest() {
        using namespace Quorval::Master;
        updates = FrameEvents::OnUpdate.Add([this](float) { provider->Update(); });
        provider->OnInitialized().Add([this] { Note("initialized"); });
        provider->OnAdStarted().Add([this](AdType t, const std::string& p) { Note("started " + AdTypeName(t) + " " + p); });
        provider->OnAdCompleted().Add(
            [this](AdType t, const std::string& p) { Note("completed " + AdTypeName(t) + " " + p); });
        provider->OnAdRevenue().Add([this](AdType t, const AdRevenueData& d) {
            Note("revenue " + AdTypeName(t) + " " + AdTypeName(d.AdType) + " " + d.Placement);
        });
        provider->OnBannerState().Add([this](bool shown) { Note(shown ? "banner shown" : "banner hidden"); });
        provider->OnRewardedClosedWithoutReward().Add([this](const std::string& p) { Note("closed unrewarded " + p); });
    }

    void Start(const Quorval::Master::AdsSettings& settings = UnitSettings()) {
        provider->Initialize(settings);
        Step(100);
        ASSERT_TRUE(provider->IsInitialized());
        ClearNotes();
    }
    // Loads a full-screen kind through its unit and waits until the SDK has filled it.
    void Fill(Quorval::Master::AdType type) {
        provider->Unit(type)->Load();
        SdkMs(200);
        ASSERT_TRUE(provider->IsAdReady(type));
    }
    std::function<void(bool)> Answer(const std::string& name) {
        return [this, name](bool result) { Note(name + (result ? " true" : " false")); };
    }

    std::unique_ptr<Quorval::Master::AppLovinAds> provider = std::make_unique<Quorval::Master::AppLovinAds>();
    Quorval::Master::FrameEvents::Notice<float>::SubscriptionId updates = 0;
};

} // namespace services_tests
