/*
 * Fills one reward chip: SetupDictionary copies the sprite fields into a lookup map, and SetInfo
 * takes the icon from that map and writes the amount. SetupDictionary has to run first, or SetInfo
 * finds no entry and passes a null texture.
 */
#include "game/UI/FractureInfoRender.h"

#include "engine/core/Format.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tumblewick {

void FractureInfoRender::RegisterFields(engine::FieldRegistry<FractureInfoRender>& r) {
    using F = FractureInfoRender;
    r.Field("_image", &F::_image)
        .Field("_infoText", &F::_infoText)
        .Field("_skullSprite", &F::_skullSprite)
        .Field("_ribCageSprite", &F::_ribCageSprite)
        .Field("_armSprite", &F::_armSprite)
        .Field("_legSprite", &F::_legSprite);
}

void FractureInfoRender::SetupDictionary() {
    // Replaces the whole map, so a reused chip can repeat the call and picks up changed sprites.
    _boneToSprite = {{BoneType::Skull, _skullSprite},
                     {BoneType::RibCage, _ribCageSprite},
                     {BoneType::ArmBone, _armSprite},
                     {BoneType::LegBone, _legSprite}};
}

void FractureInfoRender::SetInfo(BoneType type, int32_t rewardValue) {
    if (_image) {
        auto it = _boneToSprite.find(type);
        _image->SetTexture(it != _boneToSprite.end() ? it->second : nullptr);
    }
    // Icon and text are independent: either may be unset without stopping the other.
    if (_infoText)
        _infoText->SetText(engine::Format("${0}", rewardValue));
}

} // namespace Tumblewick
