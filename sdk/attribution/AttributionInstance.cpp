/*
 * Turns calls on an instance into JSON records and passes them to the shared AttributionCore.
 * Methods that need the core first lock the weak reference and return when it is gone; the setters
 * and getters touch only the instance's own flags under its mutex. Settings made before Connect
 * appear in its record, but events, transactions and conversion values do not wait for a
 * connection. GetAttributionInfo answers later, from a task on the core's scheduler.
 */
#include "sdk/attribution/AttributionInstance.h"

#include "engine/core/Log.h"
#include "sdk/attribution/AttributionCore.h"
#include "sdk/common/ConfigFields.h"

#include <cmath>
#include <fmt/format.h>

namespace sdk::attribution {

AttributionInstance::AttributionInstance(std::weak_ptr<AttributionCore> core, std::string apiKey)
    : _core(std::move(core)), _apiKey(std::move(apiKey)) {}

// Takes `_mutex`, which is not recursive, so it must not be called while that mutex is held.
bool AttributionInstance::DebugLogsOn() const {
    std::lock_guard lock(_mutex);
    return _debugLogs;
}

void AttributionInstance::DebugLogs() {
    std::lock_guard lock(_mutex);
    _debugLogs = true;
}

void AttributionInstance::OptInOutUsingCmp() {
    std::lock_guard lock(_mutex);
    _cmp = true;
}

void AttributionInstance::SetAppStoreType(AppStoreType type) {
    std::lock_guard lock(_mutex);
    _storeType = type;
}

// Each call appends another record with the settings of that moment; a repeated Connect is not
// filtered out.
void AttributionInstance::Connect() {
    std::shared_ptr<AttributionCore> core = _core.lock();
    if (!core)
        return;
    nlohmann::ordered_json record;
    bool logs = false;
    {
        // One lock covers the flag and the snapshot, so the record can't mix settings from two
        // moments; the copied `logs` lets Record run after the mutex is released.
        std::lock_guard lock(_mutex);
        _connected = true;
        logs = _debugLogs;
        record = {{"type", "connect"},
                  {"api_key", _apiKey.empty() ? "" : "<redacted>"},
                  {"app_store", ToString(_storeType)},
                  {"opt_in_out_using_cmp", _cmp},
                  {"debug_logs", _debugLogs}};
    }
    core->Record(std::move(record), logs, "connected");
}

bool AttributionInstance::IsConnected() const {
    std::lock_guard lock(_mutex);
    return _connected;
}

void AttributionInstance::SubscribeAdImpressions() {
    std::shared_ptr<AttributionCore> core = _core.lock();
    if (!core)
        return;
    {
        // Check and set share one lock, so two threads can't both subscribe this instance and
        // double the records. The flag stays set even without an ad SDK, so the warning comes once
        // per instance.
        std::lock_guard lock(_mutex);
        if (_subscribed)
            return;
        _subscribed = true;
    }
    if (!core->SubscribeImpressions())
        engine::LogWarning("[AttributionSdk] SubscribeAdImpressions: no ad SDK to subscribe to; ignored");
}

void AttributionInstance::AdImpressionFromJson(const std::string& json) {
    std::shared_ptr<AttributionCore> core = _core.lock();
    if (!core)
        return;
    // The false argument makes malformed text come back as a discarded value instead of an
    // exception; `[1]` parses but is an array, so it is dropped too.
    nlohmann::ordered_json impression = nlohmann::ordered_json::parse(json, nullptr, false);
    if (impression.is_discarded() || !impression.is_object()) {
        engine::LogWarning("[AttributionSdk] AdImpressionFromJson: not a JSON object; dropped");
        return;
    }
    core->Record({{"type", "ad_impression"}, {"source", "json"}, {"impression", std::move(impression)}},
                 DebugLogsOn(), "ad impression");
}

void AttributionInstance::SendEvent(const std::string& name) { RecordEvent(name, nullptr); }

void AttributionInstance::SendEvent(const std::string& name, const std::string& value) { RecordEvent(name, &value); }

// A null `value` leaves the member out of the record, while an empty string is still written, so
// the two SendEvent forms stay distinct.
void AttributionInstance::RecordEvent(const std::string& name, const std::string* value) {
    std::shared_ptr<AttributionCore> core = _core.lock();
    if (!core)
        return;
    if (name.empty()) {
        engine::LogWarning("[AttributionSdk] event without a name; dropped");
        return;
    }
    nlohmann::ordered_json record{{"type", "event"}, {"event", name}};
    if (value)
        record["value"] = *value;
    core->Record(std::move(record), DebugLogsOn(), "event " + name);
}

void AttributionInstance::Transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                                      double unitPrice, const std::string& transactionId,
                                      const std::string& receipt, const std::string& signature) {
    std::shared_ptr<AttributionCore> core = _core.lock();
    if (!core)
        return;
    // JSON has no NaN or infinity, so a non-finite price is refused here. The transaction id,
    // receipt and signature are not checked and may be empty.
    if (productId.empty() || currencyCode.empty() || quantity < 1 || !std::isfinite(unitPrice)) {
        engine::LogWarning(fmt::format("[AttributionSdk] transaction of '{}' ({} x {} {}) is not valid; dropped",
                                       productId, quantity, unitPrice, currencyCode));
        return;
    }
    core->Record({{"type", "transaction"},
                  {"product_id", productId},
                  {"currency", currencyCode},
                  {"quantity", quantity},
                  {"unit_price", unitPrice},
                  {"transaction_id", transactionId},
                  {"receipt", receipt},
                  {"signature", signature}},
                 DebugLogsOn(), "transaction " + productId);
}

void AttributionInstance::GetAttributionInfo(AttributionInfoCallback callback) {
    std::shared_ptr<AttributionCore> core = _core.lock();
    if (!core || !callback)
        return;
    // Read at the time of the request, so switching debug logs on while it waits does not affect
    // this answer.
    bool logs = DebugLogsOn();
    AttributionCore* raw = core.get(); // the task dies with the scheduler, which dies before the core
    // With the default configuration this waits 800 * 1.0 = 800 ms.
    core->scheduler.PostAfter(ScaledDelay(core->config.AttributionLatencyMs, core->config.LatencyScale),
                              [raw, logs, callback = std::move(callback)] {
                                  std::map<std::string, std::string> info = raw->AttributionInfo();
                                  nlohmann::ordered_json values = nlohmann::ordered_json::object();
                                  for (const auto& [key, value] : info)
                                      values[key] = value;
                                  raw->Record({{"type", "attribution_info"}, {"values", std::move(values)}}, logs,
                                              "attribution info answered");
                                  callback(info);
                              });
}

// The empty coarse value passes the check in the other overload and keeps "coarse_value" out of
// the record.
void AttributionInstance::UpdatePostbackConversionValue(int value) { UpdatePostbackConversionValue(value, {}); }

void AttributionInstance::UpdatePostbackConversionValue(int value, const std::string& coarseValue) {
    std::shared_ptr<AttributionCore> core = _core.lock();
    if (!core)
        return;
    // Case matters: 63 with "high" is recorded, while 64, or 63 with "High", is dropped.
    bool coarseOk = coarseValue.empty() || coarseValue == "low" || coarseValue == "medium" || coarseValue == "high";
    if (value < 0 || value > 63 || !coarseOk) {
        engine::LogWarning(fmt::format("[AttributionSdk] conversion value {} '{}' is not valid; dropped", value,
                                       coarseValue));
        return;
    }
    nlohmann::ordered_json record{{"type", "conversion_value"}, {"value", value}};
    if (!coarseValue.empty())
        record["coarse_value"] = coarseValue;
    core->Record(std::move(record), DebugLogsOn(), fmt::format("conversion value {}", value));
}

} // namespace sdk::attribution
