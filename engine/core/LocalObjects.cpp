/*
 * Resolves references to built objects: a plain id is looked up directly, while a path into an
 * instance becomes child indices through its template, then is walked from the instance's root.
 */
#include "engine/core/LocalObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyDescription.h"
#include "engine/core/Transform.h"

namespace engine {

void LocalObjects::AddInstance(const std::string& id, GameObject* root, const HierarchyDescription& source) {
    // Only the template's address is kept, so it must outlive later lookups; a repeated id
    // replaces the earlier instance.
    _instances[id] = Instance{root, &source};
}

Object* LocalObjects::Find(const ObjectReference& reference) const {
    if (!reference.IntoInstance()) {
        auto it = _objects.find(reference.id);
        return it == _objects.end() ? nullptr : it->second;
    }
    auto it = _instances.find(reference.id);
    if (it == _instances.end())
        return nullptr;
    std::vector<int> route;
    std::string error;
    if (!it->second.source->FindPath(reference.path, route, error))
        return nullptr;
    // The built instance mirrors its template until the first Awake, which has not run yet.
    GameObject* at = it->second.root;
    // Route {1, 0} leads to the first child of the root's second child; an empty route yields the
    // root.
    for (int index : route) {
        Transform* child = index < at->transform().childCount() ? at->transform().GetChild(index) : nullptr;
        if (!child)
            return nullptr;
        at = &child->gameObject();
    }
    return at;
}

} // namespace engine
