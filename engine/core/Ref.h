#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

// The object behind a pointer to T, where T may be an interface that objects implement (IText): the
// component or object implementing it, or null when the pointer is null or nothing behind it is an object.
template <typename T>
[[nodiscard]] auto* ObjectBehind(T* pointer) {
    using Target = std::conditional_t<std::is_const_v<T>, const Object, Object>;
    if constexpr (std::is_base_of_v<Object, std::remove_const_t<T>>)
        return static_cast<Target*>(pointer);
    else
        return dynamic_cast<Target*>(pointer);
}

// Non-owning handle to an Object: slot + generation, checked on every use.
// Reads as null from the moment the object is destroyed (not only once its memory is gone).
// T may also be an interface that objects implement (IText): the handle then follows the object behind it.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        const Object* target = ObjectBehind(static_cast<const T*>(object));
        if (target && !target->IsDestroyed()) {
            _slot = target->HandleSlot();
            _generation = target->HandleGeneration();
            _object = object;
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The object, or null when there is none or it has been destroyed.
    [[nodiscard]] T* Get() const {
        return handles::Resolve(_slot, _generation) ? _object : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Identity comparison: two refs to the same object are equal even after it died.
    bool operator==(const Ref& other) const { return _slot == other._slot && _generation == other._generation; }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // A handle of a more derived type, or null when the object is not one.
    template <typename U>
    [[nodiscard]] Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() { *this = Ref(); }

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    T* _object = nullptr;
};

// True when the handle points at a live object; reads like the engine's implicit bool test.
template <typename T>
[[nodiscard]] bool IsAlive(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

// Raw pointers count as none once their object is marked destroyed.
[[nodiscard]] inline bool IsAlive(const Object* object) { return object && !object->IsDestroyed(); }

} // namespace engine
