// The cost of the frame loop itself and of raising events, against a plain loop of the same calls.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

using namespace engine;

class Idle : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

void BM_EmptyFrame(benchmark::State& state) {
    World world;
    world.UseSteppedClock();
    world.StepFrames(2);
    for (auto _ : state)
        world.StepFrames(1);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWith100Components(benchmark::State& state) {
    World world;
    world.UseSteppedClock();
    for (int i = 0; i < 100; ++i)
        GameObject::Create("Idle")->AddComponent<Idle>();
    world.StepFrames(2);
    for (auto _ : state)
        world.StepFrames(1);
}
BENCHMARK(BM_FrameWith100Components);

struct Handler {
    int sum = 0;
    void On(int v) { sum += v; }
};

void BM_RaiseEventTenHandlers(benchmark::State& state) {
    Event<int> e;
    std::vector<Handler> handlers(10);
    for (Handler& h : handlers)
        e.Add(&h, &Handler::On);
    for (auto _ : state)
        e.Raise(1);
    benchmark::DoNotOptimize(handlers[0].sum);
}
BENCHMARK(BM_RaiseEventTenHandlers);

// The floor: ten std::function calls, the least a multicast raise could cost.
void BM_RawTenStdFunctions(benchmark::State& state) {
    std::vector<Handler> handlers(10);
    std::vector<std::function<void(int)>> calls;
    for (Handler& h : handlers)
        calls.emplace_back([&h](int v) { h.On(v); });
    for (auto _ : state)
        for (auto& call : calls)
            call(1);
    benchmark::DoNotOptimize(handlers[0].sum);
}
BENCHMARK(BM_RawTenStdFunctions);

} // namespace

BENCHMARK_MAIN();
