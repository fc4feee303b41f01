#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collision;
class Collider;
class MethodTable;
class ContactTracker;
struct RoutineState;
class Component;

namespace detail {
template <typename T>
std::unique_ptr<Component> MakeComponent();

enum Callback : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kContacts = 8, kAllCallbacks = 15 };
} // namespace detail

// A component attached to a game object. Engine callbacks are virtual and do nothing by default;
// the World calls them in the order the frame loop defines.
//
// Execution order: a class may declare `static constexpr int ExecutionOrder = N;` (lower runs first,
// default 0). It decides the order of creation/enable during scene load and instantiate, and of the
// per-frame calls.
class Component : public Object {
public:
    ~Component() override;

    [[nodiscard]] GameObject& gameObject() const { return *_gameObject; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] const std::string& Name() const override;
    void SetName(std::string name) override;

    // The component's own switch. Transforms are always enabled.
    [[nodiscard]] bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] int ExecutionOrderValue() const { return _executionOrder; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Lifecycle. Awake once, when the object is first active; OnEnable/OnDisable on every switch;
    // Start once before the first update; OnDestroy once, after OnDisable.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Physics callbacks, dispatched on the main thread after each physics step (see engine/physics).
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // UI layout notice: the component's rect changed size (see engine/ui).
    virtual void OnRectTransformDimensionsChange() {}

    // Methods callable by name (Invoke, scene bindings). Classes with named methods override this.
    [[nodiscard]] virtual const MethodTable* Methods() const { return nullptr; }

    // Delayed and repeated calls by name, on game time. Unknown names are logged as errors.
    void Invoke(const std::string& methodName, float delaySeconds);
    void InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatRateSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    [[nodiscard]] bool IsInvoking() const;
    [[nodiscard]] bool IsInvoking(const std::string& methodName) const;

    // Routines die with the host object's deactivation or destruction (not with disabling the component).
    // Starting one on an inactive object logs a warning and returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    friend class ContactTracker;
    template <typename T>
    friend std::unique_ptr<Component> detail::MakeComponent();

    GameObject* _gameObject = nullptr;
    int _executionOrder = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _enabledCalled = false; // OnEnable delivered and not yet matched by OnDisable
    bool _batchPending = false;  // created inside an open creation batch; Awake comes at its end
    bool _isTransform = false;
    bool _destroyCalled = false;
    int32_t _sequence = 0;      // creation order, breaks ties within an execution order
    // Which of FixedUpdate, Update, LateUpdate and the contact and trigger callbacks the class overrides
    // (detail::CallbacksOf); the frame loop and contact dispatch call only those. All of them for a component
    // made where its class was not known.
    uint8_t _callbacks = detail::kAllCallbacks;
    std::vector<RoutineState*> _routines;
};

namespace detail {
template <typename T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::ExecutionOrder; })
        return T::ExecutionOrder;
    else
        return 0;
}

// A class that does not override a callback names Component's own, whose pointer type says so.
template <typename T>
constexpr uint8_t CallbacksOf() {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= kLateUpdate;
    using CollisionCallback = void (Component::*)(const Collision&);
    using TriggerCallback = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionCallback> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), CollisionCallback> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), CollisionCallback> ||
                  !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCallback> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerCallback> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerCallback>)
        mask |= kContacts;
    return mask;
}

// A new T that knows which frame callbacks it has.
template <typename T>
std::unique_ptr<Component> MakeComponent() {
    std::unique_ptr<Component> component = std::make_unique<T>();
    component->_callbacks = CallbacksOf<T>();
    return component;
}
} // namespace detail

} // namespace engine
