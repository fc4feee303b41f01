#pragma once

#include "engine/core/HierarchyDescription.h"

#include <vector>

namespace engine {

class GameObject;
class Transform;

// Turns a checked HierarchyDescription into live objects: creates every object and component with its
// field values, then, once the whole hierarchy exists, resolves the references between them. Must run
// inside a creation batch (World::BeginBatch) so Awake/OnEnable come at the batch's end in execution order.
// On failure every object it made is destroyed before any callback ran, and the result is empty.
class HierarchyBuilder {
public:
    [[nodiscard]] static std::vector<GameObject*> Build(const HierarchyDescription& description, Transform* parent,
                                                        AssetDatabase& assets, LoadDiagnostics& diagnostics);
};

} // namespace engine
