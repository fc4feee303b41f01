#pragma once

#include "engine/core/HierarchyDescription.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;
class GameObject;

// Scene files (assets/scenes/*.json, see HierarchyDescription for the layout) into the current World.
// Reading checks the whole file before anything is created; building creates every object and component
// inside one creation batch, resolves references, and only then runs Awake/OnEnable in execution order.
// Start follows at the next phase boundary (the start of the next frame when loaded between frames).
class SceneLoader {
public:
    // Null after logging every error with file, line, object, component and field.
    [[nodiscard]] static std::unique_ptr<HierarchyDescription> Read(std::string_view path, AssetDatabase& assets,
                                                                    LoadDiagnostics& diagnostics);
    // The same for text in memory; `fileName` is what messages call it.
    [[nodiscard]] static std::unique_ptr<HierarchyDescription> ReadText(std::string fileName, std::string text,
                                                                        AssetDatabase& assets,
                                                                        LoadDiagnostics& diagnostics);
    // Builds into the active scene. On failure nothing built stays alive; returns false.
    [[nodiscard]] static bool Build(const HierarchyDescription& scene, AssetDatabase& assets,
                                    LoadDiagnostics& diagnostics, std::vector<GameObject*>* roots = nullptr);
    // Read then Build, next to whatever is already loaded.
    [[nodiscard]] static bool LoadAdditive(std::string_view path, std::vector<GameObject*>* roots = nullptr);
};

} // namespace engine
