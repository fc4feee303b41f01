#include "services/Runtime/Network.h"

#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "services/Ads/Ads.h"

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
    for (;;) {
        engine::WebRequest request = engine::WebRequest::Head(ProbeAddress());
        request.SetTimeout(PROBE_TIMEOUT_SECONDS);
        request.Send();
        ++probeCount;
        co_await engine::WaitUntil([request] { return request.IsDone(); });
        const long status = request.ResponseCode();
        hasConnection = request.Result() == engine::WebRequestResult::Success && status >= 200 && status <= 299;
        co_await engine::WaitForSecondsRealtime(static_cast<float>(Ads::Settings().PingNetworkCooldown));
    }
}

} // namespace Quorval::Master
