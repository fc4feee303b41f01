#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/RagDoll/Bone.h" // the toggle's designer fields need the whole type
#include "game/RagDoll/Materials/OutlineAndMaterialToggle.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"

#include <vector>

namespace Tumblewick {

// A bot's look: a material drawn from the catalogue by drop weight, put on every mesh part. Only the look
// changes; bots have no physics material and no reward rule.
class BotMaterialHandler : public engine::Component {
public:
    void Initialize(RagdollMaterialsHolder* materialsHolder) { _materialsHolder = materialsHolder; }
    void ApplyRandomVisual();

    // The catalogue slot a weighted draw lands on (it may be a gap), or -1 for an empty catalogue. A slot
    // weighs its material's drop weight (negatives as 0, gaps skipped); with no weight at all, the first slot.
    [[nodiscard]] static int PickSlotByWeight(const RagdollMaterialsHolder& catalogue);

    void Start() override;

    static void RegisterFields(engine::FieldRegistry<BotMaterialHandler>& r) {
        r.Field("_toggles", &BotMaterialHandler::_toggles).Field("_applyOnStart", &BotMaterialHandler::_applyOnStart);
    }

    std::vector<engine::Ref<OutlineAndMaterialToggle>> _toggles;
    bool _applyOnStart = true;

private:
    engine::Ref<RagdollMaterialsHolder> _materialsHolder;
};

} // namespace Tumblewick
