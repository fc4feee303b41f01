/*
 * Instantiates a parsed hierarchy in two phases. BuildObject walks the description depth first,
 * creating objects and components, reading their fields and recording everything that has a local
 * id. Build then applies the fixups gathered in the load context, since a reference may name
 * something created later in the walk. Any failure discards the whole result.
 */
#include "engine/core/HierarchyBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

#include <cassert>

namespace engine {
namespace {

GameObject* BuildObject(const ObjectDescription& desc, Transform* parent, LoadContext& ctx, LocalObjects& built) {
    GameObject* go = desc.transformType->createObject(desc.name);
    if (parent)
        go->transform().SetParent(parent, false);
    go->SetTag(desc.tag);
    go->SetLayer(desc.layer);
    // Switched off before the described components are added, so they join an object that is
    // already inactive.
    if (!desc.active)
        go->SetActive(false);
    if (!desc.localId.empty())
        built[desc.localId] = go;
    ctx.site = ErrorSite{};
    ctx.site.objectPath = desc.path;
    if (desc.transformFields.Exists()) {
        ctx.site.ownerLabel = "transform";
        ctx.site.owner = desc.transformType->name;
        // "type" is passed along because it sits among the transform's values but was already used
        // to pick transformType.
        desc.transformType->fields.ReadObject(desc.transformType->fieldTarget(go->transform()), desc.transformFields,
                                              ctx, {"type"});
        ctx.site.ownerLabel = "component";
    }
    for (const ComponentDescription& c : desc.components) {
        Component* component = go->AddComponent(c.type->createComponent(), c.type->executionOrder);
        if (!c.enabled)
            component->SetEnabled(false);
        ctx.site.owner = c.type->name;
        c.type->fields.ReadObject(c.type->fieldTarget(*component), c.fields, ctx);
        // Objects and components share one id table, which the fixups search after the walk.
        if (!c.localId.empty())
            built[c.localId] = component;
    }
    for (const ObjectDescription& child : desc.children)
        BuildObject(child, &go->transform(), ctx, built);
    return go;
}

} // namespace

std::vector<GameObject*> HierarchyBuilder::Build(const HierarchyDescription& description, Transform* parent,
                                                 AssetDatabase& assets, LoadDiagnostics& diagnostics) {
    World& world = World::Current();
    assert(world.InBatch());
    std::vector<Fixup> fixups;
    LocalObjects built;
    LoadContext ctx(diagnostics, assets, &description, &fixups);
    std::vector<GameObject*> roots;
    roots.reserve(description.Roots().size());
    for (const ObjectDescription& root : description.Roots())
        roots.push_back(BuildObject(root, parent, ctx, built));
    // A failed fixup does not stop the loop, so one load reports every broken reference. An empty
    // string from apply means success.
    for (const Fixup& fixup : fixups) {
        const std::string error = fixup.apply(built);
        if (!error.empty())
            diagnostics.Error(fixup.at, fixup.site, error);
    }
    if (diagnostics.Failed()) {
        // Nothing has had a callback yet; destroyed now, the batch skips them.
        for (GameObject* root : roots)
            world.Destroy(root);
        roots.clear();
    }
    return roots;
}

} // namespace engine
