/*
 * Lets methods with different parameter types be stored and called through one uniform signature.
 * Of starts a table from a copy of the base class's entries, and each chained Add wraps a member
 * pointer in a lambda that casts the component to its class and unpacks the argument. A caller
 * looks an entry up by name, makes sure its own argument is of the entry's kind, and then runs the
 * stored call on a component.
 */
#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A forward declaration is enough here, but the casts in Add need the complete class wherever a
// table is built.
class Component;

// The constant argument of a named call: none, int, float, string, bool or an object.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Ref<Object>>;

enum class MethodArgKind { None, Int, Float, String, Bool, Object };

[[nodiscard]] MethodArgKind KindOf(const MethodArg& arg);
[[nodiscard]] const char* MethodArgKindName(MethodArgKind kind);

// Per-class table of methods callable by name: Invoke / InvokeRepeating and scene button bindings.
// Build it once in the class's Methods() override:
//
//   const MethodTable* Methods() const override {
//       static const MethodTable table = MethodTable::Of<LevelGate>(Base::Methods())
//           .Add("RespawnWithCooldown", &LevelGate::RespawnWithCooldown);
//       return &table;
//   }
class MethodTable {
public:
    // Two preconditions hold for call: the component must really be of the class that registered
    // the method, since the cast is unchecked, and the argument must hold argKind. std::get does
    // not convert, so an int passed to a float method throws std::bad_variant_access.
    struct Method {
        std::string name;
        MethodArgKind argKind = MethodArgKind::None;
        std::function<void(Component&, const MethodArg&)> call;
    };

    template <typename T>
    static MethodTable Of(const MethodTable* base = nullptr) {
        MethodTable table;
        // Inherited entries go in first, so Find meets them before those the derived class adds.
        if (base)
            table._methods = base->_methods;
        return table;
    }

    template <typename T>
    MethodTable Add(std::string name, void (T::*method)()) && {
        return std::move(*this).Push(std::move(name), MethodArgKind::None,
                                     [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); });
    }
    template <typename T>
    MethodTable Add(std::string name, void (T::*method)(int)) && {
        return std::move(*this).Push(std::move(name), MethodArgKind::Int, [method](Component& c, const MethodArg& a) {
            (static_cast<T&>(c).*method)(std::get<int>(a));
        });
    }
    template <typename T>
    MethodTable Add(std::string name, void (T::*method)(float)) && {
        return std::move(*this).Push(std::move(name), MethodArgKind::Float,
                                     [method](Component& c, const MethodArg& a) {
                                         (static_cast<T&>(c).*method)(std::get<float>(a));
                                     });
    }
    template <typename T>
    MethodTable Add(std::string name, void (T::*method)(bool)) && {
        return std::move(*this).Push(std::move(name), MethodArgKind::Bool, [method](Component& c, const MethodArg& a) {
            (static_cast<T&>(c).*method)(std::get<bool>(a));
        });
    }
    // Takes any parameter a const std::string& converts to, such as std::string or
    // std::string_view. The constraint keeps int, float, bool and pointer parameters out of this
    // overload.
    template <typename T, typename S>
        requires std::is_convertible_v<const std::string&, S>
    MethodTable Add(std::string name, void (T::*method)(S)) && {
        return std::move(*this).Push(std::move(name), MethodArgKind::String,
                                     [method](Component& c, const MethodArg& a) {
                                         (static_cast<T&>(c).*method)(std::get<std::string>(a));
                                     });
    }
    // An object of another class becomes null in the dynamic_cast, so the bound method must be
    // ready for a null pointer.
    template <typename T, typename O>
    MethodTable Add(std::string name, void (T::*method)(O*)) && {
        return std::move(*this).Push(std::move(name), MethodArgKind::Object,
                                     [method](Component& c, const MethodArg& a) {
                                         (static_cast<T&>(c).*method)(
                                             dynamic_cast<O*>(std::get<Ref<Object>>(a).Get()));
                                     });
    }

    // The method of that name taking that kind of argument, or null.
    [[nodiscard]] const Method* Find(std::string_view name, MethodArgKind argKind) const;
    // Any method of that name (the first registered), or null.
    [[nodiscard]] const Method* Find(std::string_view name) const;
    [[nodiscard]] const std::vector<Method>& Methods() const { return _methods; }

private:
    // Callable only on an rvalue, so a chain of Add calls hands one vector along and does not copy
    // the entries at every step.
    MethodTable Push(std::string name, MethodArgKind kind, std::function<void(Component&, const MethodArg&)> call) && {
        _methods.push_back(Method{std::move(name), kind, std::move(call)});
        return std::move(*this);
    }
    std::vector<Method> _methods;
};

} // namespace engine
