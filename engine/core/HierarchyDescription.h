#pragma once

#include "engine/core/FieldList.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/JsonNode.h"
#include "engine/core/LoadContext.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetDatabase;
class JsonTemplate;
struct ObjectDescription;
struct TypeInfo;

struct ComponentDescription {
    const TypeInfo* type = nullptr;
    std::string localId;
    bool enabled = true;
    JsonNode fields;
    JsonNode node;
    // In a template: `fields` as the first instance decoded them, for the instances after it.
    mutable std::shared_ptr<PreparedFields> prepared;
};

// A change to an object inside a template instance: new field values for one of its components (or its
// transform), that component left out, or (with no component named) the object's layer.
struct OverrideDescription {
    JsonNode node;
    std::string path;                          // the object's path in the template, as written
    const ObjectDescription* object = nullptr; // that object, in the description of the file that holds it
    std::vector<int> route;                    // child indices from the instance root down to it
    const TypeInfo* type = nullptr;            // null for a layer override
    int slot = -1; // index in object->components; -1: the transform
    JsonNode fields;
    bool removed = false; // the component is not part of this instance
    int layer = -1;       // >= 0: the object's new layer
};

struct ObjectDescription {
    std::string name = "GameObject";
    std::string localId;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    const TypeInfo* transformType = nullptr;
    JsonNode transformFields;
    mutable std::shared_ptr<PreparedFields> preparedTransform; // as `prepared` of a component
    JsonNode node;
    std::string path; // "Level/Gate", for messages
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;

    // A top-level object of a scene placed under an object elsewhere in the scene.
    std::optional<ObjectReference> parent;
    JsonNode parentNode;

    // Set when this entry places a template instead of describing an object: the instance's root is built
    // from the template's root, named `name`, posed by `transformFields` and changed by `overrides`.
    std::shared_ptr<const JsonTemplate> instanceOf;
    std::vector<OverrideDescription> overrides;

    // What the built object is made of: the template's root for an instance, else this.
    [[nodiscard]] const ObjectDescription& Built() const;
};

// A scene or template file turned into plain data and checked: every key known, every component type
// registered, local ids unique, every field value of the right type, every reference naming something
// that exists in the file, every referenced asset loadable. Building objects from a description that
// parsed cleanly only fails on what needs the live objects (method bindings). Immutable after Parse, but for
// a template's field values decoded by its first instance and kept for the next (main thread).
//
// File layout (a scene has "objects", a template one "root"):
//   {"objects": [ {"name": "Gate", "id": "gate", "tag": "Finish", "layer": "Default", "active": true,
//                  "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//                  "components": [{"type": "LevelGate", "id": "gateLogic", "enabled": true,
//                                  "fields": {"_cooldown": 2.5, "_target": "door"}}],
//                  "children": [ ... ]} ]}
//
// Wherever an object may stand, a template instance may stand instead; it has local ids of its own, so
// the file reaches into it by {"instance": <its id>, "path": "<path in the template>"}:
//   {"template": "templates/Crate.json", "id": "crate1", "name": "Crate1", "transform": {"position": [1, 0,
//   0]},
//    "overrides": [{"path": "Crate/Lid", "component": "Bone", "index": 0, "fields": {"_partner": "door"}},
//                  {"path": "Crate/Lid", "component": "Rigidbody", "removed": true},
//                  {"path": "Crate", "layer": "Props"}]}
// Override values are read in the placing file, so their references name its objects. A removed component
// is made and dropped before anything is called on it: references to it read as none.
//
// A scene's "objects" may also hold {"scene": "scenes/hub/World.json"}: that file's objects join the
// scene there, sharing its local ids (one scene in several files). A top-level object or instance of a
// scene may name a "parent" (a reference) to be placed under an object from anywhere in the scene.
class HierarchyDescription final : public LocalIdScope {
public:
    // Null after reporting every problem found to `diagnostics`.
    [[nodiscard]] static std::unique_ptr<HierarchyDescription> Parse(std::shared_ptr<const JsonDocument> document,
                                                                     bool isTemplate, AssetDatabase& assets,
                                                                     LoadDiagnostics& diagnostics);

    [[nodiscard]] const JsonDocument& Document() const { return *_document; }
    [[nodiscard]] bool isTemplate() const { return _isTemplate; }
    [[nodiscard]] const std::vector<ObjectDescription>& Roots() const { return _roots; }
    [[nodiscard]] std::string Check(const ObjectReference& reference, std::type_index wanted) const override;

    // The object at `path` ("Root/Child/Leaf", the root's name first), looking through the instances the
    // file places; `route` gets the child indices below the root. Null with the reason in `error`.
    [[nodiscard]] const ObjectDescription* FindPath(const std::string& path, std::vector<int>& route,
                                                    std::string& error) const;

private:
    struct Target {
        const ObjectDescription* object = nullptr;
        const ComponentDescription* component = nullptr;
    };
    void ParseSceneFile(const JsonNode& root, LoadContext& ctx, std::vector<std::string>& includes);
    void IncludeScene(const JsonNode& entry, LoadContext& ctx, std::vector<std::string>& includes);
    void ParseObject(const JsonNode& node, const std::string& parentPath, ObjectDescription& out, LoadContext& ctx,
                     bool topOfScene);
    void ParseComponents(const JsonNode& components, ObjectDescription& out, LoadContext& ctx);
    void ParseInstance(const JsonNode& node, const std::string& parentPath, ObjectDescription& out,
                       LoadContext& ctx);
    void ParseOverride(const JsonNode& node, const ObjectDescription& instance, OverrideDescription& out,
                       LoadContext& ctx);
    void IndexIds(const ObjectDescription& object, LoadContext& ctx);
    void Validate(const ObjectDescription& object, LoadContext& ctx) const;
    [[nodiscard]] static std::string CheckObject(const ObjectDescription& object, const std::string& named,
                                                 std::type_index wanted);

    std::shared_ptr<const JsonDocument> _document;
    bool _isTemplate = false;
    std::vector<std::shared_ptr<const JsonDocument>> _parts; // scene files joined into this one
    std::vector<ObjectDescription> _roots;
    std::unordered_map<std::string, Target> _ids;
};

} // namespace engine
