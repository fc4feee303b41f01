#pragma once

#include "game/Save/SaveManager.h"

namespace Tumblewick {

// The save layer's records as components reach them at the moment of asking: null while there is no save
// layer (or it has been destroyed).
inline PlayerProgressData* SavedProgress() {
    SaveManager* save = SaveManager::Instance();
    return save ? save->PlayerData.get() : nullptr;
}

inline SettingsData* SavedSettings() {
    SaveManager* save = SaveManager::Instance();
    return save ? save->SettingsData.get() : nullptr;
}

} // namespace Tumblewick
