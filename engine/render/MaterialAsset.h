#pragma once

#include "engine/core/Color.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine {

// A render material written as designer data ({"kind": "Material", "fields": {"_shader": "Standard",
// "_color": [1, 0.8, 0.2, 1]}}). The asset is shared read-only; the Material it builds is what renderers
// share, so every user of the asset draws with the same material.
class MaterialAsset final : public DataAsset {
public:
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const { return _material; }

    static void RegisterFields(FieldRegistry<MaterialAsset>& r) {
        r.Field("_shader", &MaterialAsset::_shader)
            .Field("_color", &MaterialAsset::_color)
            .Field("_mainTexture", &MaterialAsset::_mainTexture)
            .Field("_mainTextureScale", &MaterialAsset::_mainTextureScale)
            .Field("_mainTextureOffset", &MaterialAsset::_mainTextureOffset)
            .Field("_emissionColor", &MaterialAsset::_emissionColor);
    }

    std::string _shader = "Standard";
    Color _color = Color::White();
    std::shared_ptr<const Texture2D> _mainTexture;
    Vector2 _mainTextureScale = Vector2::One();
    Vector2 _mainTextureOffset = Vector2::Zero();
    Color _emissionColor = Color::Black();

protected:
    void OnLoaded() override;

private:
    std::shared_ptr<Material> _material;
};

} // namespace engine
