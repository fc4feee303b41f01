#pragma once

#include "sdk/attribution/AttributionConfig.h"
#include "sdk/attribution/AttributionInstance.h"
#include "sdk/common/IdleWaitBound.h"
#include "sdk/common/SdkClock.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sdk::ads {
class AdSdk;
}

namespace sdk::attribution {

// Desktop stand-in for the phone's install-attribution SDK. Everything it would send is appended to
// `attribution.jsonl` in the data directory (one JSON object per line, {"type": ...}) and kept in memory;
// API keys are recorded as a redacted marker only. Its own thread answers the attribution information.
class AttributionSdk {
public:
    // `adSdk`: for the SDK's own impression subscription; not owned, must outlive this SDK's Shutdown.
    explicit AttributionSdk(const std::filesystem::path& dataDirectory,
                            AttributionConfig config = AttributionConfig::FromEnvironment(),
                            ads::AdSdk* adSdk = nullptr, std::shared_ptr<SdkClock> clock = nullptr);
    ~AttributionSdk();
    AttributionSdk(const AttributionSdk&) = delete;
    AttributionSdk& operator=(const AttributionSdk&) = delete;

    // Leaves the ad SDK's impression events, drops unanswered requests and joins the thread. Idempotent.
    void Shutdown();

    static void SetShared(AttributionSdk* sdk);
    [[nodiscard]] static AttributionSdk* Shared();

    // The same instance for the same key. An empty key is warned about and still served.
    [[nodiscard]] std::shared_ptr<AttributionInstance> GetInstance(const std::string& apiKey);

    [[nodiscard]] std::vector<nlohmann::ordered_json> Records() const;
    [[nodiscard]] std::filesystem::path RecordFile() const;
    [[nodiscard]] std::thread::id CallbackThreadId() const;
    bool WaitIdle(std::chrono::milliseconds timeout = kIdleWaitBound);

private:
    std::shared_ptr<AttributionCore> _core;
};

} // namespace sdk::attribution
