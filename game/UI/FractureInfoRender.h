#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/RagDoll/BoneType.h"

#include <cstdint>
#include <map>
#include <memory>

namespace engine {
class Image;
class Text;
class Texture2D;
} // namespace engine

namespace Tumblewick {

// One chip of the reward feed: the bone kind's icon and the reward ("$120").
class FractureInfoRender : public engine::Component {
public:
    void SetupDictionary();
    // An unset sprite shows an empty icon.
    void SetInfo(BoneType type, int32_t rewardValue);

    static void RegisterFields(engine::FieldRegistry<FractureInfoRender>& r);

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _infoText;
    std::shared_ptr<const engine::Texture2D> _skullSprite;
    std::shared_ptr<const engine::Texture2D> _ribCageSprite;
    std::shared_ptr<const engine::Texture2D> _armSprite;
    std::shared_ptr<const engine::Texture2D> _legSprite;

private:
    std::map<BoneType, std::shared_ptr<const engine::Texture2D>> _boneToSprite;
};

} // namespace Tumblewick
