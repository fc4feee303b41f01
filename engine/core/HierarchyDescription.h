#pragma once

#include "engine/core/JsonDocument.h"
#include "engine/core/JsonNode.h"
#include "engine/core/LoadContext.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetDatabase;
struct TypeInfo;

struct ComponentDescription {
    const TypeInfo* type = nullptr;
    std::string localId;
    bool enabled = true;
    JsonNode fields;
    JsonNode node;
};

struct ObjectDescription {
    std::string name = "GameObject";
    std::string localId;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    const TypeInfo* transformType = nullptr;
    JsonNode transformFields;
    JsonNode node;
    std::string path; // "Level/Gate", for messages
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
};

// A scene or template file turned into plain data and checked: every key known, every component type
// registered, local ids unique, every field value of the right type, every reference naming something
// that exists in the file, every referenced asset loadable. Building objects from a description that
// parsed cleanly only fails on what needs the live objects (method bindings). Immutable after Parse.
//
// File layout (a scene has "objects", a template one "root"):
//   {"objects": [ {"name": "Gate", "id": "gate", "tag": "Finish", "layer": "Default", "active": true,
//                  "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//                  "components": [{"type": "LevelGate", "id": "gateLogic", "enabled": true,
//                                  "fields": {"_cooldown": 2.5, "_target": "door"}}],
//                  "children": [ ... ]} ]}
class HierarchyDescription final : public LocalIdScope {
public:
    // Null after reporting every problem found to `diagnostics`.
    [[nodiscard]] static std::unique_ptr<HierarchyDescription> Parse(std::shared_ptr<const JsonDocument> document,
                                                                     bool isTemplate, AssetDatabase& assets,
                                                                     LoadDiagnostics& diagnostics);

    [[nodiscard]] const JsonDocument& Document() const { return *_document; }
    [[nodiscard]] const std::vector<ObjectDescription>& Roots() const { return _roots; }
    [[nodiscard]] std::string Check(const std::string& localId, std::type_index wanted) const override;

private:
    struct Target {
        const ObjectDescription* object = nullptr;
        const ComponentDescription* component = nullptr;
    };
    void ParseObject(const JsonNode& node, const std::string& parentPath, ObjectDescription& out, LoadContext& ctx,
                     int depth);
    void IndexIds(const ObjectDescription& object, LoadContext& ctx);
    void Validate(const ObjectDescription& object, LoadContext& ctx) const;

    std::shared_ptr<const JsonDocument> _document;
    std::vector<ObjectDescription> _roots;
    std::unordered_map<std::string, Target> _ids;
};

} // namespace engine
