#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <type_traits>

// Registration of the classes designer data names. Call these from one function per room (for example
// game's RegisterGameTypes()), once at start-up before any scene or asset loads; calling again is harmless.
//
//   engine::RegisterComponent<Bone>("Bone");                     // fields from Bone::RegisterFields
//   engine::RegisterComponent<Spawner, BaseSpawner>("Spawner");  // BaseSpawner's fields come first
//   engine::RegisterAsset<GlassMaterial, RagdollMaterial>("GlassMaterial");
//   engine::RegisterEnum<BoneType>({{"Skull", 0}, {"RibCage", 1}});   (EnumRegistry.h)
//
// A class lists its fields in `static void RegisterFields(engine::FieldRegistry<T>& r)`; a class without
// one has only its base's fields. The execution order comes from `static constexpr int ExecutionOrder`.
namespace engine {
namespace detail {

void RegisterCoreTypes();

template <typename T, typename Base, typename Root>
std::unique_ptr<TypeInfo> NewTypeInfo(std::string name, TypeFamily family) {
    static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = std::type_index(typeid(T));
    info->family = family;
    info->fieldTarget = [](Object& object) -> void* { return static_cast<void*>(dynamic_cast<T*>(&object)); };
    if constexpr (!std::is_same_v<Base, Root>) {
        const TypeInfo* base = TypeRegistry::Find(std::type_index(typeid(Base)));
        if (!base) {
            LogError("RegisterType: register the base class of '" + info->name + "' before it");
        } else {
            info->base = base;
            for (const FieldInfo& field : base->fields.All()) {
                // The base's reader expects a pointer to Base; ours hands over a pointer to T.
                info->fields.Add(FieldInfo{field.name, [read = field.read](void* target, const JsonNode& value,
                                                                           LoadContext& ctx) {
                                               void* asBase = target ? static_cast<void*>(static_cast<Base*>(
                                                                           static_cast<T*>(target)))
                                                                     : nullptr;
                                               return read(asBase, value, ctx);
                                           }});
            }
        }
    }
    if constexpr (requires(FieldRegistry<T>& r) { T::RegisterFields(r); }) {
        FieldRegistry<T> registry(info->fields);
        T::RegisterFields(registry);
    }
    return info;
}

} // namespace detail

template <typename T, typename Base = Component>
const TypeInfo* RegisterComponent(std::string name, int executionOrder = detail::ExecutionOrderOf<T>()) {
    static_assert(std::is_base_of_v<Component, Base>, "components derive from engine::Component");
    auto info = detail::NewTypeInfo<T, Base, Component>(std::move(name), TypeFamily::Component);
    info->executionOrder = executionOrder;
    if constexpr (!std::is_abstract_v<T>)
        info->createComponent = []() -> std::unique_ptr<Component> {
            return detail::MakeComponent<T>();
        };
    return TypeRegistry::Add(std::move(info));
}

template <typename T, typename Base = DataAsset>
const TypeInfo* RegisterAsset(std::string name) {
    static_assert(std::is_base_of_v<DataAsset, Base>, "data assets derive from engine::DataAsset");
    auto info = detail::NewTypeInfo<T, Base, DataAsset>(std::move(name), TypeFamily::DataAsset);
    if constexpr (!std::is_abstract_v<T>)
        info->createAsset = []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); };
    return TypeRegistry::Add(std::move(info));
}

// A transform kind a scene object can be created with ("transform": {"type": "RectTransform", ...}).
// Its fields are the transform's own (position, rotation, scale for the plain Transform).
template <typename T, typename Base = Transform>
const TypeInfo* RegisterTransform(std::string name) {
    static_assert(std::is_base_of_v<Transform, T>, "transform kinds derive from engine::Transform");
    auto info = detail::NewTypeInfo<T, Base, Object>(std::move(name), TypeFamily::Transform);
    info->createObject = [](std::string objectName) -> GameObject* {
        return GameObject::CreateWith<T>(std::move(objectName));
    };
    return TypeRegistry::Add(std::move(info));
}

} // namespace engine

#define TW_REGISTER_COMPONENT(Type) ::engine::RegisterComponent<Type>(#Type)
