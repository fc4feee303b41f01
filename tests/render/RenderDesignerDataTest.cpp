/*
 * Checks that render components can be set up from designer JSON: good values reach the built
 * component and bad ones are refused with an error that names the culprit. The fixture registers
 * the render types and points the asset database at a scratch folder, so asset paths in the JSON
 * are relative to that folder. The tests are tables handed to shared helpers; a row gives the
 * component, the JSON and what to look for.
 */
#include "RenderFixture.h"

#include "tests/common/DesignerFieldTable.h"

#include "engine/core/AssetDatabase.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngFile.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

#include <filesystem>
#include <random>

namespace {

using namespace engine;
using designer_test::FieldCase;
using designer_test::Reads;

// Assets in a scratch folder: the test materials (render/Floor.json, render/Crate.json) and a 4 x 2 image,
// sprites/Dot.png.
class RenderDesignerData : public render_test::RenderFixture {
protected:
    RenderDesignerData() {
        RegisterRenderTypes();
        std::random_device rd;
        // The random suffix gives each fixture its own folder, so test programs running side by
        // side do not delete each other's assets.
        _root = std::filesystem::temp_directory_path() / ("tw-render-assets-" + std::to_string(rd()));
        std::filesystem::create_directories(_root / "sprites");
        // The materials are copied out of the source tree, so removing the scratch folder in the
        // destructor leaves the originals alone.
        std::filesystem::copy(std::filesystem::path(TW_SOURCE_DIR) / "tests/data/render", _root / "render");
        // The buffer holds four bytes for each pixel, 4 * 2 * 4 = 32. Width and height differ, so
        // a loader that swapped them would be noticed by the sprite check.
        EXPECT_TRUE(WritePng((_root / "sprites/Dot.png").string(), 4, 2, std::vector<uint8_t>(4 * 2 * 4, 200)));
        AssetDatabase::Current().SetRoot(_root);
    }
    ~RenderDesignerData() override {
        // The overload taking an error code does not report a failed removal by throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    // Scratch folder, created in the constructor and removed with everything in it by the
    // destructor; it is also the asset database's root.
    std::filesystem::path _root;
};

// Every value differs from the class's default (a light has one type only), so a field that is not applied
// shows. Renderer's own fields are set on the mesh renderer.
TEST_F(RenderDesignerData, EveryFieldReachesTheBuiltComponent) {
    // Checks both slots and their order: the first must have Floor.json's colour and the second
    // Crate.json's. The numbers repeat what those two files contain, so they have to be changed
    // together. Size and null are tested before the slots are read, which makes a failed load a
    // failed check and not a crash.
    const auto twoMaterials = [](GameObject& go) {
        const auto& slots = go.GetComponent<Renderer>()->sharedMaterials();
        return slots.size() == 2 && slots[0] && slots[1] && slots[0]->color() == Color(0.25f, 0.5f, 0.25f, 1) &&
               slots[1]->color() == Color(0.75f, 0.5f, 0.25f, 1);
    };
    // Compares pointers, not shapes. This works because the component keeps its mesh alive and a
    // built-in mesh in use is handed out again, so asking for the sphere here returns the very
    // object the loader assigned.
    const auto sphereMesh = [](GameObject& go) {
        return go.GetComponent<MeshFilter>()->sharedMesh() == GetPrimitiveMesh(PrimitiveType::Sphere);
    };
    // A row holds the component's type, the field's name in the JSON, the value as JSON text, and
    // a check run on the built object. Reads makes the usual check from a getter and the expected
    // value; lambdas serve where one comparison is not enough. Masks are plain numbers: 6 sets
    // bits 1 and 2, 5 sets bits 0 and 2. The colours use fractions such as 0.25 and 0.75, which a
    // float holds exactly.
    const std::vector<FieldCase> cases = {
        {"MeshFilter", "_sharedMesh", R"("Sphere")", sphereMesh},
        {"MeshRenderer", "_sharedMaterials", R"(["render/Floor.json", "render/Crate.json"])", twoMaterials},
        {"MeshRenderer", "_renderingLayerMask", "6", Reads(&Renderer::renderingLayerMask, 6u)},
        {"MeshRenderer", "_shadowCastingMode", R"("Off")", Reads(&Renderer::shadowCastingMode, ShadowCastingMode::Off)},
        {"MeshRenderer", "_receiveShadows", "false", Reads(&Renderer::receiveShadows, false)},
        {"MeshRenderer", "_sortingOrder", "3", Reads(&Renderer::sortingOrder, 3)},
        {"Camera", "_fieldOfView", "45", Reads(&Camera::fieldOfView, 45.0f)},
        {"Camera", "_nearClipPlane", "0.5", Reads(&Camera::nearClipPlane, 0.5f)},
        {"Camera", "_farClipPlane", "200", Reads(&Camera::farClipPlane, 200.0f)},
        {"Camera", "_clearFlags", R"("SolidColor")", Reads(&Camera::clearFlags, CameraClearFlags::SolidColor)},
        {"Camera", "_backgroundColor", "[0.25, 0.5, 0.75, 1]",
         Reads(&Camera::backgroundColor, Color(0.25f, 0.5f, 0.75f, 1))},
        {"Camera", "_cullingMask", "5", Reads(&Camera::cullingMask, 5u)},
        {"Camera", "_depth", "2", Reads(&Camera::depth, 2.0f)},
        {"Light", "_type", R"("Directional")", Reads(&Light::type, LightType::Directional)},
        {"Light", "_color", "[1, 0.5, 0.25, 1]", Reads(&Light::color, Color(1, 0.5f, 0.25f, 1))},
        {"Light", "_intensity", "2", Reads(&Light::intensity, 2.0f)},
        {"Light", "_shadows", R"("Soft")", Reads(&Light::shadows, LightShadows::Soft)},
        {"Light", "_shadowStrength", "0.5", Reads(&Light::shadowStrength, 0.5f)},
        {"LineRenderer", "_positions", "[[0, 0, 0], [1, 2, 3]]",
         Reads(&LineRenderer::positions, std::vector<Vector3>{{0, 0, 0}, {1, 2, 3}})},
        {"LineRenderer", "_useWorldSpace", "false", Reads(&LineRenderer::useWorldSpace, false)},
        {"LineRenderer", "_loop", "true", Reads(&LineRenderer::loop, true)},
        {"LineRenderer", "_startWidth", "0.2", Reads(&LineRenderer::startWidth, 0.2f)},
        {"LineRenderer", "_endWidth", "0.1", Reads(&LineRenderer::endWidth, 0.1f)},
        {"LineRenderer", "_widthMultiplier", "2", Reads(&LineRenderer::widthMultiplier, 2.0f)},
        {"LineRenderer", "_startColor", "[1, 0, 0, 1]", Reads(&LineRenderer::startColor, Color(1, 0, 0, 1))},
        {"LineRenderer", "_endColor", "[0, 0, 1, 0.5]", Reads(&LineRenderer::endColor, Color(0, 0, 1, 0.5f))},
        {"LineRenderer", "_alignment", R"("TransformZ")", Reads(&LineRenderer::alignment, LineAlignment::TransformZ)},
        {"LineRenderer", "_textureMode", R"("Tile")", Reads(&LineRenderer::textureMode, LineTextureMode::Tile)},
        {"LineRenderer", "_numCornerVertices", "4", Reads(&LineRenderer::numCornerVertices, 4)},
        {"LineRenderer", "_numCapVertices", "2", Reads(&LineRenderer::numCapVertices, 2)},
        {"ParticleSystem", "_duration", "2", Reads(&ParticleSystem::duration, 2.0f)},
        {"ParticleSystem", "_loop", "false", Reads(&ParticleSystem::loop, false)},
        {"ParticleSystem", "_playOnAwake", "false", Reads(&ParticleSystem::playOnAwake, false)},
        {"ParticleSystem", "_startLifetime", "1.5", Reads(&ParticleSystem::startLifetime, 1.5f)},
        {"ParticleSystem", "_startSpeed", "3", Reads(&ParticleSystem::startSpeed, 3.0f)},
        {"ParticleSystem", "_startSize", "0.5", Reads(&ParticleSystem::startSize, 0.5f)},
        {"ParticleSystem", "_endSize", "0.25", Reads(&ParticleSystem::endSize, 0.25f)},
        {"ParticleSystem", "_startColor", "[1, 1, 0, 1]", Reads(&ParticleSystem::startColor, Color(1, 1, 0, 1))},
        {"ParticleSystem", "_endColor", "[1, 0, 0, 0]", Reads(&ParticleSystem::endColor, Color(1, 0, 0, 0))},
        {"ParticleSystem", "_gravityModifier", "0.5", Reads(&ParticleSystem::gravityModifier, 0.5f)},
        {"ParticleSystem", "_maxParticles", "64", Reads(&ParticleSystem::maxParticles, 64)},
        {"ParticleSystem", "_rateOverTime", "0", Reads(&ParticleSystem::rateOverTime, 0.0f)},
        {"ParticleSystem", "_bursts", R"([{"time": 0, "count": 30}, {"time": 0.5, "count": 5}])",
         [](GameObject& go) {
             // The order of the bursts must survive as well: 30 particles at the start, then 5 at
             // half a second. The size is tested first, so the indexing below it stays in range.
             const auto& b = go.GetComponent<ParticleSystem>()->bursts();
             return b.size() == 2 && b[0].time == 0.0f && b[0].count == 30 && b[1].time == 0.5f && b[1].count == 5;
         }},
        {"ParticleSystem", "_shape", R"("Sphere")", Reads(&ParticleSystem::shape, ParticleShape::Sphere)},
        {"ParticleSystem", "_shapeRadius", "0.3", Reads(&ParticleSystem::shapeRadius, 0.3f)},
        {"ParticleSystem", "_coneAngle", "40", Reads(&ParticleSystem::coneAngle, 40.0f)},
        {"ParticleSystem", "_simulationSpace", R"("World")",
         Reads(&ParticleSystem::simulationSpace, ParticleSystemSimulationSpace::World)},
        {"SpriteRenderer", "_sprite", R"("sprites/Dot.png")",
         [](GameObject& go) {
             // The sprite and its texture are both tested for null before the size is read; 4 x 2
             // is the size of the image the fixture wrote, which shows that this file was loaded.
             const auto& sprite = go.GetComponent<SpriteRenderer>()->sprite();
             return sprite && sprite->texture() && sprite->texture()->width() == 4 && sprite->texture()->height() == 2;
         }},
        {"SpriteRenderer", "_color", "[0.5, 0.5, 1, 1]", Reads(&SpriteRenderer::color, Color(0.5f, 0.5f, 1, 1))},
        {"SpriteRenderer", "_flipX", "true", Reads(&SpriteRenderer::flipX, true)},
        {"SpriteRenderer", "_flipY", "true", Reads(&SpriteRenderer::flipY, true)},
        {"TextLabel", "_text", R"("x5")", Reads(&TextLabel::text, std::string("x5"))},
        {"TextLabel", "_color", "[1, 0.75, 0, 1]", Reads(&TextLabel::color, Color(1, 0.75f, 0, 1))},
        {"TextLabel", "_characterSize", "0.6", Reads(&TextLabel::characterSize, 0.6f)},
        {"TextLabel", "_pivot", "[0, 1]", Reads(&TextLabel::pivot, Vector2(0, 1))},
        {"TextLabel", "_alignment", R"("Left")", Reads(&TextLabel::alignment, TextAlignment::Left)},
        {"TextLabel", "_faceCamera", "true", Reads(&TextLabel::faceCamera, true)},
    };
    // Renderer is listed although no row has it as its component: its fields are covered by rows
    // that set them on a MeshRenderer.
    designer_test::ExpectTableHolds(cases, {"MeshFilter", "Renderer", "MeshRenderer", "Camera", "Light", "LineRenderer",
                                            "ParticleSystem", "SpriteRenderer", "TextLabel"});
}

TEST_F(RenderDesignerData, BadFieldsAreErrorsNamingThem) {
    // A row holds the component's type, its JSON and the text the error has to contain. The rows
    // cover an unknown key, an unknown mesh name, a number where a name belongs, a missing file, a
    // file that exists but is no image, and an unknown key nested inside a list entry. The
    // misspelt keys are the point of their rows: spelled correctly, they would load and the test
    // would fail.
    designer_test::ExpectLoadRefused(
        {
            {"Camera", R"({"_fieldOfVeiw": 50})", "_fieldOfVeiw"},
            {"MeshFilter", R"({"_sharedMesh": "Dodecahedron"})", "Dodecahedron"},
            {"MeshFilter", R"({"_sharedMesh": 3})", "built-in mesh"},
            {"MeshRenderer", R"({"_sharedMaterials": ["render/Missing.json"]})", "render/Missing.json"},
            {"SpriteRenderer", R"({"_sprite": "render/Floor.json"})", "render/Floor.json"},
            {"ParticleSystem", R"({"_bursts": [{"time": 0, "cuont": 3}]})", "cuont"},
        },
        "Prop");
}

} // namespace
