// Navigation costs: the scene-load bake of a hub-sized scene, nearest-point queries and a frame of walking
// agents, each against the raw Detour calls it wraps measured in the same run.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSystem.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace engine;

// 100 x 100 m of floor with a grid of crates, a few walls and two ramps up onto a terrace: larger than the
// hub, so the bake figure is an upper bound.
NavGeometry HubGeometry() {
    NavGeometry g;
    // The box is centred half its thickness below zero, so the floor's top face lies at y = 0,
    // where the crates and walls stand.
    g.AddBox({0.0f, -0.1f, 0.0f}, {100.0f, 0.2f, 100.0f}, Quaternion::Identity(), true);
    // Nine by nine crates, 10 m apart. The yaw is computed from the grid cell, so the layout is
    // uneven yet the same in every run: cell (1, 2) is turned by 17 + 62 = 79 degrees.
    for (int x = -4; x <= 4; ++x)
        for (int z = -4; z <= 4; ++z)
            g.AddBox({x * 10.0f + 3.0f, 0.75f, z * 10.0f - 2.0f}, {1.5f, 1.5f, 1.5f},
                     Quaternion::Euler(0.0f, static_cast<float>(x * 17 + z * 31), 0.0f), false);
    // Walls 12 m long with centres 20 m apart leave 8 m gaps to walk through: the first spans x
    // -36 to -24, the second starts at -16.
    for (int i = 0; i < 4; ++i)
        g.AddBox({-30.0f + i * 20.0f, 1.5f, 25.0f}, {12.0f, 3.0f, 0.4f}, Quaternion::Identity(), false);
    // The top is at y = 2 over x 25 to 45 and z -45 to -25; the four grid crates inside that area
    // are 1.5 m high and stay buried.
    g.AddBox({35.0f, 1.0f, -35.0f}, {20.0f, 2.0f, 20.0f}, Quaternion::Identity(), true);
    for (float side : {-1.0f, 1.0f})
        g.AddBox({35.0f + side * 4.0f, 1.0f, -21.0f}, {3.0f, 0.3f, 8.5f}, Quaternion::Euler(-15.0f, 0.0f, 0.0f), true);
    return g;
}

void BM_BakeHubScene(benchmark::State& state) {
    const NavGeometry geometry = HubGeometry();
    const NavMeshBuildSettings settings;
    // The geometry is built once, outside the loop; an iteration covers one bake and the release
    // of its result.
    for (auto _ : state) {
        std::unique_ptr<NavMeshData> data = NavMeshData::Bake(geometry, settings);
        benchmark::DoNotOptimize(data.get());
    }
    state.SetLabel("one-time cost at scene load");
}
BENCHMARK(BM_BakeHubScene)->Unit(benchmark::kMillisecond);

// The setup shared by the query and agent benchmarks. nav points at a system held by world, so
// neither it nor the query taken from it may outlive this object.
struct BakedWorld {
    World world;
    NavMeshSystem* nav = nullptr;
    BakedWorld() {
        world.UseSteppedClock();
        nav = &world.GetOrAddSystem<NavMeshSystem>();
        nav->Bake(HubGeometry(), NavMeshBuildSettings{});
    }
};

void BM_SamplePosition(benchmark::State& state) {
    BakedWorld baked;
    NavMeshHit hit;
    float x = -40.0f;
    for (auto _ : state) {
        NavMesh::SamplePosition({x, 1.0f, 7.0f}, hit, 2.0f, NavMesh::AllAreas);
        benchmark::DoNotOptimize(hit);
        // Moves the query point along x in 0.37 m steps and wraps back to -40 once past 40, about
        // 218 positions, so the figure averages over open floor and the crate row centred at z =
        // 8.
        x = x > 40.0f ? -40.0f : x + 0.37f;
    }
}
BENCHMARK(BM_SamplePosition);

void BM_RawFindNearestPoly(benchmark::State& state) {
    BakedWorld baked;
    dtNavMeshQuery* query = baked.nav->Query();
    dtQueryFilter filter;
    // Detour takes half extents, so this box reaches 2 m each way, to match the 2 m search
    // distance in BM_SamplePosition; x also moves through the same values.
    const float extents[3] = {2.0f, 2.0f, 2.0f};
    float x = -40.0f;
    for (auto _ : state) {
        const float center[3] = {x, 1.0f, 7.0f};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(center, extents, &filter, &ref, nearest);
        benchmark::DoNotOptimize(ref);
        x = x > 40.0f ? -40.0f : x + 0.37f;
    }
}
BENCHMARK(BM_RawFindNearestPoly);

constexpr int kAgents = 10;

// Starts run left to right and goals right to left, so the routes cross: agent 0 goes from x = -40
// to 40, agent 9 from 32 to -32.
Vector3 Start(int i) { return {-40.0f + i * 8.0f, 0.0f, -48.0f}; }
Vector3 Goal(int i) { return {40.0f - i * 8.0f, 0.0f, 40.0f}; }

// A frame of the world with ten agents walking across the scene (the frame loop's own cost included).
void BM_FrameTenAgents(benchmark::State& state) {
    BakedWorld baked;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* go = GameObject::Create("Bot");
        go->transform().SetPosition(Start(i));
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    int frame = 0;
    for (auto _ : state) {
        // The destinations are set in the first iteration and swapped every 600 frames. frame is
        // already incremented when the target is chosen, hence the comparison with 1: it reads 1
        // for the goals, 601 for the starts, 1201 for the goals again.
        if (frame++ % 600 == 0)
            for (int i = 0; i < kAgents; ++i)
                agents[static_cast<size_t>(i)]->SetDestination(frame % 1200 == 1 ? Goal(i) : Start(i));
        baked.world.StepFrames(1);
    }
}
BENCHMARK(BM_FrameTenAgents);

// The floor: per agent and frame the corner search and the surface move Detour needs, nothing else.
void BM_RawTenCorridorSteps(benchmark::State& state) {
    BakedWorld baked;
    dtNavMeshQuery* query = baked.nav->Query();
    dtQueryFilter filter;
    std::array<dtPathCorridor, kAgents> corridors;
    // One scratch buffer serves all the corridors, because setCorridor copies the polygons out of
    // it. Its 256 entries match the capacity given to init.
    std::array<dtPolyRef, 256> path{};
    auto plan = [&](int i, Vector3 from, Vector3 to) {
        const float ext[3] = {2.0f, 4.0f, 2.0f};
        const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
        dtPolyRef startRef = 0, endRef = 0;
        float startPos[3], endPos[3];
        query->findNearestPoly(a, ext, &filter, &startRef, startPos);
        query->findNearestPoly(b, ext, &filter, &endRef, endPos);
        int n = 0;
        query->findPath(startRef, endRef, startPos, endPos, &filter, path.data(), &n, 256);
        // reset places the corridor at the snapped start; setCorridor then replaces only the
        // target and the polygon path, so the order matters.
        corridors[static_cast<size_t>(i)].reset(startRef, startPos);
        corridors[static_cast<size_t>(i)].setCorridor(endPos, path.data(), n);
    };
    for (int i = 0; i < kAgents; ++i) {
        corridors[static_cast<size_t>(i)].init(256);
        plan(i, Start(i), Goal(i));
    }
    float verts[32 * 3];
    unsigned char flags[32];
    dtPolyRef polys[32];
    int frame = 0;
    for (auto _ : state) {
        // The first plans are made before the loop, so counting starts at 1 and the first replan
        // comes in iteration 600, from wherever the corridor has got to.
        bool replan = ++frame % 600 == 0;
        for (int i = 0; i < kAgents; ++i) {
            dtPathCorridor& c = corridors[static_cast<size_t>(i)];
            if (replan) {
                const float* p = c.getPos();
                plan(i, {p[0], p[1], p[2]}, frame % 1200 == 0 ? Start(i) : Goal(i));
            }
            int n = c.findCorners(verts, flags, polys, 32, query, &filter);
            if (n > 0) {
                const float* p = c.getPos();
                float dx = verts[0] - p[0], dz = verts[2] - p[2];
                // The lower bound avoids a division by zero when the corner has the same x and z
                // as the corridor's position.
                float len = std::max(1e-6f, std::sqrt(dx * dx + dz * dz));
                // Moves 0.058 m towards the first corner in the ground plane: an offset of (3, 4)
                // has length 5 and gives (0.0348, 0.0464). The old height is passed on, as
                // movePosition fits the result to the mesh surface.
                const float next[3] = {p[0] + dx / len * 0.058f, p[1], p[2] + dz / len * 0.058f};
                c.movePosition(next, query, &filter);
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawTenCorridorSteps);

} // namespace
BENCHMARK_MAIN();
