#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace Tumblewick {

// Designer data of one ragdoll character: its place in the roster, price, card name and picture, and how
// high above the character's anchor it hangs.
class RagdollActorInfo : public engine::DataAsset {
public:
    static void RegisterFields(engine::FieldRegistry<RagdollActorInfo>& r);

    int32_t Index = 0;
    int32_t Cost = 0;
    // Designer data calls it "Name"; in code that name is every object's own Name().
    std::string DisplayName;
    std::shared_ptr<const engine::Texture2D> Sprite;
    float AttachAnchorHeightY = 1.5f;
};

} // namespace Tumblewick
