#pragma once
// Template bodies of the component searches; included at the end of GameObject.h.

#include "engine/core/Transform.h"

namespace engine {

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !_activeInHierarchy))
        return;
    GetComponents(out);
    for (Transform* child : _transform->Children())
        child->gameObject().CollectInChildren(out, includeInactive);
}

template <typename T>
T* GameObject::FindInChildren(bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !_activeInHierarchy))
        return nullptr;
    if (T* found = GetComponent<T>())
        return found;
    for (Transform* child : _transform->Children())
        if (T* found = child->gameObject().FindInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (go.IsDestroyed() || (!includeInactive && !go.activeInHierarchy()))
            continue;
        if (T* found = go.GetComponent<T>())
            return found;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine
