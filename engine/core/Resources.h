#pragma once

#include "engine/core/AssetDatabase.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Assets looked up by name in the resources/ folder of the asset root, like game code expects:
// Resources::Load<NicknameTable>("Nicknames") finds resources/Nicknames.json (or .txt, or a file of an
// extension another room registered). Loaded once per World; null (logged) when missing.
class Resources {
public:
    template <typename T>
    [[nodiscard]] static std::shared_ptr<const T> Load(std::string_view name) {
        const std::string path = Find(name);
        if (path.empty()) {
            LogError("Resources: no resource named '" + std::string(name) + "'");
            return nullptr;
        }
        return AssetDatabase::Current().Load<T>(path);
    }
    // The whole text of a text resource, or empty (logged) when missing.
    [[nodiscard]] static std::string LoadText(std::string_view name);
    // Path of the resource file relative to the asset root, or empty.
    [[nodiscard]] static std::string Find(std::string_view name);
};

} // namespace engine
