/*
 * Asks the platform afresh on each call, and lets the first checker to wake claim the shared
 * instance, while a later one destroys its whole game object, not just the component.
 */
#include "game/Ads/NetworkReachabilityChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace Tumblewick {

bool NetworkReachabilityChecker::PlatformReachable() {
    return engine::Application::InternetReachability() != engine::Reachability::NotReachable;
}

void NetworkReachabilityChecker::Awake() {
    if (_instance) {
        engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

} // namespace Tumblewick
