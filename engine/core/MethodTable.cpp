/*
 * Classifies call arguments and looks up registered methods by name, with or without the argument
 * kind. Both searches run in registration order, so the first match wins.
 */
#include "engine/core/MethodTable.h"

namespace engine {

MethodArgKind KindOf(const MethodArg& arg) {
    // The case numbers are positions in the MethodArg variant and must follow any reordering
    // there. Index 0, the empty argument, falls to the default.
    switch (arg.index()) {
    case 1:
        return MethodArgKind::Int;
    case 2:
        return MethodArgKind::Float;
    case 3:
        return MethodArgKind::String;
    case 4:
        return MethodArgKind::Bool;
    case 5:
        return MethodArgKind::Object;
    default:
        return MethodArgKind::None;
    }
}

const char* MethodArgKindName(MethodArgKind kind) {
    switch (kind) {
    case MethodArgKind::None:
        return "none";
    case MethodArgKind::Int:
        return "int";
    case MethodArgKind::Float:
        return "float";
    case MethodArgKind::String:
        return "string";
    case MethodArgKind::Bool:
        return "bool";
    case MethodArgKind::Object:
        return "object";
    }
    return "?";
}

// The result points into the table's own vector, so it must not outlive the table.
const MethodTable::Method* MethodTable::Find(std::string_view name, MethodArgKind argKind) const {
    for (const Method& m : _methods)
        if (m.name == name && m.argKind == argKind)
            return &m;
    return nullptr;
}

const MethodTable::Method* MethodTable::Find(std::string_view name) const {
    for (const Method& m : _methods)
        if (m.name == name)
            return &m;
    return nullptr;
}

} // namespace engine
