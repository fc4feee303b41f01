#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldCodec.h"

#include <memory>
#include <string>

namespace engine {

// A field that refers to a shared asset by path ("materials/Glass.json"): designer data writes the path
// or null. The asset is loaded (once per database) while the scene or asset that refers to it loads, so
// a missing or broken asset fails that load. Read-only: assets are shared by everyone that uses them.
template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<const T> asset) : _asset(std::move(asset)) {}

    [[nodiscard]] const T* Get() const { return _asset.get(); }
    const T* operator->() const { return _asset.get(); }
    const T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    [[nodiscard]] const std::shared_ptr<const T>& Shared() const { return _asset; }

private:
    std::shared_ptr<const T> _asset;
};

template <typename T>
struct FieldCodec<AssetRef<T>> {
    static bool Read(const JsonNode& v, AssetRef<T>& out, LoadContext& ctx) {
        if (v.Value().is_null()) {
            out = AssetRef<T>();
            return true;
        }
        if (!v.Value().is_string())
            return ctx.Error(v, "expected an asset path, got " + v.Describe());
        std::string error;
        std::shared_ptr<const T> asset = ctx.Assets().template TryLoad<T>(v.Value().get<std::string>(), error);
        if (!asset)
            return ctx.Error(v, error);
        out = AssetRef<T>(std::move(asset));
        return true;
    }
};

} // namespace engine
