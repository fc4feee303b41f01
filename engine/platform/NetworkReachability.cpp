/*
 * Answers how the device is connected by listing the system's network interfaces and reducing them
 * to one Reachability value. Current() returns the pinned value if there is one; otherwise it
 * passes the interface list through Classify and keeps the result for kCacheTime. The pin is a
 * lone atomic and the cached answer sits behind a mutex, so both can be used from several threads.
 */
#include "engine/platform/NetworkReachability.h"

#include "engine/core/Log.h"

#include <array>
#include <cstdlib>
#include <string>
#include <atomic>
#include <chrono>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <string_view>
#include <sys/socket.h>

namespace engine {
namespace {

constexpr auto kCacheTime = std::chrono::seconds(1);

// -1: no override; otherwise the Reachability value.
std::atomic<int> overrideValue{-1};

// The mutex guards the other three fields. `valid` stays false until the first reading, because a
// default checkedAt says nothing about age.
struct Cache {
    std::mutex mutex;
    std::chrono::steady_clock::time_point checkedAt;
    bool valid = false;
    Reachability value = Reachability::NotReachable;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Case-sensitive prefix test: "rmnet_data0" matches, "wlan0" does not. A name shorter than the
// prefix simply compares unequal.
bool IsCarrierName(std::string_view name) {
    constexpr std::array<std::string_view, 4> prefixes = {"wwan", "rmnet", "ccmni", "ppp"};
    for (std::string_view prefix : prefixes)
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

// A failed getifaddrs gives an empty list, which Classify turns into NotReachable.
std::vector<NetworkReachability::Interface> ReadInterfaces() {
    std::vector<NetworkReachability::Interface> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    // The list has one entry per address, so an interface can appear several times, and ifa_addr
    // may be null.
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        NetworkReachability::Interface item;
        item.name = entry->ifa_name ? entry->ifa_name : "";
        item.up = (entry->ifa_flags & IFF_UP) != 0;
        item.running = (entry->ifa_flags & IFF_RUNNING) != 0;
        item.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        item.hasAddress = entry->ifa_addr &&
                          (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        found.push_back(std::move(item));
    }
    freeifaddrs(list);
    return found;
}

} // namespace

// A carrier match is only remembered, since a later entry may still be a local network: rmnet0
// followed by wlan0, both usable, gives local area network.
Reachability NetworkReachability::Classify(const std::vector<Interface>& interfaces) {
    bool carrier = false;
    for (const Interface& item : interfaces) {
        if (!item.up || !item.running || item.loopback || !item.hasAddress)
            continue;
        if (!IsCarrierName(item.name))
            return Reachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? Reachability::ReachableViaCarrierDataNetwork : Reachability::NotReachable;
}

bool NetworkReachability::OverrideFromEnvironment() {
    const char* value = std::getenv(kEnvironmentVariable);
    if (!value)
        return true;
    const std::string_view text(value);
    if (text == "none")
        SetOverride(Reachability::NotReachable);
    else if (text == "carrier")
        SetOverride(Reachability::ReachableViaCarrierDataNetwork);
    else if (text == "lan")
        SetOverride(Reachability::ReachableViaLocalAreaNetwork);
    else {
        LogError(std::string(kEnvironmentVariable) + ": '" + value +
                 "' is not a reachability (none, carrier or lan); the system's is used");
        return false;
    }
    return true;
}

Reachability NetworkReachability::Current() {
    // The pin is tested before the lock, so a pinned answer never touches the cache.
    int pinned = overrideValue.load(std::memory_order_relaxed);
    if (pinned >= 0)
        return static_cast<Reachability>(pinned);
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // The time is read under the lock, so a thread that waited compares against the reading just
    // made.
    auto now = std::chrono::steady_clock::now();
    if (!cache.valid || now - cache.checkedAt >= kCacheTime) {
        cache.value = Classify(ReadInterfaces());
        cache.checkedAt = now;
        cache.valid = true;
    }
    return cache.value;
}

void NetworkReachability::SetOverride(std::optional<Reachability> reachability) {
    // -1 cannot collide with a pinned value, as the enumerators run from 0 to 2.
    overrideValue.store(reachability ? static_cast<int>(*reachability) : -1, std::memory_order_relaxed);
}

const char* ToString(Reachability reachability) {
    switch (reachability) {
    case Reachability::NotReachable:
        return "NotReachable";
    case Reachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case Reachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    return "?";
}

} // namespace engine
