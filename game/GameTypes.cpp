#include "game/GameTypes.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "game/Analytics/EventSender.h"
#include "game/Economy/EconomyManager.h"
#include "game/RagDoll/BoneType.h"
#include "game/Save/SaveManager.h"

namespace Tumblewick {

void RegisterGameTypes() {
    engine::RegisterEnum<BoneType>({{"Skull", 0}, {"RibCage", 1}, {"ArmBone", 2}, {"LegBone", 3}});

    engine::RegisterComponent<SaveManager>("SaveManager");
    engine::RegisterComponent<EventSender>("EventSender");
    engine::RegisterComponent<EconomyManager>("EconomyManager");
}

} // namespace Tumblewick
