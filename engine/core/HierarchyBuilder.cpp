#include "engine/core/HierarchyBuilder.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

#include <cassert>

namespace engine {
namespace {

// The local ids of one file while it is built: the scene (with the files it joins) or one template
// instance. References of a scope resolve once everything it holds exists.
struct Scope {
    Scope(LoadDiagnostics& diagnostics, AssetDatabase& assets, const HierarchyDescription& description,
          std::string instancePath)
        : ctx(diagnostics, assets, &description, &fixups), instancePath(std::move(instancePath)),
          keepsDecodedValues(description.isTemplate()) {}
    std::vector<Fixup> fixups;
    LocalObjects built;
    LoadContext ctx;
    std::string instancePath; // where the instance sits in the scene, for messages; empty for the scene
    // A template's values are decoded once, by its first instance, and written into the next ones.
    bool keepsDecodedValues;
};

// Reads field values into target: straight from the JSON in a scene; in a template through `kept`, the
// values its first clean read decoded.
void ReadFields(const FieldList& fields, void* target, const JsonNode& values, Scope& scope,
                std::shared_ptr<PreparedFields>& kept, const std::vector<std::string_view>& reserved = {}) {
    if (!scope.keepsDecodedValues) {
        fields.ReadObject(target, values, scope.ctx, reserved);
        return;
    }
    if (kept) {
        fields.ReadPrepared(target, *kept, scope.ctx);
        return;
    }
    auto decoded = std::make_shared<PreparedFields>();
    if (fields.ReadAndPrepare(target, values, scope.ctx, reserved, *decoded))
        kept = std::move(decoded);
}

// Sets the error site to the object, and to its transform when the entry has transform values.
bool EnterTransformSite(const ObjectDescription& desc, const std::string& instancePath, LoadContext& ctx) {
    ctx.site = ErrorSite{};
    ctx.site.instance = instancePath;
    ctx.site.objectPath = desc.path;
    if (!desc.transformFields.Exists())
        return false;
    ctx.site.ownerLabel = "transform";
    ctx.site.owner = desc.transformType->name;
    return true;
}

// An instance's pose, from the file placing it.
void ReadTransform(const ObjectDescription& desc, const std::string& instancePath, GameObject& go,
                   LoadContext& ctx) {
    if (EnterTransformSite(desc, instancePath, ctx))
        desc.transformType->fields.ReadObject(desc.transformType->fieldTarget(go.transform()),
                                              desc.transformFields, ctx, {"type"});
}

// An object of the file being built (a template's own objects keep their decoded values).
void ReadOwnTransform(const ObjectDescription& desc, GameObject& go, Scope& scope) {
    if (EnterTransformSite(desc, scope.instancePath, scope.ctx))
        ReadFields(desc.transformType->fields, desc.transformType->fieldTarget(go.transform()),
                   desc.transformFields, scope, desc.preparedTransform, {"type"});
}

class Builder {
public:
    explicit Builder(LoadDiagnostics& diagnostics) : _diagnostics(diagnostics) {}

    GameObject* BuildObject(const ObjectDescription& desc, Transform* parent, Scope& scope) {
        if (desc.instanceOf)
            return BuildInstance(desc, parent, scope);
        LoadContext& ctx = scope.ctx;
        GameObject* go = desc.transformType->createObject(desc.name);
        if (parent)
            go->transform().SetParent(parent, false);
        go->SetTag(desc.tag);
        go->SetLayer(desc.layer);
        if (!desc.active)
            go->SetActive(false);
        if (!desc.localId.empty())
            scope.built.Add(desc.localId, go);
        ReadOwnTransform(desc, *go, scope);
        ctx.site.ownerLabel = "component";
        for (const ComponentDescription& c : desc.components) {
            Component* component = go->AddComponent(c.type->createComponent(), c.type->executionOrder);
            if (!c.enabled)
                component->SetEnabled(false);
            ctx.site.owner = c.type->name;
            ReadFields(c.type->fields, c.type->fieldTarget(*component), c.fields, scope, c.prepared);
            if (!c.localId.empty())
                scope.built.Add(c.localId, component);
        }
        for (const ObjectDescription& child : desc.children)
            BuildObject(child, &go->transform(), scope);
        return go;
    }

    // The template's own values first, its references resolved inside the instance; then the placing
    // file's pose and overrides, read in the placing scope so their references name its objects.
    GameObject* BuildInstance(const ObjectDescription& entry, Transform* parent, Scope& outer) {
        const HierarchyDescription& source = entry.instanceOf->Description();
        const std::string instancePath =
            outer.instancePath.empty() ? entry.path : outer.instancePath + " > " + entry.path;
        Scope inner(_diagnostics, outer.ctx.Assets(), source, instancePath);
        GameObject* root = BuildObject(source.Roots().front(), parent, inner);
        Resolve(inner);
        root->SetName(entry.name);

        LoadContext& ctx = outer.ctx;
        ReadTransform(entry, outer.instancePath, *root, ctx);
        for (const OverrideDescription& o : entry.overrides) {
            GameObject* target = root;
            for (int index : o.route)
                target = &target->transform().GetChild(index)->gameObject();
            if (o.layer >= 0) {
                target->SetLayer(o.layer);
                continue;
            }
            if (o.removed) {
                // Inside the creation batch: marked now, it never gets a callback and references read none.
                World::Current().Destroy(target->Components()[static_cast<size_t>(o.slot) + 1].get());
                continue;
            }
            // Components() starts with the transform, then the components in file order.
            Object* into = o.slot < 0 ? static_cast<Object*>(&target->transform())
                                      : target->Components()[static_cast<size_t>(o.slot) + 1].get();
            ctx.site = ErrorSite{};
            ctx.site.instance = instancePath;
            ctx.site.objectPath = o.path;
            ctx.site.ownerLabel = o.slot < 0 ? "transform" : "component";
            ctx.site.owner = o.type->name;
            o.type->fields.ReadObject(o.type->fieldTarget(*into), o.fields, ctx);
        }
        if (!entry.localId.empty()) {
            outer.built.Add(entry.localId, root);
            outer.built.AddInstance(entry.localId, root, source);
        }
        return root;
    }

    void Resolve(Scope& scope) {
        for (const Fixup& fixup : scope.fixups) {
            const std::string error = fixup.apply(scope.built);
            if (!error.empty())
                _diagnostics.Error(fixup.at, fixup.site, error);
        }
        scope.fixups.clear();
    }

    // Top-level objects that name a parent go under it once every object of the scene exists.
    void PlaceUnderParents(const HierarchyDescription& description, const std::vector<GameObject*>& roots,
                           Scope& scope) {
        for (size_t i = 0; i < roots.size(); ++i) {
            const ObjectDescription& desc = description.Roots()[i];
            if (!desc.parent)
                continue;
            ErrorSite site;
            site.objectPath = desc.path;
            GameObject* parent = detail::ResolveAs<GameObject>(scope.built.Find(*desc.parent));
            if (!parent)
                _diagnostics.Error(desc.parentNode, site, "parent " + desc.parent->Describe() + " did not resolve");
            else if (parent->transform().IsChildOf(roots[i]->transform()))
                _diagnostics.Error(desc.parentNode, site, "an object cannot be placed under itself or its own child");
            else
                roots[i]->transform().SetParent(&parent->transform(), false);
        }
    }

private:
    LoadDiagnostics& _diagnostics;
};

} // namespace

std::vector<GameObject*> HierarchyBuilder::Build(const HierarchyDescription& description, Transform* parent,
                                                 AssetDatabase& assets, LoadDiagnostics& diagnostics) {
    World& world = World::Current();
    assert(world.InBatch());
    Builder builder(diagnostics);
    Scope scope(diagnostics, assets, description, "");
    std::vector<GameObject*> built;
    built.reserve(description.Roots().size());
    for (const ObjectDescription& root : description.Roots())
        built.push_back(builder.BuildObject(root, parent, scope));
    builder.PlaceUnderParents(description, built, scope);
    builder.Resolve(scope);
    std::vector<GameObject*> roots;
    for (GameObject* go : built)
        if (go->transform().parent() == parent)
            roots.push_back(go);
    if (diagnostics.Failed()) {
        // Nothing has had a callback yet; destroyed now, the batch skips them.
        for (GameObject* root : roots)
            world.Destroy(root);
        roots.clear();
    }
    return roots;
}

} // namespace engine
