#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Whether the device could reach the internet, as the operating system sees it: a network interface that
// is up, running, not loopback and has an address. It says nothing about an actual route to a server
// (that is the services layer's HEAD probe). Interfaces named like mobile modems (wwan*, rmnet*, ccmni*,
// ppp*) count as carrier data; any other as local area network, which wins when both exist.
// Thread-safe. Cost: at most one getifaddrs per second; other calls read the cached answer.
class NetworkReachability {
public:
    [[nodiscard]] static Reachability Current();

    // Tests pin the answer; nullopt returns to the operating system's.
    static void SetOverride(std::optional<Reachability> reachability);
    // The same from the process environment: TUMBLEWICK_REACHABILITY set to "none", "carrier" or "lan" pins
    // the answer (a whole run plays offline, say). Unset changes nothing; any other value is refused with an
    // error naming the variable, and false is returned.
    static bool OverrideFromEnvironment();
    static constexpr const char* kEnvironmentVariable = "TUMBLEWICK_REACHABILITY";

    struct Interface {
        std::string name;
        bool up = false;
        bool running = false;
        bool loopback = false;
        bool hasAddress = false; // IPv4 or IPv6
    };
    // The rule above, on a list of interfaces.
    [[nodiscard]] static Reachability Classify(const std::vector<Interface>& interfaces);
};

[[nodiscard]] const char* ToString(Reachability reachability);

} // namespace engine
