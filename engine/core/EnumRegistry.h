#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// Names of an enumeration as designer data writes them. Plain enums take one name or one listed number;
// bit-flag enums take a list of names or a number made of listed bits.
struct EnumInfo {
    std::vector<std::pair<std::string, int64_t>> values;
    bool flags = false;

    [[nodiscard]] const int64_t* Find(std::string_view name) const;
    [[nodiscard]] bool HasValue(int64_t value) const;
    // Every listed bit ored together.
    [[nodiscard]] int64_t AllBits() const;
    // "Skull, RibCage, ArmBone" for messages.
    [[nodiscard]] std::string NameList() const;
};

// Process-wide table of registered enumerations; filled once at start-up, main thread only.
class EnumRegistry {
public:
    static void Add(std::type_index type, EnumInfo info);
    [[nodiscard]] static const EnumInfo* Find(std::type_index type);
};

// RegisterEnum<BoneType>({{"Skull", 0}, {"RibCage", 1}}): once per enum, before loading data that uses it.
template <typename E>
void RegisterEnum(std::initializer_list<std::pair<std::string_view, int64_t>> values) {
    EnumInfo info;
    for (const auto& [name, value] : values)
        info.values.emplace_back(std::string(name), value);
    EnumRegistry::Add(std::type_index(typeid(E)), std::move(info));
}

// The same for a bit-flag enum: values are bit masks.
template <typename E>
void RegisterFlags(std::initializer_list<std::pair<std::string_view, int64_t>> values) {
    EnumInfo info;
    info.flags = true;
    for (const auto& [name, value] : values)
        info.values.emplace_back(std::string(name), value);
    EnumRegistry::Add(std::type_index(typeid(E)), std::move(info));
}

} // namespace engine
