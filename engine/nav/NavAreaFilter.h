#pragma once

#include <DetourNavMeshQuery.h>

// Area masks as the game passes them (bit i = area i, -1 = all) turned into a Detour filter. The bake gives
// area i the polygon flag 1 << i, so the mask is the include set. Nav room .cpp files only.
namespace engine::nav_detail {

inline void SetAreaMask(dtQueryFilter& filter, int areaMask) {
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
}

} // namespace engine::nav_detail
