// The services layer's per-frame cost and its thread hand-off. The raw rows are the library cost of the
// same work without the layer: draining one empty MainThreadQueue, and a mutex-guarded deque push and pop
// per callback; the ratio is what four unit queues, the state refresh and the event raise add.
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "sdk/ads/AdInfo.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/common/ManualSdkClock.h"
#include "services/Ads/Ads.h"
#include "services/Ads/Provider/AdUnit.h"
#include "services/Ads/Provider/AppLovinAds.h"
#include "services/Data/MemorySave.h"
#include "services/Data/Save.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <mutex>

namespace {

using namespace Quorval::Master;

// An SDK stand-in that never moves on its own, published so the provider starts quietly.
struct StillSdk {
    StillSdk() { sdk::ads::AdSdk::SetShared(&ads); }
    sdk::ads::AdSdk ads{sdk::ads::AdsConfig(), std::make_shared<sdk::ManualSdkClock>()};
};

// The facade's frame: connectivity and time copied into the state, the provider's five queues drained.
void AdsFrameIdle(benchmark::State& state) {
    StillSdk still;
    engine::World world;
    world.UseSteppedClock();
    Save::SetImplementation(std::make_shared<MemorySave>());
    AdsSettings settings;
    settings.AppLovin.SdkKey = "bench";
    Ads::Initialize(settings);
    for (auto _ : state)
        Ads::OnUpdate(1.0f / 60.0f);
    Save::SetImplementation(nullptr);
}
BENCHMARK(AdsFrameIdle);

void RawQueueDrainIdle(benchmark::State& state) {
    engine::MainThreadQueue queue;
    for (auto _ : state)
        benchmark::DoNotOptimize(queue.Drain());
}
BENCHMARK(RawQueueDrainIdle);

// One paid impression from the SDK thread's side to OnRevenuePaid on the main thread: the record built,
// queued and raised (single-threaded here, so only the hand-off's own cost is measured).
void RevenueHandOff(benchmark::State& state) {
    StillSdk still;
    engine::World world;
    Save::SetImplementation(std::make_shared<MemorySave>());
    AppLovinAds provider;
    AdsSettings settings;
    settings.AppLovin.SdkKey = "bench";
    provider.Initialize(settings);
    AppLovinAds::AdUnit* unit = provider.Unit(AdType::Interstitial);
    int64_t delivered = 0;
    unit->OnRevenuePaid.Add([&delivered](const AdRevenueData&) { ++delivered; });
    sdk::ads::AdInfo info;
    info.Revenue = 0.0123;
    info.Placement = "AdBreakPanel_0.1.0.1";
    for (auto _ : state) {
        AdRevenueData data = AppLovinAds::AdUnit::GetAdRevenueData(AdType::Interstitial, "inter", info);
        unit->CallbacksQueue().Post([unit, data] { unit->OnRevenuePaid.Raise(data); });
        unit->Update();
    }
    benchmark::DoNotOptimize(delivered);
    Save::SetImplementation(nullptr);
}
BENCHMARK(RevenueHandOff);

void RawLockedDequeHandOff(benchmark::State& state) {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    int64_t delivered = 0;
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            queue.push_back([&delivered] { ++delivered; });
        }
        std::function<void()> action;
        {
            std::lock_guard lock(mutex);
            action = std::move(queue.front());
            queue.pop_front();
        }
        action();
    }
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(RawLockedDequeHandOff);

} // namespace

BENCHMARK_MAIN();
