/*
 * Takes a scene from file to live objects in two stages: Read and ReadText turn JSON into a
 * HierarchyDescription, and Build creates objects from it in the current World. Errors of both
 * stages go to the caller's LoadDiagnostics, and its failure state decides what Build returns.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/HierarchyBuilder.h"
#include "engine/core/World.h"

namespace engine {

std::unique_ptr<HierarchyDescription> SceneLoader::Read(std::string_view path, AssetDatabase& assets,
                                                        LoadDiagnostics& diagnostics) {
    std::string text, error;
    if (!assets.ReadText(path, text, error)) {
        diagnostics.Error(error);
        return nullptr;
    }
    return ReadText(std::string(path), std::move(text), assets, diagnostics);
}

std::unique_ptr<HierarchyDescription> SceneLoader::ReadText(std::string fileName, std::string text,
                                                            AssetDatabase& assets, LoadDiagnostics& diagnostics) {
    std::string error;
    std::shared_ptr<const JsonDocument> document = JsonDocument::Parse(std::move(fileName), std::move(text), error);
    if (!document) {
        diagnostics.Error(error);
        return nullptr;
    }
    return HierarchyDescription::Parse(std::move(document), false, assets, diagnostics);
}

bool SceneLoader::Build(const HierarchyDescription& scene, AssetDatabase& assets, LoadDiagnostics& diagnostics,
                        std::vector<GameObject*>* roots) {
    World& world = World::Current();
    world.BeginBatch();
    std::vector<GameObject*> built = HierarchyBuilder::Build(scene, nullptr, assets, diagnostics);
    world.EndBatch();
    // Success is judged by the diagnostics, not by `built`; on failure the caller's list is
    // emptied so it receives no pointers from the broken build.
    const bool ok = !diagnostics.Failed();
    if (roots)
        *roots = ok ? std::move(built) : std::vector<GameObject*>{};
    return ok;
}

bool SceneLoader::LoadAdditive(std::string_view path, std::vector<GameObject*>* roots) {
    AssetDatabase& assets = AssetDatabase::Current();
    LoadDiagnostics diagnostics;
    std::unique_ptr<HierarchyDescription> scene = Read(path, assets, diagnostics);
    // When reading fails, Build is skipped and `roots` keeps whatever the caller had in it.
    return scene && Build(*scene, assets, diagnostics, roots);
}

} // namespace engine
