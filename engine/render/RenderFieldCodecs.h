#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

#include <memory>

namespace engine {

// Designer data names render materials and textures by asset path ("materials/Gold.mat.json",
// "sprites/Icon.png"); null leaves the field empty.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool Read(const JsonNode& v, std::shared_ptr<Material>& out, LoadContext& ctx) {
        out.reset();
        if (v.Value().is_null())
            return true;
        if (!v.Value().is_string())
            return ctx.Error(v, "expected the path of a material asset, got " + v.Describe());
        std::string error;
        auto asset = ctx.Assets().TryLoad<MaterialAsset>(v.Value().get<std::string>(), error);
        if (!asset)
            return ctx.Error(v, error);
        out = asset->GetMaterial();
        return true;
    }
};

template <>
struct FieldCodec<std::shared_ptr<const Texture2D>> {
    static bool Read(const JsonNode& v, std::shared_ptr<const Texture2D>& out, LoadContext& ctx) {
        out.reset();
        if (v.Value().is_null())
            return true;
        if (!v.Value().is_string())
            return ctx.Error(v, "expected the path of an image, got " + v.Describe());
        std::string error;
        out = ctx.Assets().TryLoad<Texture2D>(v.Value().get<std::string>(), error);
        return out ? true : ctx.Error(v, error);
    }
};

// A sprite of a whole image by the image's asset path ("sprites/Coin.png"), centred, 100 pixels per unit;
// null leaves the field empty.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static bool Read(const JsonNode& v, std::shared_ptr<Sprite>& out, LoadContext& ctx) {
        out.reset();
        std::shared_ptr<const Texture2D> texture;
        if (!ReadValue(v, texture, ctx))
            return false;
        if (!texture)
            return true;
        out = Sprite::Create(std::move(texture));
        return out ? true : ctx.Error(v, "cannot make a sprite of " + v.Describe());
    }
};

// A built-in mesh by its shape's name ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"), shared with
// every other user of that shape; null leaves the field empty.
template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static bool Read(const JsonNode& v, std::shared_ptr<const Mesh>& out, LoadContext& ctx) {
        out.reset();
        if (v.Value().is_null())
            return true;
        if (!v.Value().is_string())
            return ctx.Error(v, "expected the name of a built-in mesh, got " + v.Describe());
        PrimitiveType type = PrimitiveType::Cube;
        if (!ReadValue(v, type, ctx))
            return false;
        out = GetPrimitiveMesh(type);
        return true;
    }
};

} // namespace engine
