#include "engine/core/AssetDatabase.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

// A scene written only as designer data: a static floor, a crate dropped onto it, a camera and a light.
// Stepped headless, the crate lands and settles on the floor while the renderers draw with their materials.
TEST(DesignerScene, CrateFallsOntoTheFloorAndRests) {
    Tumblewick::RegisterGameTypes();
    World world;
    world.UseSteppedClock();
    auto& render = world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
    render.SetViewportSize(320, 240);
    AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/tests/data");

    const std::string scene = R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [
        {"type": "BoxCollider", "fields": {"_size": [20, 1, 20]}},
        {"type": "MeshFilter", "fields": {"_sharedMesh": "Cube"}},
        {"type": "MeshRenderer", "fields": {"_sharedMaterials": ["render/Floor.json"]}}]},
      {"name": "Crate", "transform": {"position": [3, 3, 0], "rotation": [0, 30, 0]}, "components": [
        {"type": "Rigidbody", "fields": {"_mass": 4, "_angularDrag": 0.5}},
        {"type": "BoxCollider", "fields": {"_size": [1, 1, 1]}},
        {"type": "MeshFilter", "fields": {"_sharedMesh": "Cube"}},
        {"type": "MeshRenderer", "fields": {"_sharedMaterials": ["render/Crate.json"]}}]},
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3, -10], "rotation": [10, 0, 0]},
       "components": [{"type": "Camera", "fields": {"_fieldOfView": 50, "_clearFlags": "SolidColor"}}]},
      {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
       "components": [{"type": "Light", "fields": {"_intensity": 1.2, "_shadows": "Soft"}}]}
    ]})";
    LoadDiagnostics diagnostics;
    auto description = SceneLoader::ReadText("Drop.json", scene, AssetDatabase::Current(), diagnostics);
    ASSERT_TRUE(description);
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::Build(*description, AssetDatabase::Current(), diagnostics, &roots));
    ASSERT_EQ(roots.size(), 4u);
    GameObject* crate = roots[1];
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(&Camera::main()->gameObject(), roots[2]);

    world.StepFrames(150, 0.02); // three seconds: falls 2.5 m and settles
    const Rigidbody& body = *crate->GetComponent<Rigidbody>();
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->transform().position().x, 3.0f, 0.1f); // over the floor only at its designer size
    EXPECT_LT(body.velocity().Magnitude(), 0.05f);

    // Both renderers drew, each with its material asset's colour.
    world.StepFrames(1, 0.02);
    const auto draws = static_cast<const NullRenderDevice&>(render.Device()).DrawsIn(RenderPass::Opaque);
    for (GameObject* drawn : {roots[0], crate}) {
        const MeshRenderer* renderer = drawn->GetComponent<MeshRenderer>();
        auto it = std::find_if(draws.begin(), draws.end(), [&](const auto& d) { return d.renderer == renderer; });
        ASSERT_NE(it, draws.end()) << drawn->Name() << " was not drawn";
        EXPECT_EQ(it->material, renderer->sharedMaterial().get());
    }
    EXPECT_EQ(roots[0]->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color(0.25f, 0.5f, 0.25f, 1));
}

// A limb template: a kinematic upper arm with a forearm jointed to it by designer data. The forearm hangs
// from the upper arm's lower end and follows it when the upper arm is moved: the joint's connected body is
// the template's own upper arm, not the world.
TEST(DesignerScene, TemplateJointHoldsTheForearmToTheUpperArm) {
    Tumblewick::RegisterGameTypes();
    World world;
    world.UseSteppedClock();
    AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/tests/data");
    auto limb = AssetDatabase::Current().Load<JsonTemplate>("templates/HangingLimb.json");
    ASSERT_TRUE(limb);
    GameObject* upper = Instantiate(*limb, Vector3(0, 5, 0), Quaternion::Identity());
    ASSERT_NE(upper, nullptr);
    Transform& forearm = *upper->transform().GetChild(0);
    ASSERT_EQ(forearm.GetComponent<ConfigurableJoint>()->connectedBody(), upper->GetComponent<Rigidbody>());

    const auto gap = [&] {
        return Vector3::Distance(forearm.TransformPoint(Vector3(0, 0.5f, 0)),
                                 upper->transform().TransformPoint(Vector3(0, -0.5f, 0)));
    };
    world.StepFrames(50, 0.02);
    EXPECT_LT(gap(), 0.05f);
    EXPECT_NEAR(forearm.position().y, 4.0f, 0.05f);

    upper->GetComponent<Rigidbody>()->SetPosition(Vector3(2, 5, 0));
    world.StepFrames(100, 0.02);
    EXPECT_LT(gap(), 0.05f);
    EXPECT_NEAR(forearm.position().x, 2.0f, 0.9f); // still swinging below its new hanging point
}

} // namespace
