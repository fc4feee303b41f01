// Counts heap allocations made while a steady scene renders through the null device. Replaces the global
// operator new for this test binary. The replacement pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "RenderFixture.h"

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
} // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;
using render_test::RenderFixture;

using SteadyFrame = RenderFixture;

TEST_F(SteadyFrame, RendersWithoutHeapAllocation) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>()->SetShadows(LightShadows::Soft);
    for (int i = 0; i < 50; ++i) {
        GameObject* go = CreatePrimitive(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere);
        go->transform().SetPosition({static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10)});
        if (i % 5 == 0)
            go->GetComponent<MeshRenderer>()->SetRenderingLayerMask(1u << 5);
    }
    world.StepFrames(5); // warm-up: starts, queue and record capacities
    g_allocations = 0;
    g_counting = true;
    world.StepFrames(60);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(device->Draws().size(), 50u);
}

} // namespace
