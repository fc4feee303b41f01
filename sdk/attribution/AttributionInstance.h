#pragma once

#include "sdk/attribution/AppStoreType.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sdk::attribution {

class AttributionCore;

// The attribution SDK's instance for one API key (AttributionSdk::GetInstance). Calls are synchronous
// records, thread-safe, except GetAttributionInfo, which answers later on the attribution SDK's own thread.
// After the AttributionSdk is gone every call does nothing.
class AttributionInstance {
public:
    using AttributionInfoCallback = std::function<void(const std::map<std::string, std::string>&)>;

    // Made by AttributionSdk only.
    AttributionInstance(std::weak_ptr<AttributionCore> core, std::string apiKey);

    // Switches the SDK's own log lines on.
    void DebugLogs();
    // Consent comes from the consent management platform (recorded with the connection).
    void OptInOutUsingCmp();
    void SetAppStoreType(AppStoreType type);
    void Connect();
    [[nodiscard]] bool IsConnected() const;

    // The SDK's own subscription to the ad SDK's paid impressions of all five formats; once per instance.
    // Logged and ignored when the AttributionSdk was made without an ad SDK.
    void SubscribeAdImpressions();
    // One impression as the text of a JSON object; anything else is dropped with a warning.
    void AdImpressionFromJson(const std::string& json);

    void SendEvent(const std::string& name);
    void SendEvent(const std::string& name, const std::string& value);
    void Transaction(const std::string& productId, const std::string& currencyCode, int quantity, double unitPrice,
                     const std::string& transactionId, const std::string& receipt, const std::string& signature);

    // Answers once, after the configured latency, on the attribution SDK's thread.
    void GetAttributionInfo(AttributionInfoCallback callback);

    // 0 to 63; the coarse value is "low", "medium" or "high". Others are dropped with a warning.
    void UpdatePostbackConversionValue(int value);
    void UpdatePostbackConversionValue(int value, const std::string& coarseValue);

private:
    [[nodiscard]] bool DebugLogsOn() const;
    void RecordEvent(const std::string& name, const std::string* value);

    std::weak_ptr<AttributionCore> _core;
    const std::string _apiKey; // memory only
    mutable std::mutex _mutex;
    bool _debugLogs = false;
    bool _cmp = false;
    bool _connected = false;
    bool _subscribed = false;
    AppStoreType _storeType = AppStoreType::Unspecified;
};

} // namespace sdk::attribution
