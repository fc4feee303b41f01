// The render system's own cost per frame (registry walk, culling, sorting, passes) on the null device, and
// of line and particle geometry, each against a plain loop doing the least the same work needs.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace engine;

// Shared by the benchmarks that render through the engine. The objects are made through calls that
// take no world, so the World member has to exist first, and render is a plain pointer to a system
// the world holds. Passing 0 leaves just the camera and the light, which gives the line and
// particle benchmarks a scene without other meshes.
struct Scene {
    World world;
    RenderSystem* render = nullptr;

    explicit Scene(int objects) {
        world.UseSteppedClock();
        render = &world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
        GameObject* camera = GameObject::Create("Camera");
        camera->transform().SetPosition({0, 10, -30});
        camera->transform().LookAt({0, 0, 0});
        camera->AddComponent<Camera>();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
        sun->AddComponent<Light>()->SetShadows(LightShadows::Soft);
        // Rows of 32 along x, from -16 to 15, with z counting the rows: i = 33 lands at (-15, 0,
        // 1). BM_RawCullSortSubmit repeats this formula, so a change to one layout must be made in
        // the other or the two stop measuring the same scene.
        for (int i = 0; i < objects; ++i) {
            GameObject* go = CreatePrimitive(i % 2 ? PrimitiveType::Cube : PrimitiveType::Capsule);
            go->transform().SetPosition({static_cast<float>(i % 32) - 16.0f, 0, static_cast<float>(i / 32)});
            // Multiples of ten are even, so the objects moved to layer bit 5 are all capsules: 10
            // of them in a scene of 100.
            if (i % 10 == 0)
                go->GetComponent<MeshRenderer>()->SetRenderingLayerMask(1u << 5);
        }
        // Two frames run before any timing, so first-frame setup stays out of the measured loop.
        world.StepFrames(2);
    }
};

void BM_RenderFrameNullDevice(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    // OnRender is called directly rather than through StepFrames, which keeps the rest of the
    // world's frame out of the figure.
    for (auto _ : state)
        scene.render->OnRender();
    // Counts objects, not frames, so the 100 and 1000 runs and the raw loop below can be compared
    // as a rate per object.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderFrameNullDevice)->Arg(100)->Arg(1000);

// The floor for the same scene: each object's matrix and world box, a frustum test, a draw record, one
// sort by depth, and the record handed over twice (shadow and main pass).
void BM_RawCullSortSubmit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Vector3> positions;
    for (int i = 0; i < n; ++i)
        positions.push_back({static_cast<float>(i % 32) - 16.0f, 0, static_cast<float>(i / 32)});
    RenderView view;
    view.position = {0, 10, -30};
    view.forward = (Vector3(0, 0, 0) - view.position).Normalized();
    // The inverse takes world space into the camera's own space, where forward is +z; the scale,
    // applied after it, flips z so that points ahead come out negative. The origin is about 31.6
    // units in front of this camera, so it ends up at z = -31.6.
    view.view =
        Matrix4x4::Scale({1, 1, -1}) *
        Matrix4x4::TRS(view.position, Quaternion::LookRotation(view.forward), Vector3::One()).Inverse();
    view.projection = Matrix4x4::Perspective(60, 540.0f / 960.0f, 0.3f, 1000);
    view.viewProjection = view.projection * view.view;
    // Takes no arguments and works from the view's own fields, so it comes after the matrices are
    // filled in and before the first Intersects call.
    view.ComputePlanes();
    // One box stands in for every object, although the engine scene mixes cubes and capsules; the
    // floor pays for no mesh lookup.
    const Bounds box{Vector3::Zero(), {0.5f, 0.5f, 0.5f}};
    std::vector<DrawItem> items;
    items.reserve(static_cast<size_t>(n));
    std::vector<DrawItem> submitted;
    // Room for both passes over n records. clear() keeps the capacity, so the timed loop does not
    // allocate for either list.
    submitted.reserve(static_cast<size_t>(n) * 2);
    for (auto _ : state) {
        items.clear();
        submitted.clear();
        for (const Vector3& p : positions) {
            DrawItem item;
            item.model = Matrix4x4::TRS(p, Quaternion::Identity(), Vector3::One());
            const Bounds world = box.Transformed(item.model);
            if (!view.Intersects(world))
                continue;
            item.viewDepth = view.Depth(world.center);
            items.push_back(item);
        }
        // std::sort is not stable, so records of equal depth may come out in any order.
        std::sort(items.begin(), items.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
        for (int pass = 0; pass < 2; ++pass)
            for (const DrawItem& item : items)
                submitted.push_back(item);
        // Makes the result observable, so the compiler cannot discard the copies above as dead
        // work.
        benchmark::DoNotOptimize(submitted.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawCullSortSubmit)->Arg(100)->Arg(1000);

void BM_LineRendererHundredPoints(benchmark::State& state) {
    Scene scene(0);
    auto* line = GameObject::Create("Path")->AddComponent<LineRenderer>();
    line->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Sprites/Default"), "Line"));
    std::vector<Vector3> points;
    // The points run from x = 0 to 19.8 on a sine curve and match those of
    // BM_RawRibbonHundredPoints; keep the two in step.
    for (int i = 0; i < 100; ++i)
        points.push_back({static_cast<float>(i) * 0.2f, std::sin(static_cast<float>(i) * 0.3f), 0});
    line->SetPositions(points);
    line->SetNumCornerVertices(2);
    // Stepped after the line is fully configured, so its first frame is not timed.
    scene.world.StepFrames(1);
    for (auto _ : state)
        scene.render->OnRender();
}
BENCHMARK(BM_LineRendererHundredPoints);

// The floor for a ribbon: two vertices per point from the tangent and the view direction.
void BM_RawRibbonHundredPoints(benchmark::State& state) {
    std::vector<Vector3> points;
    for (int i = 0; i < 100; ++i)
        points.push_back({static_cast<float>(i) * 0.2f, std::sin(static_cast<float>(i) * 0.3f), 0});
    std::vector<Vector3> out(points.size() * 2);
    const Vector3 eye{0, 10, -30};
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); ++i) {
            // The tangent spans both neighbours, and at the ends the missing one is replaced by
            // the point itself: i = 0 uses points 0 and 1, i = 99 uses 98 and 99. With a single
            // point the difference would be zero and have no direction.
            const Vector3 a = points[i > 0 ? i - 1 : i];
            const Vector3 b = points[i + 1 < points.size() ? i + 1 : i];
            // The cross product is perpendicular to both the tangent and the line of sight, so the
            // ribbon faces the eye. Its length is the sine of the angle between them, hence the
            // last Normalized; half a unit to each side then gives a width of 1.
            const Vector3 side =
                Vector3::Cross((b - a).Normalized(), (eye - points[i]).Normalized()).Normalized();
            out[i * 2] = points[i] + side * 0.5f;
            out[i * 2 + 1] = points[i] - side * 0.5f;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RawRibbonHundredPoints);

void BM_ParticlesThousand(benchmark::State& state) {
    Scene scene(0);
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    // No steady emission and a lifetime of 1e9 keep the count at the 1000 emitted below, so each
    // iteration handles the same load. Both are set before Emit so that the burst starts under
    // them.
    ps->SetRateOverTime(0);
    ps->SetStartLifetime(1e9f);
    ps->SetGravityModifier(1);
    ps->Emit(1000);
    for (auto _ : state)
        scene.render->OnRender(); // simulate and build the quads
}
BENCHMARK(BM_ParticlesThousand);

// The floor: integrate 1000 points and write four corners each.
void BM_RawParticlesThousand(benchmark::State& state) {
    std::vector<Vector3> position(1000), velocity(1000, {0, 5, 0});
    std::vector<Vector3> corners(4000);
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (size_t i = 0; i < position.size(); ++i) {
            // Velocity is advanced first and the new value moves the point: in the first step 5
            // drops by 0.1635 to 4.8365, which moves it up about 0.0806. The state carries over
            // between iterations, and the amount of work does not depend on it.
            velocity[i] += Vector3(0, -9.81f, 0) * dt;
            position[i] += velocity[i] * dt;
            // The low bit of k picks the x side and the next bit the y side, so k = 0 to 3 gives
            // (-,-), (+,-), (-,+), (+,+), stored in four consecutive slots per point.
            for (int k = 0; k < 4; ++k)
                corners[i * 4 + static_cast<size_t>(k)] =
                    position[i] + Vector3(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, 0);
        }
        benchmark::DoNotOptimize(corners.data());
    }
}
BENCHMARK(BM_RawParticlesThousand);

} // namespace

BENCHMARK_MAIN();
