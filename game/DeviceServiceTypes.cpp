/*
 * Installs the frame rate load hooks, then registers the two components under the name strings
 * given here.
 */
#include "game/DeviceServiceTypes.h"

#include "engine/core/Registration.h"
#include "game/MaterialTestSave.h"
#include "game/Sounds/SoundManager.h"
#include "game/StartupFrameRate.h"

namespace Tumblewick {

void RegisterDeviceServiceTypes() {
    StartupFrameRate::RegisterLoadHooks();
    engine::RegisterComponent<SoundManager>("SoundManager");
    engine::RegisterComponent<MaterialTestSave>("MaterialTestSave");
}

} // namespace Tumblewick
