#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;
class World;

// A node of the scene: a transform, a name, a layer, a tag, an active switch and its components.
// Owned by the World; hold it through Ref<GameObject>.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object at the root of the current scene, with a plain Transform.
    static GameObject* Create(std::string name = "GameObject");
    // The same with a transform of a derived kind (the UI's RectTransform).
    template <typename TTransform>
    static GameObject* CreateWith(std::string name) {
        return CreateInternal(std::move(name), std::make_unique<TTransform>());
    }

    [[nodiscard]] Transform& transform() const { return *_transform; }
    [[nodiscard]] World& world() const { return *_world; }

    [[nodiscard]] int layer() const { return _layer; }
    void SetLayer(int layer);
    [[nodiscard]] const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(const std::string& tag) const { return _tag == tag; }

    [[nodiscard]] bool activeSelf() const { return _activeSelf; }
    [[nodiscard]] bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Awake and OnEnable run inside the call when the object is active (deferred while a batch is open).
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        static_cast<Component*>(raw)->_callbacks = detail::CallbacksOf<T>();
        AttachComponent(std::move(component), detail::ExecutionOrderOf<T>());
        return raw;
    }
    // For loaders that create components by registered type name.
    Component* AddComponent(std::unique_ptr<Component> component, int executionOrder);

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->IsDestroyed())
                if (T* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (!c->IsDestroyed())
                if (T* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
    }
    // Pre-order over this object and its descendants; inactive objects only when asked.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <typename T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Changes whenever a component joins or leaves Components() (not on enable switches or destroy marks,
    // which read live); a cache of what an object's components are keeps this to know it is still whole.
    [[nodiscard]] uint32_t ComponentsVersion() const { return _componentsVersion; }

    // Which scene the object belongs to: 0 is the keep-across-scenes scene.
    [[nodiscard]] int SceneHandle() const { return _scene; }

private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    static GameObject* CreateInternal(std::string name, std::unique_ptr<Transform> transform);
    void AttachComponent(std::unique_ptr<Component> component, int executionOrder);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(int scene);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <typename T>
    T* FindInChildren(bool includeInactive) const;

    World* _world = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    int _scene = 1;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    size_t _worldIndex = 0;
    uint32_t _componentsVersion = 0;
};

} // namespace engine

#include "engine/core/GameObjectSearch.inl"
