/*
 * Gives the ad tests an SDK whose time moves only when a test says so, and a log of what it calls
 * back. Make builds the SDK and subscribes text entries to its events, Initialize brings it up and
 * empties the log, and Step advances the clock and waits for the SDK's thread. A test then
 * compares the log with the entries it expects. The log is written on the SDK's thread and read on
 * the test's, so it guards itself with a mutex.
 */
#pragma once

#include "sdk/ads/AdSdk.h"
#include "sdk/common/ManualSdkClock.h"
#include "tests/common/ExactAdSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk_test {

// What the SDK called back, in order, and whether every call came from the SDK's thread.
class CallbackLog {
public:
    // Both lists grow under one lock, so entry and thread at the same index belong to the same
    // call.
    void Add(std::string entry) {
        std::lock_guard lock(_mutex);
        _entries.push_back(std::move(entry));
        _threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so the caller can walk it while the SDK's thread keeps adding.
    [[nodiscard]] std::vector<std::string> Entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    [[nodiscard]] std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(_mutex);
        return _threads;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _entries.clear();
        _threads.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _entries;
    std::vector<std::thread::id> _threads;
};

// Writes pauses into the same log as the ad callbacks, which lets a test check their order, for
// example displayed, pause, revenue.
class PauseRecorder final : public sdk::ads::IApplicationPauseListener {
public:
    explicit PauseRecorder(CallbackLog& log) : _log(log) {}
    void OnApplicationPause(bool paused) override { _log.Add(paused ? "pause" : "resume"); }

private:
    CallbackLog& _log;
};

// An ad SDK on a manual clock with exact latencies: 100 ms to initialise, 200 ms per load, ads of 1000 ms
// (rewarded 2000 ms), banners refreshing every 5000 ms.
class AdSdkFixture : public ::testing::Test {
protected:
    static sdk::ads::AdsConfig ExactConfig() {
        sdk::ads::AdsConfig config = exact_ad_sdk::Config(5000);
        config.CountryCode = "DE";
        return config;
    }

    // May be called again to replace the SDK; the clock runs on from where it was and the log
    // keeps its entries. Events are subscribed before any initialisation, so the init callback is
    // recorded as well.
    void Make(sdk::ads::AdsConfig config = ExactConfig()) {
        sdk = std::make_unique<sdk::ads::AdSdk>(config, clock);
        sdk->SetApplicationPauseListener(std::make_shared<PauseRecorder>(log));
        RecordEvents();
    }

    // Moves SDK time on and waits for everything that became due.
    void Step(std::int64_t ms) { ASSERT_TRUE(exact_ad_sdk::Advance(*clock, *sdk, ms)); }

    // The step equals the initialisation delay exactly. Clearing afterwards drops the init entry,
    // so tests see only what they cause themselves.
    void Initialize() {
        sdk->SetSdkKey("test-key");
        sdk->InitializeSdk();
        Step(100);
        ASSERT_TRUE(sdk->IsInitialized());
        log.Clear();
    }

    // Covers the entries since the last Clear. An empty log passes, so tests also check the
    // entries themselves.
    void ExpectAllFromSdkThread() {
        for (std::thread::id id : log.Threads()) {
            EXPECT_EQ(id, sdk->CallbackThreadId());
            EXPECT_NE(id, std::this_thread::get_id());
        }
    }

    void RecordEvents();

    std::shared_ptr<sdk::ManualSdkClock> clock = std::make_shared<sdk::ManualSdkClock>();
    CallbackLog log;
    // Declared last and so destroyed first: its callbacks write to the log, which has to outlive
    // it.
    std::unique_ptr<sdk::ads::AdSdk> sdk;
};

// Inline because this header is included by more than one test source; otherwise the linker would
// find the definition twice.
inline void AdSdkFixture::RecordEvents() {
    using sdk::ads::AdInfo;
    using sdk::ads::ErrorInfo;
    sdk::ads::AdSdkCallbacks& cb = sdk->Callbacks();
    cb.OnSdkInitialized.Subscribe([this](const sdk::ads::SdkConfiguration& c) { log.Add("init " + c.CountryCode); });
    // Handlers copy the name because they outlive this call and its argument. They capture the
    // fixture by pointer, which is valid since the fixture owns the SDK.
    auto fullscreen = [this](sdk::ads::AdSdkCallbacks::Fullscreen& f, const std::string& name) {
        f.OnAdLoaded.Subscribe([this, name](const std::string& id, const AdInfo&) { log.Add(name + " loaded " + id); });
        f.OnAdLoadFailed.Subscribe([this, name](const std::string&, const ErrorInfo& e) {
            log.Add(name + " load failed " + std::string(sdk::ads::ToString(e.Code)));
        });
        f.OnAdDisplayed.Subscribe([this, name](const std::string&, const AdInfo& i) {
            log.Add(name + " displayed " + i.Placement);
        });
        f.OnAdClicked.Subscribe([this, name](const std::string&, const AdInfo&) { log.Add(name + " clicked"); });
        f.OnAdHidden.Subscribe([this, name](const std::string&, const AdInfo&) { log.Add(name + " hidden"); });
        f.OnAdDisplayFailed.Subscribe([this, name](const std::string&, const ErrorInfo& e, const AdInfo&) {
            log.Add(name + " display failed " + std::string(sdk::ads::ToString(e.Code)));
        });
        f.OnAdRevenuePaid.Subscribe([this, name](const std::string&, const AdInfo&) { log.Add(name + " revenue"); });
    };
    fullscreen(cb.Interstitial, "inter");
    fullscreen(cb.Rewarded, "rewarded");
    fullscreen(cb.AppOpen, "appopen");
    // Rewarded ads have this event on top of the set they share with the other full-screen
    // formats.
    cb.Rewarded.OnAdReceivedReward.Subscribe(
        [this](const std::string&, const sdk::ads::Reward&, const AdInfo&) { log.Add("rewarded reward"); });
    cb.Banner.OnAdLoaded.Subscribe([this](const std::string&, const AdInfo&) { log.Add("banner loaded"); });
    cb.Banner.OnAdLoadFailed.Subscribe([this](const std::string&, const ErrorInfo&) { log.Add("banner load failed"); });
    cb.Banner.OnAdRevenuePaid.Subscribe([this](const std::string&, const AdInfo& i) {
        log.Add("banner revenue " + i.Placement);
    });
    cb.Banner.OnAdClicked.Subscribe([this](const std::string&, const AdInfo&) { log.Add("banner clicked"); });
    cb.Banner.OnAdExpanded.Subscribe([this](const std::string&, const AdInfo&) { log.Add("banner expanded"); });
    cb.Banner.OnAdCollapsed.Subscribe([this](const std::string&, const AdInfo&) { log.Add("banner collapsed"); });
}

} // namespace sdk_test
