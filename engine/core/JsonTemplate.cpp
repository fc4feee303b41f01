/*
 * Turns a checked hierarchy description into a reusable template. FromDocument parses once and
 * keeps the result, and each Build call creates a fresh set of objects from it.
 */
#include "engine/core/JsonTemplate.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/HierarchyBuilder.h"
#include "engine/core/World.h"

namespace engine {

std::shared_ptr<JsonTemplate> JsonTemplate::FromDocument(std::shared_ptr<const JsonDocument> document,
                                                         AssetDatabase& assets, LoadDiagnostics& diagnostics) {
    std::unique_ptr<HierarchyDescription> description =
        HierarchyDescription::Parse(std::move(document), true, assets, diagnostics);
    if (!description)
        return nullptr;
    std::shared_ptr<JsonTemplate> made(new JsonTemplate());
    made->_description = std::move(description);
    return made;
}

// Resolves assets through the current database, not the one given to FromDocument. The diagnostics
// are local to this call, so the caller learns of a failure only through the null result.
GameObject* JsonTemplate::Build(Transform* parent) const {
    LoadDiagnostics diagnostics;
    std::vector<GameObject*> roots =
        HierarchyBuilder::Build(*_description, parent, AssetDatabase::Current(), diagnostics);
    return roots.empty() ? nullptr : roots.front();
}

} // namespace engine
