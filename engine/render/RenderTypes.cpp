#include "engine/render/RenderTypes.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Shader.h"

#include <stb_image.h>

// Component keys are the members' names as the classes spell them ("_fieldOfView", "_sharedMaterials"); every
// value goes through the public setter, so designer data gets the same checks and clamping as game code.
namespace engine {
namespace {

std::shared_ptr<Object> LoadImage(const std::string& path, const std::string& bytes, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        error = std::string("cannot read the image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, path);
    std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]);
    stbi_image_free(data);
    (void)texture->SetPixels32(std::move(pixels));
    return texture;
}

} // namespace

void MaterialAsset::OnLoaded() {
    const Shader* shader = Shader::Find(_shader);
    if (!shader)
        LogError("Material '" + Name() + "': no shader named '" + _shader + "'; using Standard");
    _material = std::make_shared<Material>(shader ? shader : Shader::Find("Standard"), Name());
    _material->SetColor(_color);
    _material->SetMainTexture(_mainTexture);
    _material->SetMainTextureScale(_mainTextureScale);
    _material->SetMainTextureOffset(_mainTextureOffset);
    _material->SetEmissionColor(_emissionColor);
}

void MeshFilter::RegisterFields(FieldRegistry<MeshFilter>& r) { r.Property("_sharedMesh", &MeshFilter::SetSharedMesh); }

void Renderer::RegisterFields(FieldRegistry<Renderer>& r) {
    r.Property("_sharedMaterials", &Renderer::SetSharedMaterials)
        .Property("_renderingLayerMask", &Renderer::SetRenderingLayerMask)
        .Property("_shadowCastingMode", &Renderer::SetShadowCastingMode)
        .Property("_receiveShadows", &Renderer::SetReceiveShadows)
        .Property("_sortingOrder", &Renderer::SetSortingOrder);
}

void Camera::RegisterFields(FieldRegistry<Camera>& r) {
    r.Property("_fieldOfView", &Camera::SetFieldOfView)
        .Property("_nearClipPlane", &Camera::SetNearClipPlane)
        .Property("_farClipPlane", &Camera::SetFarClipPlane)
        .Property("_clearFlags", &Camera::SetClearFlags)
        .Property("_backgroundColor", &Camera::SetBackgroundColor)
        .Property("_cullingMask", &Camera::SetCullingMask)
        .Property("_depth", &Camera::SetDepth);
}

void Light::RegisterFields(FieldRegistry<Light>& r) {
    r.Property("_type", &Light::SetType)
        .Property("_color", &Light::SetColor)
        .Property("_intensity", &Light::SetIntensity)
        .Property("_shadows", &Light::SetShadows)
        .Property("_shadowStrength", &Light::SetShadowStrength);
}

void RegisterRenderTypes() {
    RegisterEnum<PrimitiveType>(
        {{"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2}, {"Cube", 3}, {"Plane", 4}, {"Quad", 5}});
    RegisterEnum<ShadowCastingMode>({{"Off", 0}, {"On", 1}});
    RegisterEnum<CameraClearFlags>({{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});
    RegisterEnum<LightType>({{"Directional", 0}});
    RegisterEnum<LightShadows>({{"None", 0}, {"Hard", 1}, {"Soft", 2}});
    RegisterAsset<MaterialAsset>("Material");
    for (const char* extension : {".png", ".jpg", ".tga", ".bmp"})
        AssetDatabase::RegisterFileLoader(extension, LoadImage);

    RegisterComponent<MeshFilter>("MeshFilter");
    RegisterComponent<Renderer>("Renderer"); // abstract: the shared fields of the renderers below
    RegisterComponent<MeshRenderer, Renderer>("MeshRenderer");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Light>("Light");
}

} // namespace engine
