#pragma once

#include "engine/core/Routine.h"

#include <string>

namespace Quorval::Master {

// Connectivity as the services layer sees it: the platform's reachability and the result of the last HEAD
// probe. Main thread only.
class Network {
public:
    // Result of the last probe; true until the first probe has finished.
    static bool hasConnection;

    // False while the platform reports no reachable network, else the last probe's result.
    [[nodiscard]] static bool HasConnection();

    // The endless probe loop: HEAD the probe address with a 1 s time-out, wait for the answer, store whether
    // it came with a status from 200 to 299, wait the ads settings' PingNetworkCooldown seconds of real time
    // (read afresh each round), again. Started once at start-up; nothing is logged.
    [[nodiscard]] static engine::Routine CheckConnectionRoutine();

    // An address that answers HEAD with 204 and an empty body. Tests point it at a local server.
    static constexpr const char* DEFAULT_PROBE_URL = "http://connectivitycheck.gstatic.com/generate_204";
    static constexpr int PROBE_TIMEOUT_SECONDS = 1;
    [[nodiscard]] static const std::string& ProbeUrl();
    static void SetProbeUrl(std::string url);
    // Probes sent so far (tests and diagnostics).
    [[nodiscard]] static int ProbeCount();
};

} // namespace Quorval::Master
