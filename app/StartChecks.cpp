/*
 * Runs the start-up checks in order, data folder, then input script, then assets and scene, and
 * stops at the first that fails, so later ones go unreported. The file system queries take an
 * error_code, so a path that cannot be queried counts as absent instead of throwing.
 */
#include "app/StartChecks.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

#include <filesystem>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

// The folder itself when it exists, else its nearest existing parent: that one must be a folder, or the
// data folder can never be made.
bool CanBeDataFolder(const fs::path& dir, fs::path& blocker) {
    std::error_code error;
    // With /a/file/x/y where /a/file is a regular file, the walk climbs past y and x, stops at
    // /a/file and returns false with it as the blocker.
    for (fs::path at = dir; !at.empty(); at = at.parent_path()) {
        if (fs::exists(at, error)) {
            blocker = at;
            return fs::is_directory(at, error);
        }
        // A root is its own parent, so without this the loop would never end.
        if (at == at.parent_path())
            break;
    }
    // A relative path whose parts are all missing runs out to empty and passes.
    return true;
}

bool DataFolderUsable(const CommandLine& options) {
    std::optional<fs::path> dir =
        engine::DataDirectory::Choose(options.dataDir, engine::DataDirectory::Environment::FromProcess());
    fs::path blocker;
    // Having no folder chosen passes too, so dir and blocker are both set below.
    if (!dir || CanBeDataFolder(*dir, blocker))
        return true;
    engine::LogError("tumblewick: cannot use " + dir->string() + " as the data folder: " + blocker.string() +
                     " is not a folder");
    return false;
}

int CheckAssets(const CommandLine& options) {
    const fs::path root = engine::AssetDatabase::DefaultRoot();
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        engine::LogError("tumblewick: no assets folder at " + root.string() +
                         " (it is looked for beside the executable and in the folders above it, or where "
                         "TUMBLEWICK_ASSETS_DIR says)");
        return 1;
    }
    const std::string name = options.scene.value_or("Hub");
    const fs::path scene = root / "scenes" / (name + ".json");
    if (!fs::is_regular_file(scene, error)) {
        engine::LogError("tumblewick: no scene '" + name + "' (looked for " + scene.string() + ")");
        // A missing scene is a bad argument only if the options named it; a missing default Hub
        // means a broken install.
        return options.scene ? 2 : 1;
    }
    return 0;
}

} // namespace

StartChecks CheckBeforeStart(const CommandLine& options) {
    StartChecks checks;
    if (!DataFolderUsable(options)) {
        checks.exitCode = 2;
        return checks;
    }
    if (options.inputScript) {
        checks.script = engine::InputScript::Load(*options.inputScript);
        if (!checks.script) {
            checks.exitCode = 2;
            return checks;
        }
    }
    // The loaded script stays in the result even when this check fails.
    checks.exitCode = CheckAssets(options);
    return checks;
}

} // namespace app
