#pragma once

// Private to the attribution SDK stand-in: the state its instances, its thread and the ad SDK's impression
// handlers share.

#include "sdk/attribution/AttributionConfig.h"
#include "sdk/attribution/AttributionInstance.h"
#include "sdk/common/JsonLinesRecorder.h"
#include "sdk/common/Scheduler.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk::ads {
class AdSdk;
}

namespace sdk::attribution {

class AttributionCore : public std::enable_shared_from_this<AttributionCore> {
public:
    AttributionCore(const std::filesystem::path& dataDirectory, AttributionConfig config, ads::AdSdk* adSdk,
                    std::shared_ptr<SdkClock> clock);

    // Any thread. `logLine` is written when the instance asked for debug logs.
    void Record(nlohmann::ordered_json record, bool debugLogs, const std::string& logLine);
    // Subscribes to the ad SDK's revenue events of every format; false without an ad SDK.
    bool SubscribeImpressions();
    void Unsubscribe();
    [[nodiscard]] std::map<std::string, std::string> AttributionInfo() const;

    const AttributionConfig config;
    ads::AdSdk* const adSdk;
    JsonLinesRecorder recorder;
    std::mutex mutex; // guards instances and subscriptions
    std::map<std::string, std::shared_ptr<AttributionInstance>> instances;
    std::vector<std::function<void()>> unsubscribers;
    const std::string advertisingId;

    // Last member: joined first.
    Scheduler scheduler;
};

} // namespace sdk::attribution
