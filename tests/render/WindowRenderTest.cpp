// Opens a real window with the GL renderer, draws a small lit scene and checks the screenshot's pixels.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "tests/common/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

using namespace engine;

using window_test::Framebuffer;
using Pixel = Framebuffer::Pixel;

// Packs red, green and blue into one number per pixel, so (1, 2, 3) becomes 0x010203, and counts
// the different ones. Alpha is left out, and an empty frame gives 0.
[[nodiscard]] size_t DistinctColours(const Framebuffer& frame) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i < frame.rgba.size(); i += 4)
        colours.insert(static_cast<uint32_t>(frame.rgba[i]) << 16 | static_cast<uint32_t>(frame.rgba[i + 1]) << 8 |
                       frame.rgba[i + 2]);
    return colours.size();
}

using WindowRender = window_test::GlWindowFixture;

TEST_F(WindowRender, DrawsALitShadowedCubeWhereTheCameraSeesIt) {
    EXPECT_NE(window->VideoDriver(), "offscreen") << "this test is about a real window";

    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform().SetPosition({0, 3, -6});
    // Comes after SetPosition, because the direction to look in depends on where the camera
    // stands.
    cameraObject->transform().LookAt({0, 0.5f, 0});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor({0.1f, 0.2f, 0.6f, 1});

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(45, 60, 0)); // down, towards +X and a little +Z
    Light* light = sun->AddComponent<Light>();
    light->SetShadows(LightShadows::Hard);
    // At full strength the shadowed ground gets none of the sun's direct light, which gives the
    // comparison at the end a clear margin.
    light->SetShadowStrength(1.0f);

    GameObject* ground = CreatePrimitive(PrimitiveType::Plane);
    auto grey = std::make_shared<Material>(Shader::Find("Standard"), "Ground");
    grey->SetColor({0.6f, 0.6f, 0.6f, 1});
    ground->GetComponent<MeshRenderer>()->SetSharedMaterial(grey);

    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    // The cube is one unit high, so raising it by half a unit rests it on the ground, with its top
    // at y 1.
    cube->transform().SetPosition({0, 0.5f, 0});
    auto red = std::make_shared<Material>(Shader::Find("Standard"), "Red");
    red->SetColor({0.9f, 0.1f, 0.1f, 1});
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(red);

    Framebuffer shot;
    ASSERT_TRUE(Screenshot("tw_window_render_test.png", shot));
    EXPECT_EQ(shot.width, window->DrawableWidth());
    EXPECT_GT(DistinctColours(shot), 8u) << "the frame is not one flat colour";

    const Pixel sky = shot.At(5, shot.height - 5);
    // The background's blue of 0.6 is about 153 and its red of 0.1 about 26, well over the 60
    // asked for.
    EXPECT_GT(sky.b, sky.r + 60) << "the clear colour fills the top";

    // Light travels (0.61, -0.71, 0.35): the top gets cos 45, the front (-Z) face about a third.
    const Pixel top = shot.At(camera->WorldToScreenPoint({0, 1.0f, 0}));
    const Pixel front = shot.At(camera->WorldToScreenPoint({0, 0.5f, -0.5f}));
    for (const Pixel& p : {top, front}) {
        EXPECT_GT(p.r, 2 * p.g + 20) << "the cube is red where it should be";
        EXPECT_GT(p.r, 2 * p.b + 20);
    }
    // With the same material on both faces, the difference comes from the angle to the light:
    // about 0.71 for the top against 0.35 for the front.
    EXPECT_GT(top.r, front.r + 30) << "the face turned to the light is brighter";

    // Ground beside the cube: in its shadow on the +X side, lit on the -X side.
    const Pixel shadowed = shot.At(camera->WorldToScreenPoint({0.9f, 0, 0.3f}));
    // From the shadowed point (0.9, 0, 0.3), going back against the light for 0.65 units reaches
    // the cube's side at x 0.5, at about y 0.46 and z 0.07, so the cube blocks the sun. From this
    // mirrored point the same way leads off from the cube.
    const Pixel lit = shot.At(camera->WorldToScreenPoint({-0.9f, 0, 0.3f}));
    // Whole-number form of "less than three quarters as bright": a lit sum of 400 needs a shadowed
    // sum below 300.
    EXPECT_LT(shadowed.Sum() * 4, lit.Sum() * 3) << "the cube casts a shadow";
    EXPECT_LT(std::abs(lit.r - lit.g), 20) << "the ground is grey";
}

} // namespace
