/*
 * Connects the render components to designer data. Each RegisterFields binds text keys to setters,
 * and RegisterRenderTypes registers the enum names those values can use, the material asset, the
 * image loaders and the component classes under their data names. MaterialAsset::OnLoaded then
 * turns loaded fields into a runtime Material. The key and type strings are part of the data
 * format, so renaming one breaks existing data even though the code still compiles.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"


// Component keys are the members' names as the classes spell them ("_fieldOfView", "_sharedMaterials"); every
// value goes through the public setter, so designer data gets the same checks and clamping as game code.
namespace engine {
namespace {

// Adapts Texture2D::Decode to the signature that file loaders need. The bytes are only
// reinterpreted, not copied, and a decoding problem is reported through error.
std::shared_ptr<Object> LoadImage(const std::string& path, const std::string& bytes, std::string& error) {
    return Texture2D::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path, error);
}

} // namespace

// Builds the runtime material from the asset's fields, so these must be filled before the call.
// Each call makes a new Material, and holders of an earlier one keep the old object.
void MaterialAsset::OnLoaded() {
    const Shader* shader = Shader::Find(_shader);
    if (!shader)
        LogError("Material '" + Name() + "': no shader named '" + _shader + "'; using Standard");
    // An unknown shader name is logged and replaced, so the asset still gets a material. The
    // fallback relies on a shader being registered as "Standard".
    _material = std::make_shared<Material>(shader ? shader : Shader::Find("Standard"), Name());
    _material->SetColor(_color);
    _material->SetMainTexture(_mainTexture);
    _material->SetMainTextureScale(_mainTextureScale);
    _material->SetMainTextureOffset(_mainTextureOffset);
    _material->SetEmissionColor(_emissionColor);
}

// The mesh is the filter's only key. Materials belong to the renderer and are listed under
// Renderer.
void MeshFilter::RegisterFields(FieldRegistry<MeshFilter>& r) { r.Property("_sharedMesh", &MeshFilter::SetSharedMesh); }

// These keys are shared by the derived renderers, which name Renderer as their base in
// RegisterRenderTypes and so list only their own fields. Setting "_sharedMaterials" also drops a
// private copy made by material().
void Renderer::RegisterFields(FieldRegistry<Renderer>& r) {
    r.Property("_sharedMaterials", &Renderer::SetSharedMaterials)
        .Property("_renderingLayerMask", &Renderer::SetRenderingLayerMask)
        .Property("_shadowCastingMode", &Renderer::SetShadowCastingMode)
        .Property("_receiveShadows", &Renderer::SetReceiveShadows)
        .Property("_sortingOrder", &Renderer::SetSortingOrder);
}

// RenderSystem reads these values each frame. Cameras with a lower "_depth" are drawn first, and
// bit n of "_cullingMask" admits objects on layer n, so a mask of 5 admits layers 0 and 2.
void Camera::RegisterFields(FieldRegistry<Camera>& r) {
    r.Property("_fieldOfView", &Camera::SetFieldOfView)
        .Property("_nearClipPlane", &Camera::SetNearClipPlane)
        .Property("_farClipPlane", &Camera::SetFarClipPlane)
        .Property("_clearFlags", &Camera::SetClearFlags)
        .Property("_backgroundColor", &Camera::SetBackgroundColor)
        .Property("_cullingMask", &Camera::SetCullingMask)
        .Property("_depth", &Camera::SetDepth);
}

// There is no direction key, because the light shines along its transform's forward axis.
// "_intensity" also decides which light is used, since RenderSystem takes only the strongest.
void Light::RegisterFields(FieldRegistry<Light>& r) {
    r.Property("_type", &Light::SetType)
        .Property("_color", &Light::SetColor)
        .Property("_intensity", &Light::SetIntensity)
        .Property("_shadows", &Light::SetShadows)
        .Property("_shadowStrength", &Light::SetShadowStrength);
}

// Keys common to all renderers, such as materials and sorting order, come from Renderer and are
// not repeated here.
void LineRenderer::RegisterFields(FieldRegistry<LineRenderer>& r) {
    r.Property("_positions", &LineRenderer::SetPositions)
        .Property("_useWorldSpace", &LineRenderer::SetUseWorldSpace)
        .Property("_loop", &LineRenderer::SetLoop)
        .Property("_startWidth", &LineRenderer::SetStartWidth)
        .Property("_endWidth", &LineRenderer::SetEndWidth)
        .Property("_widthMultiplier", &LineRenderer::SetWidthMultiplier)
        .Property("_startColor", &LineRenderer::SetStartColor)
        .Property("_endColor", &LineRenderer::SetEndColor)
        .Property("_alignment", &LineRenderer::SetAlignment)
        .Property("_textureMode", &LineRenderer::SetTextureMode)
        .Property("_numCornerVertices", &LineRenderer::SetNumCornerVertices)
        .Property("_numCapVertices", &LineRenderer::SetNumCapVertices);
}

// Burst is a plain value, so its keys are bound directly to data members with Field. No setter
// runs, and any check has to happen in SetBursts or later.
void ParticleSystem::Burst::RegisterFields(FieldRegistry<Burst>& r) {
    r.Field("time", &Burst::time).Field("count", &Burst::count);
}

// "_bursts" takes a list whose entries use the Burst keys above.
void ParticleSystem::RegisterFields(FieldRegistry<ParticleSystem>& r) {
    r.Property("_duration", &ParticleSystem::SetDuration)
        .Property("_loop", &ParticleSystem::SetLoop)
        .Property("_playOnAwake", &ParticleSystem::SetPlayOnAwake)
        .Property("_startLifetime", &ParticleSystem::SetStartLifetime)
        .Property("_startSpeed", &ParticleSystem::SetStartSpeed)
        .Property("_startSize", &ParticleSystem::SetStartSize)
        .Property("_endSize", &ParticleSystem::SetEndSize)
        .Property("_startColor", &ParticleSystem::SetStartColor)
        .Property("_endColor", &ParticleSystem::SetEndColor)
        .Property("_gravityModifier", &ParticleSystem::SetGravityModifier)
        .Property("_maxParticles", &ParticleSystem::SetMaxParticles)
        .Property("_rateOverTime", &ParticleSystem::SetRateOverTime)
        .Property("_bursts", &ParticleSystem::SetBursts)
        .Property("_shape", &ParticleSystem::SetShape)
        .Property("_shapeRadius", &ParticleSystem::SetShapeRadius)
        .Property("_coneAngle", &ParticleSystem::SetConeAngle)
        .Property("_simulationSpace", &ParticleSystem::SetSimulationSpace);
}

// "_color" appears on Light and TextLabel too. Each class fills its own registry, so equal keys do
// not clash.
void SpriteRenderer::RegisterFields(FieldRegistry<SpriteRenderer>& r) {
    r.Property("_sprite", &SpriteRenderer::SetSprite)
        .Property("_color", &SpriteRenderer::SetColor)
        .Property("_flipX", &SpriteRenderer::SetFlipX)
        .Property("_flipY", &SpriteRenderer::SetFlipY);
}

// "_alignment" is also a LineRenderer key, with its own setter there.
void TextLabel::RegisterFields(FieldRegistry<TextLabel>& r) {
    r.Property("_text", &TextLabel::SetText)
        .Property("_color", &TextLabel::SetColor)
        .Property("_characterSize", &TextLabel::SetCharacterSize)
        .Property("_pivot", &TextLabel::SetPivot)
        .Property("_alignment", &TextLabel::SetAlignment)
        .Property("_faceCamera", &TextLabel::SetFaceCamera);
}

// The strings are the spellings that data files use, and each number must match its C++
// enumerator. A new enumerator needs an entry here before data can name it.
void RegisterRenderTypes() {
    RegisterEnum<PrimitiveType>(
        {{"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2}, {"Cube", 3}, {"Plane", 4}, {"Quad", 5}});
    RegisterEnum<ShadowCastingMode>({{"Off", 0}, {"On", 1}});
    RegisterEnum<CameraClearFlags>({{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});
    // Directional is the only light type that data can name.
    RegisterEnum<LightType>({{"Directional", 0}});
    RegisterEnum<LightShadows>({{"None", 0}, {"Hard", 1}, {"Soft", 2}});
    RegisterEnum<LineAlignment>({{"View", 0}, {"TransformZ", 1}});
    RegisterEnum<LineTextureMode>({{"Stretch", 0}, {"Tile", 1}});
    RegisterEnum<ParticleShape>({{"Point", 0}, {"Sphere", 1}, {"Cone", 2}});
    RegisterEnum<ParticleSystemSimulationSpace>({{"Local", 0}, {"World", 1}});
    RegisterEnum<TextAlignment>({{"Left", 0}, {"Center", 1}, {"Right", 2}});
    RegisterAsset<MaterialAsset>("Material");
    // The four formats share one loader. The extension is registered with its leading dot.
    for (const char* extension : {".png", ".jpg", ".tga", ".bmp"})
        AssetDatabase::RegisterFileLoader(extension, LoadImage);

    RegisterComponent<MeshFilter>("MeshFilter");
    RegisterComponent<Renderer>("Renderer"); // abstract: the shared fields of the renderers below
    // The second template argument names the base class whose fields are added to the component's
    // own. A renderer registered without it would not accept keys such as "_sharedMaterials".
    RegisterComponent<MeshRenderer, Renderer>("MeshRenderer");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Light>("Light");
    RegisterComponent<LineRenderer, Renderer>("LineRenderer");
    RegisterComponent<ParticleSystem, Renderer>("ParticleSystem");
    RegisterComponent<SpriteRenderer, Renderer>("SpriteRenderer");
    RegisterComponent<TextLabel, Renderer>("TextLabel");
}

} // namespace engine
