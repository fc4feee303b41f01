#pragma once

#include "engine/core/HierarchyDescription.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <memory>
#include <string>

namespace engine {

class AssetDatabase;

// A template file (assets/templates/*.json: {"root": {object}}) read and checked once, then instantiated
// any number of times with Instantiate(*tmpl, position, rotation[, parent]) or Instantiate(*tmpl, parent).
// Local ids and references stay inside one instance. Shared read-only, like every asset: designer data
// refers to it by path through an AssetRef<JsonTemplate> field, and scene and template files place
// instances of it ({"template": path}, see HierarchyDescription).
class JsonTemplate final : public Object, public Template {
public:
    // Null after logging every problem of the file.
    [[nodiscard]] static std::shared_ptr<JsonTemplate> FromDocument(std::shared_ptr<const JsonDocument> document,
                                                                    AssetDatabase& assets,
                                                                    LoadDiagnostics& diagnostics);

    [[nodiscard]] const std::string& TemplateName() const override { return Name(); }
    [[nodiscard]] const HierarchyDescription& Description() const { return *_description; }
    // Runs inside Instantiate's creation batch. Null (logged) when a method binding does not resolve.
    GameObject* Build(Transform* parent) const override;

private:
    JsonTemplate() = default;
    std::unique_ptr<HierarchyDescription> _description;
};

} // namespace engine
