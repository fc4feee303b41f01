#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace engine {

// A widget's callback list (a button's click, a slider's value change). Listeners added in code are
// removed by identity (the same object and member function) or by the id a free listener returned;
// listeners whose object has been destroyed are skipped. Persistent calls from scene data, when the
// widget has them, run before the code listeners. Invoking allocates nothing.
template <typename... Args>
class UIEvent {
public:
    using ListenerId = typename Event<Args...>::SubscriptionId;

    template <typename T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        _listeners.Add(target, method);
    }
    template <typename T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        _listeners.Remove(target, method);
    }
    // `owner`, when given, ties the listener's life to an engine object.
    ListenerId AddListener(std::function<void(Args...)> listener, const Object* owner = nullptr) {
        return _listeners.Add(std::move(listener), owner);
    }
    void RemoveListener(ListenerId id) { _listeners.Remove(id); }
    // Removes the code listeners; persistent calls stay.
    void RemoveAllListeners() { _listeners.Clear(); }
    [[nodiscard]] size_t ListenerCount() const { return _listeners.HandlerCount(); }

    // Scene-data calls, run first on every Invoke. Set by the scene loader.
    void SetPersistentInvoker(std::function<void(Args...)> invoker) { _persistent = std::move(invoker); }
    [[nodiscard]] bool HasPersistentCalls() const { return static_cast<bool>(_persistent); }

    void Invoke(Args... args) {
        if (_persistent)
            _persistent(args...);
        _listeners.Raise(args...);
    }

private:
    std::function<void(Args...)> _persistent;
    Event<Args...> _listeners;
};

} // namespace engine
