/*
 * Checks how a list of network interfaces is reduced to one Reachability value, and how an
 * override replaces the answer taken from the system. Classify is tested on made-up interfaces, so
 * those results do not depend on the machine. The override is state shared by the whole process,
 * set directly or from an environment variable, so the tests that pin it clear it before they end.
 */
#include "engine/platform/NetworkReachability.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::NetworkReachability;
using engine::Reachability;
using Interface = NetworkReachability::Interface;

TEST(NetworkReachability, ClassifiesInterfacesThatAreUpRunningAndAddressed) {
    // After the name, the flags stand for up, running, loopback and having an address. The three
    // unusable interfaces below each lack at least one that is needed.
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
    // The ethernet and modem entries have the same flags, so the name alone tells them apart. In
    // the case with both, the modem comes first, which shows that the local network wins by kind
    // and not by position.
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
    // The machine's own answer is not known in advance, so it is noted before any pin and compared
    // after clearing.
    Reachability fromSystem = NetworkReachability::Current();
    for (Reachability pinned : {Reachability::NotReachable, Reachability::ReachableViaCarrierDataNetwork,
                                Reachability::ReachableViaLocalAreaNetwork}) {
        NetworkReachability::SetOverride(pinned);
        EXPECT_EQ(NetworkReachability::Current(), pinned) << engine::ToString(pinned);
    }
    NetworkReachability::SetOverride(std::nullopt);
    EXPECT_EQ(NetworkReachability::Current(), fromSystem);
}

TEST(NetworkReachability, TheEnvironmentPinsTheAnswerAndABadValueIsRefusedByName) {
    struct Case {
        const char* value;
        bool accepted;
        Reachability pinned;
    };
    for (const Case c : {Case{"none", true, Reachability::NotReachable},
                         Case{"carrier", true, Reachability::ReachableViaCarrierDataNetwork},
                         Case{"lan", true, Reachability::ReachableViaLocalAreaNetwork},
                         Case{"offline", false, Reachability::ReachableViaCarrierDataNetwork}}) {
        // Every round starts from a known pin. The refused value must leave it alone, which is why
        // "offline" expects the carrier network although it names nothing valid.
        NetworkReachability::SetOverride(Reachability::ReachableViaCarrierDataNetwork);
        ::setenv(NetworkReachability::kEnvironmentVariable, c.value, 1);
        // Created anew in every round and before the call, so the count covers that round's
        // messages only: one error for the refused value, none for the accepted ones.
        engine::LogCapture log;
        EXPECT_EQ(NetworkReachability::OverrideFromEnvironment(), c.accepted) << c.value;
        EXPECT_EQ(NetworkReachability::Current(), c.pinned) << c.value;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "TUMBLEWICK_REACHABILITY: 'offline'"), c.accepted ? 0 : 1);
    }
    ::unsetenv(NetworkReachability::kEnvironmentVariable);
    // An unset variable is not an error: the call reports success.
    EXPECT_TRUE(NetworkReachability::OverrideFromEnvironment());
    // Without this, the pin would carry over into later tests in the same process.
    NetworkReachability::SetOverride(std::nullopt);
}

} // namespace
