#include "ProviderFixture.h"

#include <atomic>
#include <map>

namespace {

using namespace Quorval::Master;

using QueueStress = services_tests::ProviderTest;

// Four SDK-side threads fire revenue and close callbacks while the main thread keeps showing (which takes
// the pending actions' lock) and draining. Every record arrives once, in each thread's order, on the main
// thread; every request is answered exactly once. Run under ThreadSanitizer (ctest --preset tsan).
TEST_F(QueueStress, CallbacksFromManyThreadsReachTheMainThreadOnceEachInOrder) {
    Start();
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 1500;
    AppLovinAds::AdUnit* unit = provider->Unit(AdType::Interstitial);

    std::map<int, int> nextSeq;
    int records = 0;
    bool outOfOrder = false;
    bool offMain = false;
    provider->OnAdRevenue().Add([&](AdType, const AdRevenueData& d) {
        offMain = offMain || std::this_thread::get_id() != mainThread;
        const int thread = std::stoi(d.Placement.substr(1, d.Placement.find('_') - 1));
        const int seq = std::stoi(d.Placement.substr(d.Placement.find('_') + 1));
        outOfOrder = outOfOrder || seq != nextSeq[thread];
        nextSeq[thread] = seq + 1;
        ++records;
    });

    std::atomic<int> running{THREADS};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([this, t, &running] {
            sdk::ads::AdSdkCallbacks::Fullscreen& events = sdk->Callbacks().Interstitial;
            for (int i = 0; i < PER_THREAD; ++i) {
                sdk::ads::AdInfo info;
                info.Placement = "t" + std::to_string(t) + "_" + std::to_string(i);
                info.Revenue = 0.001;
                events.OnAdRevenuePaid.Raise("inter", info);
                if (i % 3 == 0)
                    events.OnAdHidden.Raise("inter", info);
            }
            --running;
        });
    }

    int requests = 0;
    std::vector<int> answers;
    answers.reserve(100000);
    while (running > 0 || unit->CallbacksQueue().Size() > 0) {
        const int request = requests++;
        answers.push_back(0);
        unit->Show([&answers, request] { ++answers[static_cast<size_t>(request)]; },
                   [&answers, request] { ++answers[static_cast<size_t>(request)]; }, "stress");
        provider->Update();
    }
    for (std::thread& t : threads)
        t.join();
    // One last close answers whatever is still pending.
    std::thread([this] { sdk->Callbacks().Interstitial.OnAdHidden.Raise("inter", sdk::ads::AdInfo{}); }).join();
    ASSERT_TRUE(sdk->WaitIdle());
    provider->Update();

    EXPECT_EQ(records, THREADS * PER_THREAD);
    EXPECT_FALSE(outOfOrder);
    EXPECT_FALSE(offMain);
    for (int count : answers)
        ASSERT_EQ(count, 1);
}

} // namespace
