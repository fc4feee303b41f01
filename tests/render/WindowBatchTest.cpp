// Lines, sprites, labels, particles and the outline through the GL device, checked in the screenshot.
#include "FakeGlyphs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "tests/common/GlWindowFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

using window_test::Framebuffer;
using WindowBatch = window_test::GlWindowFixture;

// Each object has its own colour and its own place in the view, so a single screenshot can check
// them all. The probes are world points projected through the same camera that drew the frame.
TEST_F(WindowBatch, GeneratedGeometryAndTheOutlineShowWhereTheyShould) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    // On black, an object that is not drawn leaves its probe near zero and fails the lower bound
    // on its colour.
    camera->SetBackgroundColor(Color::Black());

    // A green line across the top.
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Sprites/Default"), "Line"));
    // With a width of 0.4 the line covers y 2.3 to 2.7; the probe at 2.5 hits its middle.
    line->SetPositions({{-4, 2.5f, 0}, {4, 2.5f, 0}});
    line->SetStartWidth(0.4f);
    line->SetEndWidth(0.4f);
    line->SetStartColor(Color::Green());
    line->SetEndColor(Color::Green());

    // A blue sprite on the left.
    GameObject* spriteObject = GameObject::Create("Sprite");
    spriteObject->transform().SetPosition({-3, 0, 0});
    auto* sprite = spriteObject->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create(std::make_shared<Texture2D>(100, 100, "White")));
    sprite->SetColor(Color::Blue());

    // A red label on the right, facing the camera (its forward points at it).
    GameObject* labelObject = GameObject::Create("Label");
    labelObject->transform().SetPosition({3, 0, 0});
    labelObject->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    auto* label = labelObject->AddComponent<TextLabel>();
    label->SetFont(std::make_shared<render_test::FakeGlyphs>());
    label->SetText("MMM");
    label->SetCharacterSize(1.0f);
    label->SetColor(Color::Red());

    // A burst of white particles at the bottom, held still.
    GameObject* fx = GameObject::Create("Fx");
    fx->transform().SetPosition({0, -2.5f, 0});
    auto* particles = fx->AddComponent<ParticleSystem>();
    // No speed, no emission over time and a point shape: the five particles from Emit stay
    // together at the object's position, where the probe looks.
    particles->SetStartSpeed(0);
    particles->SetRateOverTime(0);
    particles->SetShape(ParticleShape::Point);
    particles->SetStartSize(1.0f);
    particles->Stop(true);
    particles->Emit(5);

    // A grey cube in the middle with a magenta outline.
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    // The default outline picks renderers by this layer mask, so the cube has to carry it to be
    // outlined.
    cube->GetComponent<MeshRenderer>()->SetRenderingLayerMask(OutlineSettings::kDefaultRenderingLayerMask);
    // An unlit material keeps the cube's grey independent of lighting, and this scene has no
    // light. Half of 255 is about 127, the value checked below.
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Material>(Shader::Find("Unlit/Color"), "Grey"));
    cube->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color::Gray());
    render->DefaultOutline()->SetColor(Color::Magenta());
    render->DefaultOutline()->SetWidth(4.0f);

    Framebuffer shot;
    ASSERT_TRUE(Screenshot("tw_window_batch_test.png", shot));
    auto at = [&](Vector3 point) { return shot.At(camera->WorldToScreenPoint(point)); };
    const Framebuffer::Pixel lineRgb = at({0, 2.5f, 0});
    EXPECT_GT(lineRgb.g, 200) << "line";
    EXPECT_LT(lineRgb.r, 50);
    const Framebuffer::Pixel spriteRgb = at({-3, 0, 0});
    EXPECT_GT(spriteRgb.b, 200) << "sprite";
    EXPECT_LT(spriteRgb.g, 50);
    // The label's three half-unit glyph boxes run from x 2.25 to 3.75, from the baseline at 0 up to 0.5.
    const Framebuffer::Pixel labelRgb = at({2.5f, 0.25f, 0});
    // The probe is the centre of the box that spans x 2.25 to 2.75 and y 0 to 0.5.
    EXPECT_GT(labelRgb.r, 200) << "label";
    EXPECT_LT(labelRgb.g, 50);
    const Framebuffer::Pixel fxRgb = at({0, -2.5f, 0});
    // White would sum to 765; the bound leaves room for soft or partly transparent particles.
    EXPECT_GT(fxRgb.r + fxRgb.g + fxRgb.b, 500) << "particles";
    const Framebuffer::Pixel cubeRgb = at({0, 0, -0.5f});
    EXPECT_NEAR(cubeRgb.r, 127, 3) << "cube";
    // The middle of the right edge of the cube's front face. In perspective the nearer face looks
    // larger than the back one, so this edge is the cube's silhouette.
    const Vector3 edge = camera->WorldToScreenPoint({0.5f, 0, -0.5f});
    // The depth is the distance from the camera at z -10 to the face at z -0.5, which is 9.5. Two
    // pixels outwards lands inside the outline, which is 4 wide.
    const Vector3 justOutside = camera->ScreenToWorldPoint({edge.x + 2.0f, edge.y, 9.5f});
    const Framebuffer::Pixel outlineRgb = at(justOutside);
    EXPECT_GT(outlineRgb.r, 200) << "outline";
    EXPECT_GT(outlineRgb.b, 200);
    EXPECT_LT(outlineRgb.g, 50);
}

} // namespace
