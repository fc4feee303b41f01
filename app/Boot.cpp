/*
 * Prepares a run in a fixed order and then opens its first scene. Boot settles the data directory,
 * locks it, and only then opens the save file and passes it to SaveManager; LoadStartScene maps
 * the scene option to a file and loads it.
 */
#include "app/Boot.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/Save/SaveManager.h"

namespace app {

BootState Boot(const CommandLine& options) {
    engine::RegisterUITypes();
    Tumblewick::RegisterGameTypes();

    BootState state;
    (void)engine::NetworkReachability::OverrideFromEnvironment();
    // Has to precede ResolveForProcess, or the directory would be chosen without the flag.
    engine::DataDirectory::UseCommandLineFlag(options.dataDir);
    if (auto dir = engine::DataDirectory::ResolveForProcess()) {
        std::string error;
        state.lock = engine::DataDirectoryLock::Acquire(*dir, error);
        if (!state.lock) {
            engine::LogError("tumblewick: " + error);
            state.ok = false;
            return state;
        }
        state.saveFile = std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(*dir));
        engine::Log("tumblewick: data in " + dir->string());
    }
    // Reached with a null file when no directory was resolved; a failed lock has returned earlier,
    // leaving SaveManager untouched.
    Tumblewick::SaveManager::UseSaveFile(state.saveFile);
    return state;
}

bool LoadStartScene(const CommandLine& options) {
    const std::string name = options.scene.value_or("Hub");
    const std::string file = "scenes/" + name + ".json";
    if (!engine::AssetDatabase::Current().Exists(file)) {
        engine::LogError("tumblewick: no scene '" + name + "' (looked for " +
                         (engine::AssetDatabase::Current().Root() / file).string() + ")");
        return false;
    }
    return engine::SceneManager::LoadScene(name);
}

} // namespace app
