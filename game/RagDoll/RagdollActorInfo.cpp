/*
 * Binds the keys used in designer data to the members of a ragdoll's info asset, so that each
 * loaded value lands in its field.
 */
#include "game/RagDoll/RagdollActorInfo.h"

#include "engine/render/RenderFieldCodecs.h"

namespace Tumblewick {

void RagdollActorInfo::RegisterFields(engine::FieldRegistry<RagdollActorInfo>& r) {
    r.Field("Index", &RagdollActorInfo::Index)
        .Field("Cost", &RagdollActorInfo::Cost)
        .Field("Name", &RagdollActorInfo::DisplayName)
        .Field("Sprite", &RagdollActorInfo::Sprite)
        .Field("AttachAnchorHeightY", &RagdollActorInfo::AttachAnchorHeightY);
}

} // namespace Tumblewick
