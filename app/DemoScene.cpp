/*
 * Builds a small scene from code alone, without a scene file. The camera's aim, the cube and the
 * title all sit at x = 0 and z = 0, which keeps them lined up in view.
 */
#include "app/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/TextLabel.h"

namespace app {

using namespace engine;

void BuildDemoScene() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0.0f, 3.0f, -6.0f});
    // Comes after SetPosition because the rotation depends on where the camera stands: from here
    // it looks down 2.5 units over a distance of 6, at the cube's centre.
    camera->transform().LookAt({0.0f, 0.5f, 0.0f});
    camera->AddComponent<Camera>();

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
    Light* light = sun->AddComponent<Light>();
    light->SetShadows(LightShadows::Soft);
    light->SetShadowStrength(0.8f);

    GameObject* ground = CreatePrimitive(PrimitiveType::Plane);
    // Ground and cube get separate materials, so recolouring one leaves the other alone.
    auto groundMaterial = std::make_shared<Material>(Shader::Find("Standard"), "Ground");
    groundMaterial->SetColor({0.55f, 0.6f, 0.55f, 1.0f});
    ground->GetComponent<MeshRenderer>()->SetSharedMaterial(groundMaterial);

    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    // For a cube with sides of 1, a centre at 0.5 puts the bottom face at y = 0.
    cube->transform().SetPosition({0.0f, 0.5f, 0.0f});
    cube->transform().SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    auto cubeMaterial = std::make_shared<Material>(Shader::Find("Standard"), "Cube");
    cubeMaterial->SetColor({0.9f, 0.35f, 0.2f, 1.0f});
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(cubeMaterial);

    GameObject* title = GameObject::Create("Title");
    title->transform().SetPosition({0.0f, 1.7f, 0.0f});
    auto* label = title->AddComponent<TextLabel>();
    label->SetText("Tumblewick");
    label->SetCharacterSize(0.45f);
    label->SetFaceCamera(true);
}

} // namespace app
