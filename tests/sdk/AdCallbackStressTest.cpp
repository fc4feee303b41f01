#include "engine/core/MainThreadQueue.h"
#include "sdk/ads/AdSdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// 10,000 ad callbacks made on the SDK thread, each handed to the main thread through the queue and counted
// there with plain (unsynchronised) state: under ThreadSanitizer any hand-off that is not one shows up.
TEST(AdCallbackStress, TenThousandCallbacksReachTheMainThreadExactlyOnce) {
    constexpr int callbacks = 10'000;
    sdk::ads::AdsConfig config;
    config.LatencyScale = 0;
    config.FillRate = 0.5;
    sdk::ads::AdSdk sdk(config);
    engine::MainThreadQueue queue;
    const std::thread::id mainThread = std::this_thread::get_id();

    int loaded = 0; // main thread only
    int failed = 0;
    std::string lastUnit;
    std::atomic<int> offMainThread{0};
    auto arrived = [&] {
        if (std::this_thread::get_id() != mainThread && std::this_thread::get_id() == sdk.CallbackThreadId())
            offMainThread.fetch_add(1);
    };
    sdk.Callbacks().Interstitial.OnAdLoaded.Subscribe([&](const std::string& id, const sdk::ads::AdInfo&) {
        arrived();
        queue.Post([&, id] {
            ++loaded;
            lastUnit = id;
        });
    });
    sdk.Callbacks().Interstitial.OnAdLoadFailed.Subscribe([&](const std::string& id, const sdk::ads::ErrorInfo&) {
        arrived();
        queue.Post([&, id] {
            ++failed;
            lastUnit = id;
        });
    });
    sdk.InitializeSdk();
    ASSERT_TRUE(sdk.WaitIdle());

    for (int i = 0; i < callbacks; ++i) {
        sdk.LoadInterstitial("unit-" + std::to_string(i));
        if (i % 64 == 0)
            queue.Drain(); // drain while the SDK thread is still posting
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (loaded + failed < callbacks && std::chrono::steady_clock::now() < deadline) {
        queue.Drain();
        std::this_thread::yield();
    }
    ASSERT_TRUE(sdk.WaitIdle());
    sdk.Shutdown();
    queue.Drain();

    EXPECT_EQ(loaded + failed, callbacks);
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
    EXPECT_EQ(offMainThread.load(), callbacks);
    EXPECT_EQ(lastUnit, "unit-9999") << "hand-off keeps the SDK's order";
}

} // namespace
