#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class JsonTemplate;

// Loads designer assets by path relative to the asset root and keeps each one loaded once, shared
// read-only. Paths are checked before use: relative, '/'-separated, no "." or ".." segments, so designer
// data cannot reach outside the asset root. One database per World (a system of it); main thread only.
//
// By extension: ".json" is a data asset ({"kind": ..., "fields": {...}}) or, when a JsonTemplate is asked
// for, a template; ".txt" is a TextAsset; other rooms add loaders for their files (RegisterFileLoader).
// A failed load is remembered, so a broken asset is reported once, not at every reference.
class AssetDatabase final : public EngineSystem {
public:
    AssetDatabase();

    // The database of the current World, created on first use.
    [[nodiscard]] static AssetDatabase& Current();

    // TUMBLEWICK_ASSETS_DIR when set; else the nearest "assets" folder beside or above the executable;
    // else "assets" under the working directory.
    [[nodiscard]] static std::filesystem::path DefaultRoot();
    void SetRoot(std::filesystem::path root);
    [[nodiscard]] const std::filesystem::path& Root() const { return _root; }

    // The asset, or null after logging why. A loaded asset of another class also gives null.
    template <typename T>
    [[nodiscard]] std::shared_ptr<const T> Load(std::string_view path) {
        std::string error;
        std::shared_ptr<const T> typed = TryLoad<T>(path, error);
        if (!typed)
            LogError(error);
        return typed;
    }
    // The same without logging the summary: `error` says what went wrong (the asset's own errors, if any,
    // have been logged with their file positions).
    template <typename T>
    [[nodiscard]] std::shared_ptr<const T> TryLoad(std::string_view path, std::string& error) {
        std::shared_ptr<const Object> object = LoadObject(path, std::is_base_of_v<JsonTemplate, T>, error);
        if (!object)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<const T>(object);
        if (!typed)
            error = "asset '" + std::string(path) + "' is " + KindName(*object) + ", not the kind this needs";
        return typed;
    }

    // Untyped load; `asTemplate` picks the template reader for ".json".
    [[nodiscard]] std::shared_ptr<const Object> LoadObject(std::string_view path, bool asTemplate, std::string& error);

    // The text of a file under the root.
    [[nodiscard]] bool ReadText(std::string_view path, std::string& text, std::string& error) const;
    [[nodiscard]] bool Exists(std::string_view path) const;

    // Checks a designer-written asset path; on success `normalized` is the cache key.
    [[nodiscard]] static bool NormalizePath(std::string_view path, std::string& normalized, std::string& error);

    // Makes an asset from a non-JSON file's bytes; returns null and sets error on bad content.
    using FileLoader = std::function<std::shared_ptr<Object>(const std::string& path, const std::string& bytes,
                                                             std::string& error)>;
    // Process-wide: extension with its dot (".png"). Main thread, at start-up.
    static void RegisterFileLoader(std::string extension, FileLoader loader);
    [[nodiscard]] static std::vector<std::string> FileExtensions();

    [[nodiscard]] size_t LoadedCount() const { return _loaded.size(); }
    // Forgets every asset; holders keep theirs alive.
    void Clear();

private:
    static std::string KindName(const Object& object);
    std::shared_ptr<const Object> LoadJson(const std::string& path, bool asTemplate, std::string& error);

    std::filesystem::path _root;
    std::unordered_map<std::string, std::shared_ptr<const Object>> _loaded;
    std::unordered_map<std::string, std::string> _failed;
    std::vector<std::string> _loading; // the chain of assets loading each other, outermost first
};

} // namespace engine
