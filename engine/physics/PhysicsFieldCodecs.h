#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldCodec.h"
#include "engine/physics/CollisionMeshAsset.h"
#include "engine/physics/PhysicMaterialAsset.h"

#include <memory>

namespace engine {

// Designer data names a physics material by asset path; null leaves the field empty.
template <>
struct FieldCodec<std::shared_ptr<PhysicMaterial>> {
    static bool Read(const JsonNode& v, std::shared_ptr<PhysicMaterial>& out, LoadContext& ctx) {
        out.reset();
        if (v.Value().is_null())
            return true;
        if (!v.Value().is_string())
            return ctx.Error(v, "expected the path of a physics material asset, got " + v.Describe());
        std::string error;
        auto asset = ctx.Assets().TryLoad<PhysicMaterialAsset>(v.Value().get<std::string>(), error);
        if (!asset)
            return ctx.Error(v, error);
        out = asset->GetMaterial();
        return true;
    }
};

// Designer data names a collider's mesh by the path of a collision mesh asset; null leaves the field empty.
template <>
struct FieldCodec<std::shared_ptr<const CollisionMesh>> {
    static bool Read(const JsonNode& v, std::shared_ptr<const CollisionMesh>& out, LoadContext& ctx) {
        out.reset();
        if (v.Value().is_null())
            return true;
        if (!v.Value().is_string())
            return ctx.Error(v, "expected the path of a collision mesh asset, got " + v.Describe());
        std::string error;
        auto asset = ctx.Assets().TryLoad<CollisionMeshAsset>(v.Value().get<std::string>(), error);
        if (!asset)
            return ctx.Error(v, error);
        out = asset->GetMesh();
        return true;
    }
};

} // namespace engine
