#include "engine/core/HierarchyDescription.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, 9> kObjectKeys = {"name",      "id",         "tag",        "layer",   "active",
                                                         "transform", "components", "children", "parent"};
constexpr std::array<std::string_view, 4> kComponentKeys = {"type", "id", "enabled", "fields"};
constexpr std::array<std::string_view, 6> kInstanceKeys = {"template", "id",        "name",
                                                           "transform", "overrides", "parent"};
constexpr std::array<std::string_view, 6> kOverrideKeys = {"path", "component", "index", "fields", "removed", "layer"};

template <size_t N>
bool Known(const std::array<std::string_view, N>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Joins the keys for an error message, with the separator before every key but the first:
// kComponentKeys gives "type, id, enabled, fields".
template <size_t N>
std::string KeyList(const std::array<std::string_view, N>& keys) {
    std::string out;
    for (std::string_view k : keys)
        out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

template <size_t N>
void CheckKeys(const JsonNode& node, const std::array<std::string_view, N>& keys, const char* what, LoadContext& ctx) {
    for (auto it = node.Value().begin(); it != node.Value().end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            ctx.Error(node.Child(it.key()).AtKey(), "unknown key '" + it.key() + "' (" + what + " has " +
                                                        KeyList(keys) + ")");
}

bool IsGeneric(std::type_index wanted) {
    return wanted == std::type_index(typeid(Object)) || wanted == std::type_index(typeid(GameObject));
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : separator) + part;
    return out;
}

// An absent key counts as success and leaves out at its default; false means the value was there
// but could not be read.
bool ReadString(const JsonNode& node, std::string& out, LoadContext& ctx) {
    if (!node.Exists())
        return true;
    return FieldCodec<std::string>::Read(node, out, ctx);
}

bool ReadBool(const JsonNode& node, bool& out, LoadContext& ctx) {
    if (!node.Exists())
        return true;
    return FieldCodec<bool>::Read(node, out, ctx);
}

// Accepts a layer name or an integer from 0 to 31. On absence or error, out keeps the value it
// had.
void ReadLayer(const JsonNode& node, int& out, LoadContext& ctx) {
    if (!node.Exists())
        return;
    const Json& j = node.Value();
    if (j.is_string()) {
        const int layer = LayerMask::NameToLayer(j.get<std::string>());
        if (layer < 0)
            ctx.Error(node, "unknown layer name " + node.Describe());
        else
            out = layer;
        return;
    }
    int64_t n = 0;
    // The two branches separate a bad range from a bad kind: 40 is an integer and fails inside
    // ReadInteger, which gets ctx for its report, while true or 2.5 reaches the message below.
    if (j.is_number_integer() && detail::ReadInteger(node, n, 0, 31, ctx))
        out = static_cast<int>(n);
    else if (!j.is_number_integer())
        ctx.Error(node, "expected a layer (0..31 or a layer name), got " + node.Describe());
}

} // namespace

const ObjectDescription& ObjectDescription::Built() const {
    return instanceOf ? instanceOf->Description().Roots().front() : *this;
}

std::unique_ptr<HierarchyDescription> HierarchyDescription::Parse(std::shared_ptr<const JsonDocument> document,
                                                                  bool isTemplate, AssetDatabase& assets,
                                                                  LoadDiagnostics& diagnostics) {
    std::unique_ptr<HierarchyDescription> desc(new HierarchyDescription());
    desc->_document = std::move(document);
    desc->_isTemplate = isTemplate;
    const JsonNode root(*desc->_document);
    LoadContext ctx(diagnostics, assets, desc.get(), nullptr);
    if (isTemplate) {
        if (!root.Value().is_object()) {
            ctx.Error(root, "expected an object with \"root\", got " + root.Describe());
            return nullptr;
        }
        for (auto it = root.Value().begin(); it != root.Value().end(); ++it)
            if (it.key() != "root")
                ctx.Error(root.Child(it.key()).AtKey(), "unknown key '" + it.key() + "' (expected \"root\")");
        const JsonNode top = root.Child("root");
        if (!top.Exists() || !top.Value().is_object()) {
            ctx.Error(top, "a template holds one object under \"root\"");
            return nullptr;
        }
        if (top.Child("template").Exists()) {
            ctx.Error(top.Child("template").AtKey(), "a template's root is an object of its own, not an instance");
            return nullptr;
        }
        desc->_roots.resize(1);
        desc->ParseObject(top, "", desc->_roots[0], ctx, false);
    } else {
        std::vector<std::string> includes{desc->_document->FileName()};
        desc->ParseSceneFile(root, ctx, includes);
    }
    if (diagnostics.Failed())
        return nullptr;
    // Ids are indexed once the tree no longer moves; then every value is checked against them.
    for (const ObjectDescription& object : desc->_roots)
        desc->IndexIds(object, ctx);
    if (diagnostics.Failed())
        return nullptr;
    for (const ObjectDescription& object : desc->_roots)
        desc->Validate(object, ctx);
    if (diagnostics.Failed())
        return nullptr;
    return desc;
}

void HierarchyDescription::ParseSceneFile(const JsonNode& root, LoadContext& ctx, std::vector<std::string>& includes) {
    ctx.site = ErrorSite{};
    if (!root.Value().is_object()) {
        ctx.Error(root, "expected an object with \"objects\", got " + root.Describe());
        return;
    }
    for (auto it = root.Value().begin(); it != root.Value().end(); ++it)
        if (it.key() != "objects")
            ctx.Error(root.Child(it.key()).AtKey(), "unknown key '" + it.key() + "' (expected \"objects\")");
    const JsonNode top = root.Child("objects");
    if (!top.Exists() || !top.Value().is_array()) {
        ctx.Error(top, "a scene holds an array of objects under \"objects\"");
        return;
    }
    for (size_t i = 0; i < top.Value().size(); ++i) {
        const JsonNode entry = top.At(i);
        if (entry.Value().is_object() && entry.Value().contains("scene")) {
            IncludeScene(entry, ctx, includes);
            continue;
        }
        _roots.emplace_back();
        ParseObject(entry, "", _roots.back(), ctx, true);
    }
}

void HierarchyDescription::IncludeScene(const JsonNode& entry, LoadContext& ctx, std::vector<std::string>& includes) {
    ctx.site = ErrorSite{};
    for (auto it = entry.Value().begin(); it != entry.Value().end(); ++it)
        if (it.key() != "scene")
            ctx.Error(entry.Child(it.key()).AtKey(),
                      "unknown key '" + it.key() + "' (a scene file's place in a scene has only \"scene\")");
    const JsonNode pathNode = entry.Child("scene");
    if (!pathNode.Value().is_string()) {
        ctx.Error(pathNode, "expected the path of a scene file, got " + pathNode.Describe());
        return;
    }
    std::string path, error, text;
    if (!AssetDatabase::NormalizePath(pathNode.Value().get<std::string>(), path, error)) {
        ctx.Error(pathNode, error);
        return;
    }
    if (std::find(includes.begin(), includes.end(), path) != includes.end()) {
        includes.push_back(path);
        ctx.Error(pathNode, "scene files place each other in a cycle: " + Joined(includes, " -> "));
        includes.pop_back();
        return;
    }
    if (!ctx.Assets().ReadText(path, text, error)) {
        ctx.Error(pathNode, error);
        return;
    }
    std::shared_ptr<const JsonDocument> part = JsonDocument::Parse(path, std::move(text), error);
    if (!part) {
        ctx.Diagnostics().Error(error);
        return;
    }
    _parts.push_back(part);
    includes.push_back(path);
    ParseSceneFile(JsonNode(*part), ctx, includes);
    includes.pop_back();
}

void HierarchyDescription::ParseObject(const JsonNode& node, const std::string& parentPath, ObjectDescription& out,
                                       LoadContext& ctx, bool topOfScene) {
    out.node = node;
    ctx.site = ErrorSite{};
    ctx.site.objectPath = parentPath.empty() ? "<unnamed>" : parentPath + "/<unnamed>";
    if (!node.Value().is_object()) {
        ctx.Error(node, "expected an object description, got " + node.Describe());
        return;
    }
    if (node.Child("template").Exists()) {
        ParseInstance(node, parentPath, out, ctx);
    } else {
        ReadString(node.Child("name"), out.name, ctx);
        out.path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        ctx.site.objectPath = out.path;
        if (node.Child("scene").Exists())
            ctx.Error(node.Child("scene").AtKey(), "a scene file is placed among a scene's \"objects\" only");
        else
            CheckKeys(node, kObjectKeys, "an object", ctx);
        if (const JsonNode id = node.Child("id"); id.Exists())
            detail::ReadLocalId(id, out.localId, ctx);
        ReadString(node.Child("tag"), out.tag, ctx);
        ReadLayer(node.Child("layer"), out.layer, ctx);
        ReadBool(node.Child("active"), out.active, ctx);

        out.transformType = TypeRegistry::Find(std::type_index(typeid(Transform)));
        if (const JsonNode transform = node.Child("transform"); transform.Exists()) {
            out.transformFields = transform;
            ctx.site.ownerLabel = "transform";
            if (!transform.Value().is_object()) {
                ctx.Error(transform, "expected an object of transform values, got " + transform.Describe());
            } else if (const JsonNode type = transform.Child("type"); type.Exists()) {
                std::string name;
                if (ReadString(type, name, ctx)) {
                    const TypeInfo* info = TypeRegistry::FindByName(name);
                    if (!info || info->family != TypeFamily::Transform)
                        ctx.Error(type, "unknown transform type '" + name + "'");
                    else
                        out.transformType = info;
                }
            }
            ctx.site.ownerLabel = "component";
        }
        if (const JsonNode components = node.Child("components"); components.Exists())
            ParseComponents(components, out, ctx);
        if (const JsonNode children = node.Child("children"); children.Exists()) {
            if (!children.Value().is_array()) {
                ctx.Error(children, "expected an array of child objects, got " + children.Describe());
            } else {
                out.children.resize(children.Value().size());
                for (size_t i = 0; i < out.children.size(); ++i)
                    ParseObject(children.At(i), out.path, out.children[i], ctx, false);
            }
        }
    }

    if (const JsonNode parent = node.Child("parent"); parent.Exists()) {
        ctx.site = ErrorSite{};
        ctx.site.objectPath = out.path;
        if (!topOfScene) {
            ctx.Error(parent.AtKey(), "only an object at the top of a scene takes a \"parent\"; inside a file, "
                                      "place it among \"children\"");
        } else {
            ObjectReference reference;
            if (detail::ReadReference(parent, reference, ctx)) {
                out.parent = std::move(reference);
                out.parentNode = parent;
            }
        }
    }
}

void HierarchyDescription::ParseComponents(const JsonNode& components, ObjectDescription& out, LoadContext& ctx) {
    if (!components.Value().is_array()) {
        ctx.Error(components, "expected an array of components, got " + components.Describe());
        return;
    }
    out.components.resize(components.Value().size());
    for (size_t i = 0; i < out.components.size(); ++i) {
        ComponentDescription& c = out.components[i];
        c.node = components.At(i);
        ctx.site.owner.clear();
        if (!c.node.Value().is_object()) {
            ctx.Error(c.node, "expected a component description, got " + c.node.Describe());
            continue;
        }
        const JsonNode type = c.node.Child("type");
        std::string typeName;
        if (!type.Exists() || !type.Value().is_string()) {
            ctx.Error(type, "a component needs \"type\": the name of its registered class");
        } else {
            typeName = type.Value().get<std::string>();
            ctx.site.owner = typeName;
            c.type = TypeRegistry::FindByName(typeName);
            if (!c.type || c.type->family != TypeFamily::Component) {
                ctx.Error(type, "unknown component type '" + typeName + "'");
                c.type = nullptr;
            } else if (!c.type->createComponent) {
                ctx.Error(type, "component type '" + typeName + "' is abstract");
                c.type = nullptr;
            }
        }
        for (auto it = c.node.Value().begin(); it != c.node.Value().end(); ++it)
            if (!Known(kComponentKeys, it.key()))
                ctx.Error(c.node.Child(it.key()).AtKey(), "unknown key '" + it.key() + "' (a component has " +
                                                              KeyList(kComponentKeys) +
                                                              "; field values go under \"fields\")");
        if (const JsonNode id = c.node.Child("id"); id.Exists())
            detail::ReadLocalId(id, c.localId, ctx);
        ReadBool(c.node.Child("enabled"), c.enabled, ctx);
        c.fields = c.node.Child("fields");
        if (c.fields.Exists() && !c.fields.Value().is_object())
            ctx.Error(c.fields, "expected an object of field values, got " + c.fields.Describe());
    }
    ctx.site.owner.clear();
}

void HierarchyDescription::ParseInstance(const JsonNode& node, const std::string& parentPath, ObjectDescription& out,
                                         LoadContext& ctx) {
    const JsonNode templateNode = node.Child("template");
    if (!templateNode.Value().is_string()) {
        ctx.Error(templateNode, "expected the path of a template, got " + templateNode.Describe());
        return;
    }
    std::string error;
    out.instanceOf = ctx.Assets().TryLoad<JsonTemplate>(templateNode.Value().get<std::string>(), error);
    if (!out.instanceOf) {
        ctx.Error(templateNode, error);
        return;
    }
    const ObjectDescription& root = out.instanceOf->Description().Roots().front();
    out.name = root.name;
    ReadString(node.Child("name"), out.name, ctx);
    out.path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    ctx.site.objectPath = out.path;
    CheckKeys(node, kInstanceKeys, "a template instance", ctx);
    if (const JsonNode id = node.Child("id"); id.Exists())
        detail::ReadLocalId(id, out.localId, ctx);
    out.transformType = root.transformType;
    if (const JsonNode transform = node.Child("transform"); transform.Exists()) {
        out.transformFields = transform;
        if (!transform.Value().is_object())
            ctx.Error(transform, "expected an object of transform values, got " + transform.Describe());
        else if (transform.Child("type").Exists())
            ctx.Error(transform.Child("type").AtKey(), "an instance keeps the transform kind of its template's root");
    }
    const JsonNode overrides = node.Child("overrides");
    if (!overrides.Exists())
        return;
    if (!overrides.Value().is_array()) {
        ctx.Error(overrides, "expected an array of overrides {path, component, index, fields}, got " +
                                 overrides.Describe());
        return;
    }
    out.overrides.resize(overrides.Value().size());
    for (size_t i = 0; i < out.overrides.size(); ++i) {
        OverrideDescription& o = out.overrides[i];
        ParseOverride(overrides.At(i), out, o, ctx);
        if (!o.object || !o.type)
            continue;
        for (size_t j = 0; j < i; ++j)
            if (out.overrides[j].object == o.object && out.overrides[j].slot == o.slot)
                ctx.Error(o.node, "this component is overridden a second time; give all its fields in one override");
    }
    ctx.site = ErrorSite{};
    ctx.site.objectPath = out.path;
}

void HierarchyDescription::ParseOverride(const JsonNode& node, const ObjectDescription& instance,
                                         OverrideDescription& out, LoadContext& ctx) {
    out.node = node;
    ctx.site = ErrorSite{};
    ctx.site.instance = instance.path;
    if (!node.Value().is_object()) {
        ctx.Error(node, "expected an override {path, component, index, fields | removed} or {path, layer}, got " +
                            node.Describe());
        return;
    }
    CheckKeys(node, kOverrideKeys, "an override", ctx);
    const JsonNode path = node.Child("path");
    if (!path.Exists() || !path.Value().is_string()) {
        ctx.Error(path, "an override needs \"path\": the object's path in the template, its root's name first");
        return;
    }
    out.path = path.Value().get<std::string>();
    ctx.site.objectPath = out.path;
    std::string error;
    out.object = instance.instanceOf->Description().FindPath(out.path, out.route, error);
    if (!out.object) {
        ctx.Error(path, error);
        return;
    }
    const JsonNode component = node.Child("component");
    if (const JsonNode layer = node.Child("layer"); layer.Exists()) {
        if (component.Exists() || node.Child("fields").Exists() || node.Child("removed").Exists()) {
            ctx.Error(layer.AtKey(), "a layer override changes the object only; give \"path\" and \"layer\" alone");
            return;
        }
        ReadLayer(layer, out.layer, ctx);
        return;
    }
    if (!component.Exists() || !component.Value().is_string()) {
        ctx.Error(component, "an override needs \"component\": the type of the component (or transform) it changes");
        return;
    }
    const std::string typeName = component.Value().get<std::string>();
    ctx.site.owner = typeName;
    const TypeInfo* type = TypeRegistry::FindByName(typeName);
    int64_t index = 0;
    if (const JsonNode indexNode = node.Child("index"); indexNode.Exists())
        if (!detail::ReadInteger(indexNode, index, 0, 1000000, ctx))
            return;
    if (type && type->family == TypeFamily::Transform) {
        ctx.site.ownerLabel = "transform";
        if (!out.object->transformType->IsA(type->type)) {
            ctx.Error(component, "the object's transform is a '" + out.object->transformType->name + "', not a '" +
                                     typeName + "'");
            return;
        }
        if (index != 0) {
            ctx.Error(node.Child("index"), "an object has one transform; leave \"index\" out");
            return;
        }
        out.slot = -1;
    } else if (type && type->family == TypeFamily::Component) {
        int seen = 0;
        for (size_t i = 0; i < out.object->components.size() && out.slot < 0; ++i)
            if (out.object->components[i].type->IsA(type->type) && seen++ == index)
                out.slot = static_cast<int>(i);
        if (out.slot < 0) {
            ctx.Error(component, seen == 0 ? "the object has no '" + typeName + "' component"
                                           : "the object has " + std::to_string(seen) + " '" + typeName +
                                                 "' component" + (seen == 1 ? "" : "s") + "; index " +
                                                 std::to_string(index) + " is out of range");
            return;
        }
    } else {
        ctx.Error(component, "unknown component type '" + typeName + "'");
        return;
    }
    if (const JsonNode removed = node.Child("removed"); removed.Exists()) {
        if (!removed.Value().is_boolean() || !removed.Value().get<bool>()) {
            ctx.Error(removed, "\"removed\" takes true, got " + removed.Describe());
            return;
        }
        if (out.slot < 0) {
            ctx.Error(removed, "an object keeps its transform; it cannot be removed");
            return;
        }
        if (node.Child("fields").Exists()) {
            ctx.Error(node.Child("fields").AtKey(), "a removed component takes no field values");
            return;
        }
        out.removed = true;
        out.type = type;
        return;
    }
    out.fields = node.Child("fields");
    if (!out.fields.Exists() || !out.fields.Value().is_object()) {
        ctx.Error(out.fields, "an override needs \"fields\": an object of the new field values");
        return;
    }
    out.type = type;
}

// Records the address of each object and component that has an id, so the tree must not be resized
// from here on. A null component in the Target marks an id that belongs to the object itself.
void HierarchyDescription::IndexIds(const ObjectDescription& object, LoadContext& ctx) {
    ctx.site = ErrorSite{};
    ctx.site.objectPath = object.path;
    auto add = [&](const std::string& id, Target target, const JsonNode& at) {
        if (id.empty())
            return;
        // emplace keeps the first holder and reports failure for the second. Objects and
        // components share one table, so an object "door" and a component "door" collide.
        if (!_ids.emplace(id, target).second)
            ctx.Error(at.Child("id"), "local id '" + id + "' is used twice in this file");
    };
    add(object.localId, Target{&object, nullptr}, object.node);
    for (const ComponentDescription& c : object.components)
        add(c.localId, Target{&object, &c}, c.node);
    for (const ObjectDescription& child : object.children)
        IndexIds(child, ctx);
}

void HierarchyDescription::Validate(const ObjectDescription& object, LoadContext& ctx) const {
    ctx.site = ErrorSite{};
    ctx.site.objectPath = object.path;
    if (object.parent)
        detail::CheckReference(object.parentNode, *object.parent, std::type_index(typeid(GameObject)), ctx);
    if (object.transformFields.Exists()) {
        ctx.site.ownerLabel = "transform";
        ctx.site.owner = object.transformType->name;
        object.transformType->fields.ReadObject(nullptr, object.transformFields, ctx, {"type"});
        ctx.site.ownerLabel = "component";
    }
    for (const OverrideDescription& o : object.overrides) {
        if (!o.type || o.removed)
            continue;
        ctx.site = ErrorSite{};
        ctx.site.instance = object.path;
        ctx.site.objectPath = o.path;
        ctx.site.ownerLabel = o.slot < 0 ? "transform" : "component";
        ctx.site.owner = o.type->name;
        o.type->fields.ReadObject(nullptr, o.fields, ctx);
    }
    for (const ComponentDescription& c : object.components) {
        ctx.site.owner = c.type->name;
        c.type->fields.ReadObject(nullptr, c.fields, ctx);
    }
    for (const ObjectDescription& child : object.children)
        Validate(child, ctx);
}

const ObjectDescription* HierarchyDescription::FindPath(const std::string& path, std::vector<int>& route,
                                                        std::string& error) const {
    route.clear();
    std::vector<std::string> names;
    for (size_t start = 0;;) {
        const size_t end = path.find('/', start);
        names.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    auto find = [&](const std::vector<ObjectDescription>& among, const std::string& name, const std::string& where,
                    int& index) -> const ObjectDescription* {
        const ObjectDescription* found = nullptr;
        std::vector<std::string> present;
        for (size_t i = 0; i < among.size(); ++i) {
            present.push_back(among[i].name);
            if (among[i].name != name)
                continue;
            if (found) {
                error = "path '" + path + "' is ambiguous: " + where + " holds two objects named '" + name + "'";
                return nullptr;
            }
            found = &among[i];
            index = static_cast<int>(i);
        }
        if (!found)
            error = "no object at path '" + path + "' in '" + _document->FileName() + "': " + where + " holds " +
                    (present.empty() ? std::string("nothing") : "'" + Joined(present, "', '") + "'") +
                    ", not '" + name + "'";
        return found;
    };
    int index = 0;
    const ObjectDescription* at = find(_roots, names[0], "the top of the file", index);
    for (size_t i = 1; at && i < names.size(); ++i) {
        at = find(at->Built().children, names[i], "'" + Joined({names.begin(), names.begin() + static_cast<long>(i)}, "/") + "'",
                  index);
        route.push_back(index);
    }
    return at ? &at->Built() : nullptr;
}

std::string HierarchyDescription::CheckObject(const ObjectDescription& object, const std::string& named,
                                              std::type_index wanted) {
    if (IsGeneric(wanted))
        return {};
    const TypeInfo* wantedInfo = TypeRegistry::Find(wanted);
    if (!wantedInfo || object.transformType->IsA(wanted))
        return {}; // an unregistered class (an interface) is checked when the reference resolves
    for (const ComponentDescription& c : object.components)
        if (c.type->IsA(wanted))
            return {};
    return named + " has no '" + wantedInfo->name + "' component";
}

std::string HierarchyDescription::Check(const ObjectReference& reference, std::type_index wanted) const {
    auto it = _ids.find(reference.id);
    if (it == _ids.end())
        return "dangling reference: no object or component has local id '" + reference.id + "' in this file";
    const Target& target = it->second;
    if (reference.IntoInstance()) {
        if (target.component || !target.object->instanceOf)
            return "local id '" + reference.id + "' is not a template instance; only a reference into one has a \"path\"";
        std::vector<int> route;
        std::string error;
        const ObjectDescription* inner = target.object->instanceOf->Description().FindPath(reference.path, route, error);
        if (!inner)
            return error;
        return CheckObject(*inner, "object " + reference.Describe(), wanted);
    }
    if (IsGeneric(wanted))
        return {};
    if (target.component) {
        const TypeInfo* wantedInfo = TypeRegistry::Find(wanted);
        if (!wantedInfo || target.component->type->IsA(wanted))
            return {};
        return "local id '" + reference.id + "' is a '" + target.component->type->name + "', not a '" +
               wantedInfo->name + "'";
    }
    return CheckObject(target.object->Built(), "object '" + target.object->path + "' (local id '" + reference.id + "')",
                       wanted);
}

} // namespace engine
