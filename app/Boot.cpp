/*
 * Prepares a run in two steps: Boot registers the types and gives the save layer its file, then
 * LoadStartScene turns a scene name into a path, checks that it exists and loads it.
 */
#include "app/Boot.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDirectory.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/Save/SaveManager.h"

namespace app {

BootState Boot(const CommandLine& options) {
    engine::RegisterUITypes();
    Tumblewick::RegisterGameTypes();

    BootState state;
    engine::DataDirectory::UseCommandLineFlag(options.dataDir);
    if (auto dir = engine::DataDirectory::ResolveForProcess()) {
        state.saveFile = std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(*dir));
        engine::Log("tumblewick: data in " + dir->string());
    }
    // Runs even when no directory was resolved; the save manager then receives a null file.
    Tumblewick::SaveManager::UseSaveFile(state.saveFile);
    return state;
}

SceneStart LoadStartScene(const CommandLine& options) {
    const std::string name = options.scene.value_or("Hub");
    const std::string file = "scenes/" + name + ".json";
    if (!engine::AssetDatabase::Current().Exists(file)) {
        // Decided by whether --scene was given, not by the name: a missing Hub is NotAuthored by
        // default, but Failed after `--scene Hub`.
        if (!options.scene)
            return SceneStart::NotAuthored;
        engine::LogError("tumblewick: no scene '" + name + "' (looked for " +
                         (engine::AssetDatabase::Current().Root() / file).string() + ")");
        return SceneStart::Failed;
    }
    return engine::SceneManager::LoadScene(name) ? SceneStart::Loaded : SceneStart::Failed;
}

} // namespace app
