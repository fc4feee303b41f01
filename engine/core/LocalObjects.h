#pragma once

#include "engine/core/ObjectReference.h"

#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class HierarchyDescription;
class Object;

// The game objects and components one load built for one file's local ids (a scene with its parts, or one
// template instance), and the template instances placed in it, so references into them resolve.
class LocalObjects {
public:
    void Add(const std::string& id, Object* object) { _objects[id] = object; }
    // An instance placed with local id `id`: its root and the template it was built from.
    void AddInstance(const std::string& id, GameObject* root, const HierarchyDescription& source);
    // Null when nothing of that id (and path) was built.
    [[nodiscard]] Object* Find(const ObjectReference& reference) const;

private:
    struct Instance {
        GameObject* root = nullptr;
        const HierarchyDescription* source = nullptr;
    };
    std::unordered_map<std::string, Object*> _objects;
    std::unordered_map<std::string, Instance> _instances;
};

} // namespace engine
