#pragma once

#include "engine/core/FieldList.h"

#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Component;
class DataAsset;
class GameObject;
class Object;

enum class TypeFamily { Component, Transform, DataAsset };

// What the loaders know about one registered class: its name in designer data, how to make one, its
// execution order and its fields (base class fields included). Built by RegisterComponent, RegisterAsset
// or RegisterTransform; never changes afterwards.
struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    TypeFamily family = TypeFamily::Component;
    const TypeInfo* base = nullptr;
    int executionOrder = 0;
    // One of these is set, by family; all null for an abstract class.
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    GameObject* (*createObject)(std::string name) = nullptr;
    std::unique_ptr<DataAsset> (*createAsset)() = nullptr;
    // The object as the void* the field readers expect, or null when it is not of this class.
    void* (*fieldTarget)(Object& object) = nullptr;
    FieldList fields;

    // True for this class and every registered base of it.
    [[nodiscard]] bool IsA(std::type_index other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t->type == other)
                return true;
        return false;
    }
    [[nodiscard]] bool IsAbstract() const { return !createComponent && !createObject && !createAsset; }
};

} // namespace engine
