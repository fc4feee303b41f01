/*
 * Keeps one EnumInfo per enum type in a map and answers name and value questions by scanning its
 * list in order.
 */
#include "engine/core/EnumRegistry.h"

#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<std::type_index, EnumInfo>& Table() {
    static std::unordered_map<std::type_index, EnumInfo> table;
    return table;
}

} // namespace

const int64_t* EnumInfo::Find(std::string_view name) const {
    // With duplicate names the first one listed wins. The pointer refers into values, so changing
    // that list can invalidate it.
    for (const auto& [n, v] : values)
        if (n == name)
            return &v;
    return nullptr;
}

bool EnumInfo::HasValue(int64_t value) const {
    for (const auto& entry : values)
        if (entry.second == value)
            return true;
    return false;
}

int64_t EnumInfo::AllBits() const {
    // Listed values 1 and 4 give 5; an empty list gives 0.
    int64_t bits = 0;
    for (const auto& entry : values)
        bits |= entry.second;
    return bits;
}

std::string EnumInfo::NameList() const {
    std::string out;
    for (const auto& entry : values)
        out += (out.empty() ? "" : ", ") + entry.first;
    return out;
}

// Registering a type again replaces its earlier entry.
void EnumRegistry::Add(std::type_index type, EnumInfo info) { Table()[type] = std::move(info); }

const EnumInfo* EnumRegistry::Find(std::type_index type) {
    auto it = Table().find(type);
    return it == Table().end() ? nullptr : &it->second;
}

} // namespace engine
