#include "engine/core/SceneManager.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {

SceneManager& SceneManager::Current() { return World::Current().GetOrAddSystem<SceneManager>(); }

bool SceneManager::LoadScene(std::string_view name) { return Current().Load(name); }

bool SceneManager::Load(std::string_view name) {
    if (World::Current().InFrame()) {
        // A second request before the switch replaces the first, so only the last name is loaded.
        _pending = std::string(name);
        return true;
    }
    return LoadNow(std::string(name));
}

void SceneManager::OnInput() {
    if (!_pending)
        return;
    // The request is taken out before loading, so one made while the new scene builds is not
    // wiped.
    const std::string name = std::move(*_pending);
    _pending.reset();
    (void)LoadNow(name);
}

bool SceneManager::LoadNow(const std::string& name) {
    if (!_ranBeforeFirstScene) {
        _ranBeforeFirstScene = true;
        LoadHooks::Run(LoadTime::BeforeFirstScene);
    }
    AssetDatabase& assets = AssetDatabase::Current();
    LoadDiagnostics diagnostics;
    const std::string path = "scenes/" + name + ".json";
    std::unique_ptr<HierarchyDescription> scene = SceneLoader::Read(path, assets, diagnostics);
    if (!scene) {
        LogError("SceneManager: scene '" + name + "' could not be loaded; the current scene stays");
        return false;
    }
    // The new scene is built (no callbacks yet) before the old one goes, so a failed build leaves the old
    // one running; the old scene's disable and destroy calls then run before the new scene's Awake.
    World& world = World::Current();
    world.BeginBatch();
    const int previous = world.OpenNextScene();
    if (!SceneLoader::Build(*scene, assets, diagnostics)) {
        world.ReturnToScene(previous);
        world.EndBatch();
        LogError("SceneManager: scene '" + name + "' failed while building; the current scene stays");
        return false;
    }
    world.UnloadScene(previous);
    _activeName = name;
    world.EndBatch();
    if (!_ranAfterFirstScene) {
        _ranAfterFirstScene = true;
        LoadHooks::Run(LoadTime::AfterFirstScene);
    }
    return true;
}

} // namespace engine
