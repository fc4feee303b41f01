/*
 * Holds the one vibration bridge in use; the pointer starts at the desktop bridge and is never
 * null, so VibrationBridge can dereference it.
 */
#include "engine/platform/IVibrationBridge.h"

#include "engine/platform/DesktopVibrationBridge.h"

namespace engine {
namespace {

DesktopVibrationBridge desktopBridge;
IVibrationBridge* installedBridge = &desktopBridge;

} // namespace

IVibrationBridge& VibrationBridge() {
    return *installedBridge;
}

void SetVibrationBridge(IVibrationBridge* bridge) {
    installedBridge = bridge ? bridge : &desktopBridge;
}

} // namespace engine
