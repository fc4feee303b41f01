#pragma once

#include "engine/core/Event.h"
#include "engine/core/PersistentCallList.h"

#include <functional>

namespace engine {

// A widget's callback list (a button's click, a slider's value change). Listeners added in code are
// removed by identity (the same object and member function) or by the id a free listener returned;
// listeners whose object has been destroyed are skipped. Persistent calls from scene data, when the
// widget has them, run before the code listeners (they pass their constant, not the event's value).
// Invoking allocates nothing.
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

    // Scene-data calls (target, method, constant argument), run first on every Invoke; the loader fills
    // them from the field's JSON list, code may add more.
    [[nodiscard]] PersistentCallList& persistentCalls() { return _persistent; }
    [[nodiscard]] size_t GetPersistentEventCount() const { return _persistent.Count(); }

    void Invoke(Args... args) {
        _persistent.Invoke();
        _listeners.Raise(args...);
    }

private:
    PersistentCallList _persistent;
    Event<Args...> _listeners;
};

// Designer data writes a widget event as its list of persistent calls.
template <typename... Args>
struct FieldCodec<UIEvent<Args...>> {
    static bool Read(const JsonNode& value, UIEvent<Args...>& out, LoadContext& ctx) {
        return FieldCodec<PersistentCallList>::Read(value, out.persistentCalls(), ctx);
    }
};

} // namespace engine
