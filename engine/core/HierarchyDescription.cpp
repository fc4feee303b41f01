/*
 * Turns a JSON scene or template into a checked tree of descriptions without creating any live
 * object. Parse runs three passes over the tree: ParseObject fills it, IndexIds maps local ids to
 * their objects and components, and Validate reads the field values against the registered types.
 * Each pass starts only if no error has been reported so far, because the later ones rely on
 * resolved types and a complete id table. Check answers whether a local id can stand for a wanted
 * type.
 */
#include "engine/core/HierarchyDescription.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// The complete set of keys an object may have; anything else is an error, so a misspelled key is
// not silently dropped. The list also supplies the text of the error message, and a new key has to
// be added here as well as read in ParseObject.
constexpr std::array<std::string_view, 8> kObjectKeys = {"name",      "id",         "tag",      "layer",
                                                         "active",    "transform",  "components", "children"};
constexpr std::array<std::string_view, 4> kComponentKeys = {"type", "id", "enabled", "fields"};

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

// Returns null if anything was reported; a description that comes back has its component types
// resolved, its ids unique and its values checked. A template has a single object under "root", a
// scene an array under "objects".
std::unique_ptr<HierarchyDescription> HierarchyDescription::Parse(std::shared_ptr<const JsonDocument> document,
                                                                  bool isTemplate, AssetDatabase& assets,
                                                                  LoadDiagnostics& diagnostics) {
    std::unique_ptr<HierarchyDescription> desc(new HierarchyDescription());
    // The tree keeps JsonNodes taken from this document, so the description shares its ownership.
    desc->_document = std::move(document);
    const JsonNode root(*desc->_document);
    // No fixup list is given, as there are no live objects to patch at this stage.
    LoadContext ctx(diagnostics, assets, desc.get(), nullptr);
    const char* const topKey = isTemplate ? "root" : "objects";
    if (!root.Value().is_object()) {
        ctx.Error(root, std::string("expected an object with \"") + topKey + "\", got " + root.Describe());
        return nullptr;
    }
    // Stray top-level keys are reported without returning, so the remaining errors in the document
    // show up in the same run.
    for (auto it = root.Value().begin(); it != root.Value().end(); ++it)
        if (it.key() != topKey)
            ctx.Error(root.Child(it.key()).AtKey(), "unknown key '" + it.key() + "' (expected \"" + topKey + "\")");
    const JsonNode top = root.Child(topKey);
    if (isTemplate) {
        if (!top.Exists() || !top.Value().is_object()) {
            ctx.Error(top, "a template holds one object under \"root\"");
            return nullptr;
        }
        desc->_roots.resize(1);
        desc->ParseObject(top, "", desc->_roots[0], ctx, 0);
    } else {
        if (!top.Exists() || !top.Value().is_array()) {
            ctx.Error(top, "a scene holds an array of objects under \"objects\"");
            return nullptr;
        }
        // Sized once up front, so each object is filled in place and its address stays put for the
        // id table.
        desc->_roots.resize(top.Value().size());
        for (size_t i = 0; i < desc->_roots.size(); ++i)
            desc->ParseObject(top.At(i), "", desc->_roots[i], ctx, 0);
    }
    // This gate matters for safety: a component whose type failed to resolve holds a null type,
    // which Validate would dereference.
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

// Fills one object and recurses into its children. Apart from a node that is not an object at all,
// errors do not stop it, so a single run collects as many as possible. ctx.site is kept current
// along the way so that each report names the right object and component.
void HierarchyDescription::ParseObject(const JsonNode& node, const std::string& parentPath, ObjectDescription& out,
                                       LoadContext& ctx, int depth) {
    out.node = node;
    ctx.site = ErrorSite{};
    // A provisional place for errors raised before the name is known; under parent "Canvas" it
    // reads "Canvas/<unnamed>".
    ctx.site.objectPath = parentPath.empty() ? "<unnamed>" : parentPath + "/<unnamed>";
    if (!node.Value().is_object()) {
        ctx.Error(node, "expected an object description, got " + node.Describe());
        return;
    }
    ReadString(node.Child("name"), out.name, ctx);
    // Paths join names from the root down, so "Label" inside "Canvas/Panel" becomes
    // "Canvas/Panel/Label".
    out.path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    ctx.site.objectPath = out.path;
    for (auto it = node.Value().begin(); it != node.Value().end(); ++it)
        if (!Known(kObjectKeys, it.key()))
            ctx.Error(node.Child(it.key()).AtKey(), "unknown key '" + it.key() + "' (an object has " + KeyList(kObjectKeys) + ")");
    if (const JsonNode id = node.Child("id"); id.Exists())
        detail::ReadLocalId(id, out.localId, ctx);
    ReadString(node.Child("tag"), out.tag, ctx);
    ReadLayer(node.Child("layer"), out.layer, ctx);
    ReadBool(node.Child("active"), out.active, ctx);

    // The plain Transform is the default, and it also stays in place when the named type turns out
    // to be unknown.
    out.transformType = TypeRegistry::Find(std::type_index(typeid(Transform)));
    if (const JsonNode transform = node.Child("transform"); transform.Exists()) {
        // The whole node is kept, "type" included, which is why later field reads are told about
        // that key.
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

    if (const JsonNode components = node.Child("components"); components.Exists()) {
        if (!components.Value().is_array()) {
            ctx.Error(components, "expected an array of components, got " + components.Describe());
        } else {
            out.components.resize(components.Value().size());
            for (size_t i = 0; i < out.components.size(); ++i) {
                ComponentDescription& c = out.components[i];
                c.node = components.At(i);
                // Cleared for each element, otherwise an error in one without a usable type would
                // be blamed on the component before it.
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
                    // A name registered for another family, such as a transform type, is rejected
                    // just like an unregistered one.
                    if (!c.type || c.type->family != TypeFamily::Component) {
                        ctx.Error(type, "unknown component type '" + typeName + "'");
                        // Reset to null so that a set type is one that can really be created as a
                        // component.
                        c.type = nullptr;
                    } else if (!c.type->createComponent) {
                        ctx.Error(type, "component type '" + typeName + "' is abstract");
                        c.type = nullptr;
                    }
                }
                // Runs even when the type was bad, so key mistakes in the same component are
                // reported too.
                for (auto it = c.node.Value().begin(); it != c.node.Value().end(); ++it)
                    if (!Known(kComponentKeys, it.key()))
                        ctx.Error(c.node.Child(it.key()).AtKey(),
                                  "unknown key '" + it.key() + "' (a component has " + KeyList(kComponentKeys) +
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
    }

    // Children come last because the recursive calls overwrite ctx.site with their own place.
    if (const JsonNode children = node.Child("children"); children.Exists()) {
        if (!children.Value().is_array()) {
            ctx.Error(children, "expected an array of child objects, got " + children.Describe());
        } else {
            out.children.resize(children.Value().size());
            for (size_t i = 0; i < out.children.size(); ++i)
                ParseObject(children.At(i), out.path, out.children[i], ctx, depth + 1);
        }
    }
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

// Checks values by running the same ReadObject that Build uses, but with a null target, so there
// is nothing to write to. It needs the finished id table, because a reference may point to an
// object further down the file.
void HierarchyDescription::Validate(const ObjectDescription& object, LoadContext& ctx) const {
    ctx.site = ErrorSite{};
    ctx.site.objectPath = object.path;
    if (object.transformFields.Exists()) {
        ctx.site.ownerLabel = "transform";
        ctx.site.owner = object.transformType->name;
        object.transformType->fields.ReadObject(nullptr, object.transformFields, ctx, {"type"});
        ctx.site.ownerLabel = "component";
    }
    for (const ComponentDescription& c : object.components) {
        ctx.site.owner = c.type->name;
        c.type->fields.ReadObject(nullptr, c.fields, ctx);
    }
    for (const ObjectDescription& child : object.children)
        Validate(child, ctx);
}

// Returns an empty string when the id can stand for the wanted type, otherwise the error text.
std::string HierarchyDescription::Check(const std::string& localId, std::type_index wanted) const {
    auto it = _ids.find(localId);
    if (it == _ids.end())
        return "dangling reference: no object or component has local id '" + localId + "' in this file";
    // These two accept any known id, including one that belongs to a component.
    if (wanted == std::type_index(typeid(Object)) || wanted == std::type_index(typeid(GameObject)))
        return {};
    const TypeInfo* wantedInfo = TypeRegistry::Find(wanted);
    if (!wantedInfo)
        return {}; // a class the registry does not know (an interface): checked when the reference resolves
    const Target& target = it->second;
    // A component's id stands for that component alone; its siblings on the same object are not
    // considered.
    if (target.component) {
        if (target.component->type->IsA(wanted))
            return {};
        return "local id '" + localId + "' is a '" + target.component->type->name + "', not a '" + wantedInfo->name +
               "'";
    }
    // An object's id is looser: its transform or any one of its components may supply the wanted
    // type. If the id "hero" names an object with two components and only the second matches, the
    // reference is accepted.
    if (target.object->transformType->IsA(wanted))
        return {};
    for (const ComponentDescription& c : target.object->components)
        if (c.type->IsA(wanted))
            return {};
    return "object '" + target.object->path + "' (local id '" + localId + "') has no '" + wantedInfo->name +
           "' component";
}

} // namespace engine
