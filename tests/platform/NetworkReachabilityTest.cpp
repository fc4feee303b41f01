/*
 * Checks how a list of network interfaces is reduced to one reachability value, and how a pinned
 * value replaces the system's answer. Classify is given hand-made interfaces, so those cases do
 * not depend on the machine's own network.
 */
#include "engine/platform/NetworkReachability.h"

#include <gtest/gtest.h>

namespace {

using engine::NetworkReachability;
using engine::Reachability;
using Interface = NetworkReachability::Interface;

TEST(NetworkReachability, ClassifiesInterfacesThatAreUpRunningAndAddressed) {
    // The four flags are, in order: up, running, loopback, has an address. Each unusable ethernet
    // below lacks at least one of the three it needs.
    const Interface loopback{"lo", true, true, true, true};
    const Interface ethernet{"eth0", true, true, false, true};
    const Interface modem{"wwan0", true, true, false, true};
    const Interface ethernetDown{"eth0", false, false, false, true};
    const Interface ethernetNoCable{"eth1", true, false, false, true};
    const Interface ethernetNoAddress{"eth2", true, true, false, false};
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        Reachability expected;
    };
    // The modem stands first in the mixed case, so a classifier that took the first usable
    // interface would fail it.
    const Case cases[] = {
        {"none", {}, Reachability::NotReachable},
        {"loopback only", {loopback}, Reachability::NotReachable},
        {"unusable ethernet",
         {loopback, ethernetDown, ethernetNoCable, ethernetNoAddress},
         Reachability::NotReachable},
        {"ethernet", {loopback, ethernet}, Reachability::ReachableViaLocalAreaNetwork},
        {"modem", {loopback, modem}, Reachability::ReachableViaCarrierDataNetwork},
        {"both: local wins", {modem, ethernet}, Reachability::ReachableViaLocalAreaNetwork},
        {"rmnet is a modem",
         {{"rmnet_data0", true, true, false, true}},
         Reachability::ReachableViaCarrierDataNetwork},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetworkReachability::Classify(c.interfaces), c.expected) << c.name;
}

TEST(NetworkReachability, OverrideWinsUntilCleared) {
    // Taken before anything is pinned, to compare with the answer after clearing. The override is
    // static state, so leaving it set would reach later tests.
    Reachability fromSystem = NetworkReachability::Current();
    for (Reachability pinned : {Reachability::NotReachable, Reachability::ReachableViaCarrierDataNetwork,
                                Reachability::ReachableViaLocalAreaNetwork}) {
        NetworkReachability::SetOverride(pinned);
        EXPECT_EQ(NetworkReachability::Current(), pinned) << engine::ToString(pinned);
    }
    NetworkReachability::SetOverride(std::nullopt);
    EXPECT_EQ(NetworkReachability::Current(), fromSystem);
}

} // namespace
