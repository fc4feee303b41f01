/*
 * Creates game objects, hands them to the current World and keeps their effective active state in
 * step with their own switch and their ancestors'. Creation and AddComponent both go through
 * AttachComponent, which takes ownership, links the component back to its object and then tells
 * the World. SetActive recomputes this object's state, and UpdateActiveInHierarchy carries a
 * change down the transform tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return CreateInternal(std::move(name), std::make_unique<Transform>()); }

GameObject* GameObject::CreateInternal(std::string name, std::unique_ptr<Transform> transform) {
    World& world = World::Current();
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->SetName(std::move(name));
    go->_world = &world;
    // Ownership moves to the World here, while go stays valid because moving a unique_ptr does not
    // move the object. _world has to be set by now, since AttachComponent below calls through it.
    world.Register(std::move(owned));
    go->_transform = transform.get();
    go->AttachComponent(std::move(transform), 0);
    return go;
}

void GameObject::SetLayer(int layer) {
    // An out-of-range value such as -1 or 32 is logged and the previous layer stays.
    if (layer < 0 || layer > 31) {
        LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]; '" + Name() +
                 "' was given " + std::to_string(layer) + ".");
        return;
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    Transform* parent = _transform->parent();
    // Under an inactive parent, switching on sets _activeSelf but the effective state stays false,
    // so nothing is delivered yet.
    UpdateActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = _activeSelf && parentActive && !IsDestroyed();
    // An unchanged state ends the walk here, because descendants depend on this object only
    // through that state.
    if (now == _activeInHierarchy)
        return;
    _activeInHierarchy = now;
    _world->DeliverActivation(*this, now);
    // A callback may have switched us again; children follow what we are now.
    const auto& children = _transform->Children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->gameObject().UpdateActiveInHierarchy(_activeInHierarchy);
}

void GameObject::SetSceneRecursive(int scene) {
    _scene = scene;
    for (Transform* child : _transform->Children())
        child->gameObject().SetSceneRecursive(scene);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, int executionOrder) {
    Component* raw = component.get();
    AttachComponent(std::move(component), executionOrder);
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, int executionOrder) {
    Component& c = *component;
    c._gameObject = this;
    c._executionOrder = executionOrder;
    _components.push_back(std::move(component));
    ++_componentsVersion;
    if (IsDestroyed()) {
        // Added to an object already on its way out: it dies with it, unannounced.
        c.MarkDestroyed();
        return;
    }
    _world->OnComponentAttached(c);
}

} // namespace engine
