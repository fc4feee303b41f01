/*
 * Drives the render system through a fixture world and checks what the null device recorded, so no
 * pixels are compared. Tests arrange objects, materials or cameras, step the world with Frame(),
 * then read Drawn() for one render pass or query the device and system directly. Changes made
 * between frames show in the recordings only after the next Frame(), so the order is change, step,
 * read. Small helpers build the distinct materials and the two-part mesh that several tests share.
 */
#include "RenderFixture.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"

namespace {

using namespace engine;
using render_test::RenderFixture;

// Each call makes a new instance, even for the same name and colour, so tests can tell materials
// apart by pointer.
std::shared_ptr<Material> Lit(const char* name, Color color = Color::White()) {
    auto m = std::make_shared<Material>(Shader::Find("Standard"), name);
    m->SetColor(color);
    return m;
}

// Two triangles in two sub-meshes (slots 0 and 1).
std::shared_ptr<Mesh> TwoPartMesh() {
    // Vertices and the sub-mesh count are set before the triangles, which refer to both by index.
    // The two triangles share the edge between vertices 1 and 2 and have the same winding, so
    // together they form one unit square facing one way.
    auto mesh = std::make_shared<Mesh>("TwoPart");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh->SetSubMeshCount(2);
    EXPECT_TRUE(mesh->SetTriangles({0, 1, 2}, 0));
    EXPECT_TRUE(mesh->SetTriangles({2, 1, 3}, 1));
    return mesh;
}

using RenderSystemTest = RenderFixture;

// A renderer can leave the registry in three ways: its component is disabled, its object is
// deactivated, or its object is destroyed. Each cube takes one of them, so the count falls from 3
// to 0 only if all three are handled.
TEST_F(RenderSystemTest, RegistryFollowsEnableDisableAndDestroy) {
    GameObject* a = CreatePrimitive(PrimitiveType::Cube);
    GameObject* b = CreatePrimitive(PrimitiveType::Cube);
    GameObject* c = CreatePrimitive(PrimitiveType::Cube);
    Frame();
    EXPECT_EQ(system->RendererCount(), 3u);
    EXPECT_EQ(Drawn(RenderPass::Opaque).size(), 3u);

    a->GetComponent<MeshRenderer>()->SetEnabled(false);
    b->SetActive(false);
    Destroy(c);
    Frame();
    EXPECT_EQ(system->RendererCount(), 0u);
    EXPECT_TRUE(Drawn(RenderPass::Opaque).empty());

    // Only b comes back, so exactly one draw is expected. The size is asserted because the next
    // line indexes the first element.
    b->SetActive(true);
    Frame();
    ASSERT_EQ(Drawn(RenderPass::Opaque).size(), 1u);
    EXPECT_EQ(Drawn(RenderPass::Opaque)[0].renderer, b->GetComponent<MeshRenderer>());
}

// The expected lists hold raw material pointers; red and blue stay alive for the whole test, so
// the comparison is by identity and not by colour.
TEST_F(RenderSystemTest, EachSubMeshDrawsWithTheMaterialOfItsSlot) {
    GameObject* go = GameObject::Create("Part");
    go->AddComponent<MeshFilter>()->SetSharedMesh(TwoPartMesh());
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto red = Lit("Red", Color::Red());
    auto blue = Lit("Blue", Color::Blue());

    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Material>> slots;
        std::vector<std::pair<int, const Material*>> expected; // (sub-mesh, material)
    };
    const Case cases[] = {
        {"one slot per sub-mesh", {red, blue}, {{0, red.get()}, {1, blue.get()}}},
        {"slots swapped", {blue, red}, {{0, blue.get()}, {1, red.get()}}},
        {"one slot serves every sub-mesh", {red}, {{0, red.get()}, {1, red.get()}}},
        {"an empty slot skips its sub-mesh", {nullptr, blue}, {{1, blue.get()}}},
        {"no slots draw nothing", {}, {}},
    };
    // The same renderer goes through all cases, so each new list must replace the previous one
    // entirely, down to the empty list at the end.
    for (const Case& c : cases) {
        renderer->SetSharedMaterials(c.slots);
        Frame();
        // The vectors are compared in order, so draws must come in sub-mesh order too: {blue, red}
        // still gives sub-mesh 0 first, now with blue. A single {red} gives (0, red) and (1, red),
        // while {nullptr, blue} gives only (1, blue), with no fallback material for the null slot.
        std::vector<std::pair<int, const Material*>> drawn;
        for (const auto& d : Drawn(RenderPass::Opaque))
            drawn.emplace_back(d.subMesh, d.material);
        EXPECT_EQ(drawn, c.expected) << c.what;
    }
}

TEST_F(RenderSystemTest, MaterialCopyTouchesOnlyItsRenderer) {
    auto shared = Lit("Shared", Color::White());
    GameObject* a = CreatePrimitive(PrimitiveType::Cube);
    GameObject* b = CreatePrimitive(PrimitiveType::Cube);
    b->transform().SetPosition({2, 0, 0});
    a->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
    b->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);

    // Asking for material() detaches this renderer from the shared one. The colour is then set on
    // the copy, so b and the shared material must stay white.
    std::shared_ptr<Material> own = a->GetComponent<MeshRenderer>()->material();
    own->SetColor(Color::Red());
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->material(), own) << "the copy is made once";
    Frame();
    for (const auto& d : Drawn(RenderPass::Opaque)) {
        if (d.renderer == a->GetComponent<MeshRenderer>())
            EXPECT_EQ(d.color, Color::Red());
        else
            EXPECT_EQ(d.color, Color::White());
    }
    EXPECT_EQ(shared->color(), Color::White());
}

TEST_F(RenderSystemTest, CameraSkipsHiddenLayersAndWhatIsOutsideItsView) {
    struct Case {
        const char* what;
        Vector3 position;
        int layer;
        uint32_t cullingMask;
        bool drawn;
    };
    const Case cases[] = {
        {"in front", {0, 0, 0}, 0, 0xFFFFFFFFu, true},
        {"layer not in the mask", {0, 0, 0}, 8, ~(1u << 8), false},
        {"layer in the mask", {0, 0, 0}, 8, 1u << 8, true},
        {"behind the camera", {0, 0, -20}, 0, 0xFFFFFFFFu, false},
        {"beyond the far plane", {0, 0, 2000}, 0, 0xFFFFFFFFu, false},
        {"off to the side", {100, 0, 0}, 0, 0xFFFFFFFFu, false},
        {"partly in view", {6.3f, 0, 0}, 0, 0xFFFFFFFFu, true},
    };
    // One cube serves every case; position, layer and mask are all set each time so that nothing
    // carries over. The camera stands at z -10 looking towards +Z, so z -20 is 10 units behind it.
    // The mask ~(1u << 8) clears only bit 8, which hides layer 8 and no other.
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    for (const Case& c : cases) {
        cube->transform().SetPosition(c.position);
        cube->SetLayer(c.layer);
        camera->SetCullingMask(c.cullingMask);
        Frame();
        EXPECT_EQ(Drawn(RenderPass::Opaque).size(), c.drawn ? 1u : 0u) << c.what;
    }
}

// Renderers keep their world matrix and bounds between frames: whatever moves them (their own transform, a
// parent) or changes their mesh in place must show in the next frame's draw and culling.
TEST_F(RenderSystemTest, DrawsFollowMovesOfParentsAndEditsOfTheMesh) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->transform().SetParent(&parent->transform(), false);
    auto mesh = TwoPartMesh();
    cube->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    cube->GetComponent<MeshRenderer>()->SetSharedMaterials({Lit("a"), Lit("b")});
    Frame();
    ASSERT_EQ(Drawn(RenderPass::Opaque).size(), 2u);

    parent->transform().SetPosition({1.0f, 2.0f, 0.0f});
    Frame();
    ASSERT_EQ(Drawn(RenderPass::Opaque).size(), 2u);
    // Transforming the local origin by the model matrix yields its translation, which must equal
    // the parent's new position although the cube's own transform was not touched.
    const Vector3 origin = Drawn(RenderPass::Opaque)[0].model.MultiplyPoint({0, 0, 0});
    EXPECT_NEAR(Vector3::Distance(origin, {1, 2, 0}), 0.0f, 1e-5f) << "drawn where the parent took it";

    // The mesh moved out of view by its own vertices, then the parent brings it back.
    mesh->SetVertices({{100, 0, 0}, {100, 1, 0}, {101, 0, 0}, {101, 1, 0}});
    Frame();
    EXPECT_TRUE(Drawn(RenderPass::Opaque).empty()) << "culled by the edited mesh's bounds";
    // Vertices at x 100 to 101 under a parent at x -100 land at world x 0 to 1, in view again.
    // This needs the edited mesh bounds and the moved parent to be combined; a stale value of
    // either would leave the mesh culled.
    parent->transform().SetPosition({-100.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(Drawn(RenderPass::Opaque).size(), 2u);
}

// Headless without a screenshot nobody sees the frame: with unseen frames off nothing reaches the device,
// until a screenshot is asked for.
TEST_F(RenderSystemTest, UnseenFramesDrawNothingUntilAScreenshotIsAsked) {
    CreatePrimitive(PrimitiveType::Cube);
    system->SetDrawUnseenFrames(false);
    Frame(3);
    // The device counters stay at 0, yet FramesRendered() still advances to 3: skipped frames
    // count for the system.
    EXPECT_EQ(device->FramesBegun(), 0);
    EXPECT_EQ(device->TotalDraws(), 0);
    EXPECT_EQ(system->FramesRendered(), 3);
    LogCapture log; // the null device has no pixels to write
    // The request lets the next frame through to the device, which makes it the first one begun
    // there.
    system->RequestScreenshot("/tmp/never.png");
    Frame();
    EXPECT_EQ(device->FramesBegun(), 1);
    EXPECT_EQ(Drawn(RenderPass::Opaque).size(), 1u);
}

TEST_F(RenderSystemTest, OutlineDrawsRenderersSharingItsRenderingLayerInItsColour) {
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    auto* renderer = cube->GetComponent<MeshRenderer>();
    Frame();
    EXPECT_TRUE(Drawn(RenderPass::Outline).empty()) << "the default rendering layer has no outline";

    // The new mask replaces the default one and matches the default outline through bit 5. The
    // object stays in the opaque pass, so this mask selects outlines and does not hide the object.
    renderer->SetRenderingLayerMask(1u << 5);
    system->DefaultOutline()->SetColor(Color::Yellow());
    Frame();
    auto outlined = Drawn(RenderPass::Outline);
    ASSERT_EQ(outlined.size(), 1u);
    EXPECT_EQ(outlined[0].renderer, renderer);
    EXPECT_EQ(outlined[0].outlineColor, Color::Yellow());
    EXPECT_EQ(Drawn(RenderPass::Opaque).size(), 1u) << "the object itself is still drawn";

    auto second = std::make_shared<OutlineSettings>();
    second->SetRenderingLayerMask(1u << 7);
    second->SetColor(Color::Cyan());
    system->AddOutline(second);
    // The renderer now shares bit 5 with the default outline and bit 7 with the second, and is
    // drawn once for each. The default outline comes first, so the added cyan one is at index 1.
    renderer->SetRenderingLayerMask((1u << 5) | (1u << 7));
    Frame();
    outlined = Drawn(RenderPass::Outline);
    ASSERT_EQ(outlined.size(), 2u);
    EXPECT_EQ(outlined[1].outlineColor, Color::Cyan());

    // Bit 0 alone overlaps neither outline, so both draws disappear.
    renderer->SetRenderingLayerMask(1u);
    Frame();
    EXPECT_TRUE(Drawn(RenderPass::Outline).empty());
}

TEST_F(RenderSystemTest, ShadowPassDrawsCastersOnlyWhenTheLightHasShadows) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, 0, 0));
    Light* light = sun->AddComponent<Light>();
    GameObject* caster = CreatePrimitive(PrimitiveType::Cube);
    GameObject* noCaster = CreatePrimitive(PrimitiveType::Sphere);
    noCaster->GetComponent<MeshRenderer>()->SetShadowCastingMode(ShadowCastingMode::Off);

    // A new light shines without shadows: the device receives it as enabled, with the sun's
    // forward as its direction, but no shadow draws are recorded.
    Frame();
    EXPECT_TRUE(Drawn(RenderPass::Shadow).empty());
    EXPECT_TRUE(device->LastLight().enabled);
    EXPECT_EQ(device->LastLight().direction, sun->transform().forward());

    light->SetShadows(LightShadows::Hard);
    Frame();
    auto shadow = Drawn(RenderPass::Shadow);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0].renderer, caster->GetComponent<MeshRenderer>());
    EXPECT_TRUE(device->LastLight().shadows);

    // The shadow setting is still Hard here, so disabling the light must be enough to stop the
    // shadow pass.
    light->SetEnabled(false);
    Frame();
    EXPECT_FALSE(device->LastLight().enabled);
    EXPECT_TRUE(Drawn(RenderPass::Shadow).empty());
}

TEST_F(RenderSystemTest, ScreenshotFromTheNullDeviceFailsWithAnErrorNamingTheFile) {
    LogCapture log;
    system->RequestScreenshot("/tmp/never.png");
    Frame();
    // The result is an optional, so an attempt that failed differs from no attempt; it must hold a
    // value before it is dereferenced.
    ASSERT_TRUE(system->LastScreenshotOk().has_value());
    EXPECT_FALSE(*system->LastScreenshotOk());
    EXPECT_EQ(log.Count(LogLevel::Error, "/tmp/never.png"), 1);
}

TEST_F(RenderSystemTest, WithoutACameraTheFrameIsOnlyCleared) {
    CreatePrimitive(PrimitiveType::Cube);
    camera->SetEnabled(false);
    Frame();
    EXPECT_TRUE(device->Draws().empty());
    // Frames without a camera are still ended on the device, one for each world frame, though
    // nothing is drawn in them.
    EXPECT_EQ(device->FramesEnded(), world.TimeData().frameCount);
}

// The lower depth draws first. The overlay clears depth but not colour, so the first camera's
// image remains beneath its own. No object is needed, because passes are recorded even when they
// hold no draws.
TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndDepthOnlyCamerasKeepTheColour) {
    GameObject* second = GameObject::Create("Overlay Camera");
    second->transform().SetPosition({0, 5, -10});
    Camera* overlay = second->AddComponent<Camera>();
    overlay->SetDepth(5);
    overlay->SetClearFlags(CameraClearFlags::Depth);
    camera->SetDepth(0);
    Frame();
    // Other passes are filtered out, leaving one opaque pass per camera in drawing order; the
    // differing camera positions then tell which is which.
    std::vector<NullRenderDevice::RecordedPass> opaque;
    for (const auto& p : device->Passes())
        if (p.pass == RenderPass::Opaque)
            opaque.push_back(p);
    ASSERT_EQ(opaque.size(), 2u);
    EXPECT_EQ(opaque[0].cameraPosition, Vector3(0, 0, -10));
    EXPECT_TRUE(opaque[0].clearColor);
    EXPECT_EQ(opaque[1].cameraPosition, Vector3(0, 5, -10));
    EXPECT_FALSE(opaque[1].clearColor);
    EXPECT_TRUE(opaque[1].clearDepth);
}

} // namespace
