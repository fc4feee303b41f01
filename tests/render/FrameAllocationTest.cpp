// Counts heap allocations made while a steady scene renders through the null device (the shared counter
// replaces operator new for this test program).
#include "RenderFixture.h"
#include "tests/common/CountingAllocator.h"

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"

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
    counting_allocator::Scope counted;
    world.StepFrames(60);
    EXPECT_EQ(counted.Stop(), 0);
    EXPECT_GT(device->Draws().size(), 50u);
}

} // namespace
