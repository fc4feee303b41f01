/*
 * Turns paths relative to an asset root into shared, read-only objects, one per path. LoadObject
 * checks the path, then looks in the loaded assets, the remembered failures and the stack of loads
 * in progress, before it picks a loader by extension. JSON files become templates or data assets
 * here; other extensions go to a table of loaders that every database in the process shares.
 * Successes and failures both stay cached until Clear or SetRoot.
 */
#include "engine/core/AssetDatabase.h"

#include "engine/core/DataAsset.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TextAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

std::map<std::string, AssetDatabase::FileLoader>& FileLoaders() {
    // Built on first use, so a registration made during static initialisation already finds the
    // table ready.
    static std::map<std::string, AssetDatabase::FileLoader> loaders = [] {
        std::map<std::string, AssetDatabase::FileLoader> l;
        l[".txt"] = [](const std::string&, const std::string& bytes, std::string&) -> std::shared_ptr<Object> {
            return std::make_shared<TextAsset>(bytes);
        };
        return l;
    }();
    return loaders;
}

// Keeps the dot and the letter case, since the loaders are looked up by exactly this text. A dot
// in a folder name does not count: "v1.2/readme" has no extension.
std::string Extension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

// Removes only the last extension: "ui/menu.main.json" becomes "menu.main".
std::string Stem(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

AssetDatabase::AssetDatabase() : _root(DefaultRoot()) {}

AssetDatabase& AssetDatabase::Current() { return World::Current().GetOrAddSystem<AssetDatabase>(); }

// The environment variable wins and is not checked for existence; set but empty, it counts as
// unset. Next come the folders above the executable: for /game/build/app these are
// /game/build/assets, /game/assets and /assets. The working directory is the last resort.
std::filesystem::path AssetDatabase::DefaultRoot() {
    if (const char* env = std::getenv("TUMBLEWICK_ASSETS_DIR"); env && *env)
        return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (std::filesystem::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "assets", ec))
                return dir / "assets";
            // The filesystem root is its own parent, so without this the climb would never end.
            if (dir == dir.parent_path())
                break;
        }
    }
    return std::filesystem::current_path(ec) / "assets";
}

void AssetDatabase::SetRoot(std::filesystem::path root) {
    _root = std::move(root);
    // Keys are relative to the root, so under a new root the same key can mean another file.
    Clear();
}

// Assets still held elsewhere stay alive; loading their path again makes a second object. Dropping
// the failures lets a corrected file be tried again.
void AssetDatabase::Clear() {
    _loaded.clear();
    _failed.clear();
}

// Rewrites nothing: it rejects every spelling but the plain one, so the text itself can serve as
// the cache key. On failure normalized is left alone.
bool AssetDatabase::NormalizePath(std::string_view path, std::string& normalized, std::string& error) {
    const std::string text(path);
    auto fail = [&](const char* why) {
        error = "asset path \"" + text + "\" " + why;
        return false;
    };
    if (text.empty())
        return fail("is empty");
    if (text.find('\0') != std::string::npos || text.find('\\') != std::string::npos || text.find(':') != std::string::npos)
        return fail("must use '/' and no ':' or '\\'");
    if (text.front() == '/')
        return fail("must be relative to the asset root");
    size_t start = 0;
    // The test includes the end of the text so that a trailing slash is caught: "ui/" yields "ui"
    // and then an empty part, which fails.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('/', start), text.size());
        const std::string segment = text.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return fail("must not contain empty, '.' or '..' parts");
        start = end + 1;
    }
    normalized = text;
    return true;
}

bool AssetDatabase::ReadText(std::string_view path, std::string& text, std::string& error) const {
    std::string normalized;
    if (!NormalizePath(path, normalized, error))
        return false;
    // Binary mode hands the bytes to the loaders unchanged.
    std::ifstream file(_root / normalized, std::ios::binary);
    if (!file) {
        error = "asset '" + normalized + "' not found under " + _root.string();
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = std::move(bytes).str();
    return true;
}

bool AssetDatabase::Exists(std::string_view path) const {
    std::string normalized, error;
    std::error_code ec;
    return NormalizePath(path, normalized, error) && std::filesystem::is_regular_file(_root / normalized, ec);
}

// The extension needs its dot, as in ".txt", and replaces any loader already there. Register
// before the first load: a path that failed for want of a loader stays failed until Clear.
void AssetDatabase::RegisterFileLoader(std::string extension, FileLoader loader) {
    FileLoaders()[std::move(extension)] = std::move(loader);
}

std::vector<std::string> AssetDatabase::FileExtensions() {
    // JSON is handled by LoadObject itself and has no entry of its own in the initial table, so it
    // is added by hand.
    std::vector<std::string> out{".json"};
    for (const auto& [extension, loader] : FileLoaders())
        out.push_back(extension);
    return out;
}

std::string AssetDatabase::KindName(const Object& object) {
    if (dynamic_cast<const JsonTemplate*>(&object))
        return "a template";
    // typeid on a reference to a polymorphic object gives its actual class, so a derived asset is
    // named as itself.
    if (const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(object))))
        return "a '" + info->name + "'";
    return "another kind of asset";
}

std::shared_ptr<const Object> AssetDatabase::LoadObject(std::string_view path, bool asTemplate, std::string& error) {
    std::string key;
    if (!NormalizePath(path, key, error))
        return nullptr;
    // The cache goes by path alone: a later call gets what the first load made, whatever it passes
    // for asTemplate.
    if (auto it = _loaded.find(key); it != _loaded.end())
        return it->second;
    // Repeats the first error without reading the file again.
    if (auto it = _failed.find(key); it != _failed.end()) {
        error = it->second;
        return nullptr;
    }
    // An asset still being loaded is not in the cache yet, so this stack is what stops endless
    // recursion. If a.json needs b.json and b.json needs a.json, the chain reads "a.json -> b.json
    // -> a.json".
    if (std::find(_loading.begin(), _loading.end(), key) != _loading.end()) {
        // Shared ownership cannot express a cycle without leaking it.
        std::string chain;
        for (const std::string& link : _loading)
            chain += link + " -> ";
        error = "asset '" + key + "' refers back to itself: " + chain + key;
        return nullptr;
    }
    // Pushed before any loader runs, since loading one asset can ask for others. The branches
    // below set the error instead of returning, so they all reach the pop.
    _loading.push_back(key);
    std::shared_ptr<const Object> loaded;
    const std::string extension = Extension(key);
    if (extension == ".json") {
        loaded = LoadJson(key, asTemplate, error);
    } else if (auto loader = FileLoaders().find(extension); loader != FileLoaders().end()) {
        std::string bytes;
        if (ReadText(key, bytes, error)) {
            std::shared_ptr<Object> made = loader->second(key, bytes, error);
            if (made) {
                // Set after the loader returns, so the file name replaces any name the loader
                // gave.
                made->SetName(Stem(key));
                if (auto* data = dynamic_cast<DataAsset*>(made.get()))
                    data->_assetPath = key;
                loaded = std::move(made);
            } else {
                error = "asset '" + key + "': " + error;
            }
        }
    } else {
        error = "asset '" + key + "' has an extension no loader knows";
    }
    _loading.pop_back();
    if (loaded)
        _loaded[key] = loaded;
    else
        _failed[key] = error;
    return loaded;
}

std::shared_ptr<const Object> AssetDatabase::LoadJson(const std::string& path, bool asTemplate, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error))
        return nullptr;
    std::string parseError;
    std::shared_ptr<const JsonDocument> doc = JsonDocument::Parse(path, std::move(text), parseError);
    if (!doc) {
        // The parser's message goes to the log, while the caller gets only a short error.
        LogError(parseError);
        error = "asset '" + path + "' is not valid JSON";
        return nullptr;
    }
    LoadDiagnostics diagnostics;
    if (asTemplate) {
        std::shared_ptr<JsonTemplate> made = JsonTemplate::FromDocument(doc, *this, diagnostics);
        if (!made) {
            error = "template '" + path + "' failed to load";
            return nullptr;
        }
        made->SetName(Stem(path));
        return made;
    }

    const JsonNode root(*doc);
    LoadContext ctx(diagnostics, *this, nullptr, nullptr);
    ctx.site.ownerLabel = "asset kind";
    if (!root.Value().is_object()) {
        ctx.Error(root, "a data asset file holds an object {\"kind\": ..., \"fields\": {...}}");
    } else {
        // A misspelt key such as "feilds" fails the load instead of being ignored. Checking goes
        // on afterwards, so one attempt can report several mistakes.
        for (auto it = root.Value().begin(); it != root.Value().end(); ++it)
            if (it.key() != "kind" && it.key() != "fields")
                ctx.Error(root.Child(it.key()).AtKey(), "unknown key '" + it.key() + "' (a data asset has kind and fields)");
        const JsonNode kindNode = root.Child("kind");
        const TypeInfo* info = nullptr;
        if (!kindNode.Exists() || !kindNode.Value().is_string()) {
            ctx.Error(kindNode, "a data asset needs \"kind\": the name of its registered class");
        } else {
            const std::string kind = kindNode.Value().get<std::string>();
            info = TypeRegistry::FindByName(kind);
            if (!info || info->family != TypeFamily::DataAsset)
                ctx.Error(kindNode, "unknown asset kind '" + kind + "'");
            else if (!info->createAsset)
                ctx.Error(kindNode, "asset kind '" + kind + "' is abstract; name one of its subclasses");
        }
        // An unknown key stops creation too, even when the kind is good.
        if (info && info->createAsset && !diagnostics.Failed()) {
            ctx.site.owner = info->name;
            std::unique_ptr<DataAsset> asset = info->createAsset();
            asset->SetName(Stem(path));
            asset->_assetPath = path;
            info->fields.ReadObject(info->fieldTarget(*asset), root.Child("fields"), ctx);
            // OnLoaded runs only once all fields were read without error; otherwise the
            // half-filled asset is destroyed here and nobody sees it.
            if (!diagnostics.Failed()) {
                asset->OnLoaded();
                return std::shared_ptr<const DataAsset>(std::move(asset));
            }
        }
    }
    // Every failure after parsing a data asset ends here; the details were reported through ctx.
    error = "asset '" + path + "' failed to load";
    return nullptr;
}

} // namespace engine
