/*
 * Turns a bare resource name into a path under resources/ by trying each registered extension in
 * order, so when two files share a name the earlier extension wins.
 */
#include "engine/core/Resources.h"

#include "engine/core/TextAsset.h"

namespace engine {

std::string Resources::Find(std::string_view name) {
    const AssetDatabase& db = AssetDatabase::Current();
    for (const std::string& extension : AssetDatabase::FileExtensions()) {
        std::string path = "resources/" + std::string(name) + extension;
        if (db.Exists(path))
            return path;
    }
    return {};
}

std::string Resources::LoadText(std::string_view name) {
    std::shared_ptr<const TextAsset> text = Load<TextAsset>(name);
    return text ? text->text() : std::string();
}

} // namespace engine
