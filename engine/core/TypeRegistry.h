#pragma once

#include "engine/core/TypeInfo.h"

#include <memory>
#include <string_view>
#include <typeindex>

namespace engine {

// Process-wide table of the classes designer data may name. Filled at start-up by explicit registration
// calls (RegisterComponent and friends, one function per room such as RegisterGameTypes()), not by static
// initialisers, so nothing is lost when the linker drops unreferenced object files of a static library.
// Main thread only.
class TypeRegistry {
public:
    // Registering the same class under the same name again is harmless and returns the first entry. A name
    // already taken by another class, or a class under a second name, is logged and returns null.
    static const TypeInfo* Add(std::unique_ptr<TypeInfo> info);
    [[nodiscard]] static const TypeInfo* FindByName(std::string_view name);
    [[nodiscard]] static const TypeInfo* Find(std::type_index type);
};

} // namespace engine
