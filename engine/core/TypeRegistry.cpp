/*
 * Holds the registered classes in one table indexed by name and by type. Add takes ownership of an
 * entry and keeps both keys unique; the lookups call RegisterCoreTypes before they read the table.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// The vector owns the entries and the maps only point to them. Each entry is its own allocation,
// so the pointers stay valid when the vector grows.
struct Table {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};

// Built on first use, so callers do not depend on static initialisation order.
Table& Types() {
    static Table table;
    return table;
}

} // namespace

const TypeInfo* TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    Table& t = Types();
    auto byName = t.byName.find(info->name);
    if (byName != t.byName.end()) {
        // The newly passed info is discarded here.
        if (byName->second->type == info->type)
            return byName->second;
        LogError("TypeRegistry: the name '" + info->name + "' is already registered for another class");
        return nullptr;
    }
    if (auto byType = t.byType.find(info->type); byType != t.byType.end()) {
        LogError("TypeRegistry: '" + info->name + "' is already registered as '" + byType->second->name + "'");
        return nullptr;
    }
    // Taken before info is moved into the vector.
    const TypeInfo* raw = info.get();
    t.byName.emplace(raw->name, raw);
    t.byType.emplace(raw->type, raw);
    t.types.push_back(std::move(info));
    return raw;
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name) {
    detail::RegisterCoreTypes();
    const Table& t = Types();
    auto it = t.byName.find(std::string(name));
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    detail::RegisterCoreTypes();
    const Table& t = Types();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

} // namespace engine
