// UI hot paths against the least work they must do, measured in the same run:
// - a layout rebuild of a 50-row list against writing the 50 rows' rect values directly;
// - building the frame's draw batches for 100 images against carrying their 400 corners to the screen;
// - a raycast through 100 graphics against testing the 100 rects alone;
// - a steady UI frame (nothing changed) against the frame of a world with the same systems and no objects;
//   both worlds have the render system (null device), so the overlay's draw is paid as a real frame pays it.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

// CreateWith makes the object with a RectTransform as its transform, which is what makes the
// unchecked cast valid. A null parent leaves the rect at the top level, as for the canvas.
RectTransform& MakeRect(const char* name, RectTransform* parent, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    auto& rt = static_cast<RectTransform&>(go->transform());
    if (parent)
        rt.SetParent(parent, false);
    rt.SetSizeDelta(size);
    return rt;
}

// A world with the render system on the null device and the UI system, as a headless frame has them.
struct Frame {
    World world;
    UISystem& ui = UISystem::Of(world);
    Frame() {
        world.UseSteppedClock();
        world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>()).SetViewportSize(1080, 1920);
        ui.SetScreenSize({1080, 1920});
    }
};

struct Scene : Frame {
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    std::vector<RectTransform*> items;

    explicit Scene(int count, bool list) {
        root = &MakeRect("Canvas", nullptr, {100, 100});
        canvas = root->gameObject().AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        RectTransform* parent = root;
        if (list) {
            parent = &MakeRect("List", root, {600, 1800});
            auto* group = parent->gameObject().AddComponent<VerticalLayoutGroup>();
            group->SetSpacing(4);
            group->SetChildForceExpandHeight(false);
        }
        for (int i = 0; i < count; ++i) {
            RectTransform& item = MakeRect("Item", parent, {100, 30});
            if (list)
                item.gameObject().AddComponent<LayoutElement>()->SetPreferredHeight(30);
            else
                item.SetAnchoredPosition({static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10) * 100 - 450});
            item.gameObject().AddComponent<Image>();
            items.push_back(&item);
        }
        world.StepFrames(2);
    }
};

void BM_LayoutRebuild50Rows(benchmark::State& state) {
    Scene scene(50, true);
    // The items' parent is the list itself. front() needs at least one item.
    RectTransform& list = *scene.items.front()->parentRect();
    for (auto _ : state)
        LayoutRebuilder::ForceRebuildLayoutImmediate(list);
}
BENCHMARK(BM_LayoutRebuild50Rows);

void BM_RawRectWrites50Rows(benchmark::State& state) {
    Scene scene(50, true);
    for (auto _ : state)
        for (size_t i = 0; i < scene.items.size(); ++i) {
            RectTransform& rt = *scene.items[i];
            // Anchors at the top left corner, as the positions below are measured from there.
            rt.SetAnchorMin({0, 1});
            rt.SetAnchorMax({0, 1});
            rt.SetSizeDelta({600, 30});
            // The step of 34 is the row height plus the spacing set in Scene, and -15 is half a
            // row: rows 0, 1 and 2 sit at -15, -49 and -83. Changing either value in Scene means
            // changing it here too.
            rt.SetAnchoredPosition({300, -15.0f - 34.0f * static_cast<float>(i)});
        }
}
BENCHMARK(BM_RawRectWrites50Rows);

void BM_DrawBatches100Images(benchmark::State& state) {
    Scene scene(100, false);
    for (auto _ : state) {
        // Called directly, without a world frame around it, so just the batch building is timed.
        scene.ui.renderer().Build();
        benchmark::DoNotOptimize(scene.ui.renderer().vertices().data());
    }
}
BENCHMARK(BM_DrawBatches100Images);

void BM_RawCorners100Images(benchmark::State& state) {
    Scene scene(100, false);
    std::vector<Vector3> out(400);
    for (auto _ : state) {
        // Restarts for each iteration. The buffer holds exactly four corners for each of the 100
        // items, so a larger scene needs a larger buffer.
        size_t k = 0;
        for (RectTransform* rt : scene.items)
            for (const Vector3& c : rt->GetWorldCorners())
                out[k++] = c;
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RawCorners100Images);

void BM_Raycast100Graphics(benchmark::State& state) {
    Scene scene(100, false);
    // Looked up after the Scene is built, since the Scene creates the event system.
    EventSystem* events = EventSystem::current();
    for (auto _ : state)
        benchmark::DoNotOptimize(events->RaycastTop({540, 960}));
}
BENCHMARK(BM_Raycast100Graphics);

void BM_RawRectTests100(benchmark::State& state) {
    Scene scene(100, false);
    for (auto _ : state) {
        // The loop has no early exit, so all 100 rects are tested each time whatever the outcome;
        // the sum keeps the tests from being optimised away.
        int hits = 0;
        for (RectTransform* rt : scene.items)
            hits += RectTransformUtility::RectangleContainsScreenPoint(*rt, {540, 960}) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RawRectTests100);

void BM_SteadyUIFrame100Images(benchmark::State& state) {
    // Nothing is changed between frames, so the time is the upkeep of an idle UI on top of what
    // BM_EmptyWorldFrame measures.
    Scene scene(100, false);
    for (auto _ : state)
        scene.world.StepFrames(1);
}
BENCHMARK(BM_SteadyUIFrame100Images);

void BM_EmptyWorldFrame(benchmark::State& state) {
    Frame empty;
    empty.world.StepFrames(2);
    for (auto _ : state)
        empty.world.StepFrames(1);
}
BENCHMARK(BM_EmptyWorldFrame);

} // namespace

BENCHMARK_MAIN();
