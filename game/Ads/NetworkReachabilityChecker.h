#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace Tumblewick {

// Answers whether the device is online from the platform's reachability alone (not the services layer's
// connectivity probe). The first one created is Instance() and survives scene loads; a later one destroys
// its own object. Main thread only.
class NetworkReachabilityChecker : public engine::Component {
public:
    [[nodiscard]] static NetworkReachabilityChecker* Instance() { return _instance.Get(); }

    // True on a carrier data network or a local area network.
    [[nodiscard]] bool CheckNetworkReachability() const { return PlatformReachable(); }
    [[nodiscard]] static bool PlatformReachable();

    void Awake() override;

    static void RegisterFields(engine::FieldRegistry<NetworkReachabilityChecker>&) {}

private:
    static inline engine::Ref<NetworkReachabilityChecker> _instance;
};

} // namespace Tumblewick
