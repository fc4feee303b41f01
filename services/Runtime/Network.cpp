#include "services/Runtime/Network.h"

#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "services/Ads/Ads.h"

#include <optional>

namespace Quorval::Master {
namespace {

std::string& ProbeAddress() {
    static std::string url = Network::DEFAULT_PROBE_URL;
    return url;
}

int probeCount = 0;

} // namespace

bool Network::hasConnection = true;

bool Network::HasConnection() {
    if (engine::Application::InternetReachability() == engine::Reachability::NotReachable)
        return false;
    return hasConnection;
}

const std::string& Network::ProbeUrl() { return ProbeAddress(); }

void Network::SetProbeUrl(std::string url) { ProbeAddress() = std::move(url); }

int Network::ProbeCount() { return probeCount; }

engine::Routine Network::CheckConnectionRoutine() {
    // The request lives outside the loop and the waits are named: GCC 12 mis-destroys loop-scoped locals
    // and co_await temporaries of a coroutine that loops forever.
    std::optional<engine::WebRequest> request;
    bool reported = false;
    for (;;) {
        // One request sent again round after round (nothing allocated), a new one when the address changed.
        if (request && request->Url() == ProbeAddress()) {
            request->SendAgain();
        } else {
            request.emplace(engine::WebRequest::Head(ProbeAddress()));
            request->SetTimeout(PROBE_TIMEOUT_SECONDS);
            request->Send();
        }
        ++probeCount;
        engine::WaitUntil answered([&request] { return request->IsDone(); });
        co_await answered;
        const long status = request->ResponseCode();
        const bool connected =
            request->Result() == engine::WebRequestResult::Success && status >= 200 && status <= 299;
        // A debug line on each change only (behind the ads log switch); failures are not errors.
        if (!reported || connected != hasConnection)
            Ads::Log(std::string("Connectivity probe: ") + (connected ? "online" : "offline"));
        reported = true;
        hasConnection = connected;
        engine::WaitForSecondsRealtime pause(static_cast<float>(Ads::Settings().PingNetworkCooldown));
        co_await pause;
    }
}

} // namespace Quorval::Master
