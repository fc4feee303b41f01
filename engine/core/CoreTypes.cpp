#include "engine/core/Registration.h"

namespace engine::detail {

// The engine's own designer-visible classes. Called by the registry before its first look-up.
void RegisterCoreTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto transform = NewTypeInfo<Transform, Object, Object>("Transform", TypeFamily::Transform);
    FieldRegistry<Transform> r(transform->fields);
    r.Property("position", &Transform::SetLocalPosition)
        .Property("rotation", &Transform::SetLocalRotation)
        .Property("scale", &Transform::SetLocalScale);
    transform->createObject = [](std::string name) { return GameObject::Create(std::move(name)); };
    TypeRegistry::Add(std::move(transform));
}

} // namespace engine::detail
