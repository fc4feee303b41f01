#include "RenderFixture.h"

#include "tests/common/DesignerFieldTable.h"

#include "engine/core/AssetDatabase.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTypes.h"

namespace {

using namespace engine;
using designer_test::FieldCase;
using designer_test::Reads;

class RenderDesignerData : public render_test::RenderFixture {
protected:
    RenderDesignerData() {
        RegisterRenderTypes();
        AssetDatabase::Current().SetRoot(std::string(TW_SOURCE_DIR) + "/tests/data");
    }
};

// Every value differs from the class's default (a light has one type only), so a field that is not applied
// shows.
TEST_F(RenderDesignerData, EveryFieldReachesTheBuiltComponent) {
    const auto twoMaterials = [](GameObject& go) {
        const auto& slots = go.GetComponent<Renderer>()->sharedMaterials();
        return slots.size() == 2 && slots[0] && slots[1] && slots[0]->color() == Color(0.25f, 0.5f, 0.25f, 1) &&
               slots[1]->color() == Color(0.75f, 0.5f, 0.25f, 1);
    };
    const auto sphereMesh = [](GameObject& go) {
        return go.GetComponent<MeshFilter>()->sharedMesh() == GetPrimitiveMesh(PrimitiveType::Sphere);
    };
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
    };
    designer_test::ExpectTableHolds(cases, {"MeshFilter", "MeshRenderer", "Camera", "Light"});
}

TEST_F(RenderDesignerData, BadFieldsAreErrorsNamingThem) {
    struct Bad {
        const char* component;
        const char* fields;
        const char* named; // in the error
    };
    const Bad cases[] = {
        {"Camera", R"({"_fieldOfVeiw": 50})", "_fieldOfVeiw"},
        {"MeshFilter", R"({"_sharedMesh": "Dodecahedron"})", "Dodecahedron"},
        {"MeshFilter", R"({"_sharedMesh": 3})", "built-in mesh"},
        {"MeshRenderer", R"({"_sharedMaterials": ["render/Missing.json"]})", "render/Missing.json"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.fields);
        LogCapture log;
        LoadDiagnostics diagnostics;
        auto roots = designer_test::LoadScene(std::string(R"({"objects": [{"name": "Prop", "components": [{"type": ")") +
                                                  bad.component + R"(", "fields": )" + bad.fields + "}]}]}",
                                              diagnostics);
        EXPECT_TRUE(roots.empty());
        EXPECT_TRUE(log.Contains(bad.named));
        EXPECT_TRUE(log.Contains("Prop"));
    }
}

} // namespace
