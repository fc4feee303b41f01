/*
 * Checks analytics reports, turns the accepted ones into JSON records and passes them to the
 * recorder. A report must get through Accepts and its own checks, then ends in Record, which
 * counts it as buffered, appends it and logs it if asked to. Activate has to come first, and its
 * own record takes the same last step. One mutex guards the configuration and both counters; it is
 * not held while the recorder or the log is called.
 */
#include "sdk/analytics/AnalyticsSdk.h"

#include "engine/core/Log.h"
#include "sdk/common/DecimalText.h"

#include <atomic>
#include <fmt/format.h>

namespace sdk::analytics {
namespace {

// The atomic protects the pointer, not the object: whoever publishes an instance must keep it
// alive while callers of Shared still use it.
std::atomic<AnalyticsSdk*> sharedSdk{nullptr};
constexpr const char* Redacted = "<redacted>";

// Starting from object() makes an empty map come out as {} instead of null.
nlohmann::ordered_json TextMap(const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        object[key] = value;
    return object;
}

} // namespace

AnalyticsSdk::AnalyticsSdk(const std::filesystem::path& dataDirectory)
    : _recorder("[AnalyticsSdk]", dataDirectory / "analytics.jsonl") {}

// Clears the shared pointer only if it still names this instance, so destroying an old SDK after a
// new one was published leaves the new one in place. The local copy is needed because a failed
// exchange writes the current pointer into it.
AnalyticsSdk::~AnalyticsSdk() {
    AnalyticsSdk* self = this;
    sharedSdk.compare_exchange_strong(self, nullptr);
}

void AnalyticsSdk::SetShared(AnalyticsSdk* sdk) { sharedSdk.store(sdk); }
AnalyticsSdk* AnalyticsSdk::Shared() { return sharedSdk.load(); }

void AnalyticsSdk::Activate(const ActivationConfig& config) {
    {
        // Test and store share one lock, so of two simultaneous activations only one goes on. The
        // scope must end before Record, which locks the same non-recursive mutex.
        std::lock_guard lock(_mutex);
        if (_config) {
            engine::LogWarning("[AnalyticsSdk] Activate called again; ignored");
            return;
        }
        _config = config;
    }
    // An empty key only warns: the configuration is already stored, so reports are accepted from
    // here on.
    if (config.ApiKey.empty())
        engine::LogWarning("[AnalyticsSdk] Activate without an API key");
    // The key field holds either the marker or an empty text, which tells whether a key was given
    // without revealing it.
    nlohmann::ordered_json record{
        {"type", "activation"},
        {"api_key", config.ApiKey.empty() ? "" : Redacted},
        {"crash_reporting", config.CrashReporting},
        {"session_timeout", config.SessionTimeout},
        {"location_tracking", config.LocationTracking},
        {"logs", config.Logs},
        {"first_activation_as_update", config.FirstActivationAsUpdate},
        {"data_sending_enabled", config.DataSendingEnabled},
        {"revenue_auto_tracking_enabled", config.RevenueAutoTrackingEnabled},
    };
    Record(std::move(record), "activated");
}

bool AnalyticsSdk::IsActivated() const {
    std::lock_guard lock(_mutex);
    return _config.has_value();
}

// IsActivated releases the lock before returning, so callers can go on to Record. Nothing resets
// _config once it is set, so a true answer stays true.
bool AnalyticsSdk::Accepts(const char* what, const std::string& name) const {
    if (!IsActivated()) {
        engine::LogWarning(fmt::format("[AnalyticsSdk] {} '{}' before activation; dropped", what, name));
        return false;
    }
    return true;
}

void AnalyticsSdk::ReportEvent(const std::string& name) {
    if (name.empty()) {
        engine::LogWarning("[AnalyticsSdk] event without a name; dropped");
        return;
    }
    if (!Accepts("event", name))
        return;
    Record({{"event", name}}, "event " + name);
}

void AnalyticsSdk::ReportEvent(const std::string& name, const std::string& jsonPayload) {
    if (name.empty()) {
        engine::LogWarning("[AnalyticsSdk] event without a name; dropped");
        return;
    }
    if (!Accepts("event", name))
        return;
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    // Valid JSON such as [1] or 5 parses but fails the object test.
    nlohmann::ordered_json payload = nlohmann::ordered_json::parse(jsonPayload, nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) {
        engine::LogWarning(
            fmt::format("[AnalyticsSdk] event '{}': payload is not a JSON object; dropped", name));
        return;
    }
    Record({{"event", name}, {"payload", std::move(payload)}}, "event " + name);
}

void AnalyticsSdk::ReportAdRevenue(const AdRevenue& revenue) {
    if (!Accepts("ad revenue from", revenue.AdNetwork))
        return;
    if (!IsDecimalText(revenue.AdRevenueAmount) || revenue.Currency.empty()) {
        engine::LogWarning(fmt::format("[AnalyticsSdk] ad revenue: amount '{}' or currency '{}' is not valid; dropped",
                                       revenue.AdRevenueAmount, revenue.Currency));
        return;
    }
    nlohmann::ordered_json record{
        {"type", "ad_revenue"},
        {"amount", revenue.AdRevenueAmount}, // text, so the exact decimal survives
        {"currency", revenue.Currency},
        {"ad_type", ToString(revenue.Type)},
        {"ad_network", revenue.AdNetwork},
        {"ad_unit_id", revenue.AdUnitId},
        {"ad_unit_name", revenue.AdUnitName},
        {"ad_placement_id", revenue.AdPlacementId},
        {"ad_placement_name", revenue.AdPlacementName},
        {"precision", revenue.Precision},
        {"payload", TextMap(revenue.Payload)},
    };
    Record(std::move(record), "ad revenue " + revenue.AdRevenueAmount + " " + revenue.Currency);
}

// Only a missing currency drops an activated report; price, quantity, product and receipt are
// recorded as given.
void AnalyticsSdk::ReportRevenue(const Revenue& revenue) {
    if (!Accepts("revenue for", revenue.ProductId))
        return;
    if (revenue.Currency.empty()) {
        engine::LogWarning(fmt::format("[AnalyticsSdk] revenue for '{}' without a currency; dropped", revenue.ProductId));
        return;
    }
    nlohmann::ordered_json record{
        {"type", "revenue"},
        {"price_micros", revenue.PriceMicros},
        {"currency", revenue.Currency},
        {"product_id", revenue.ProductId},
        {"quantity", revenue.Quantity},
        {"payload", revenue.Payload},
        {"receipt",
         {{"data", revenue.PurchaseReceipt.Data},
          {"signature", revenue.PurchaseReceipt.Signature},
          {"transaction_id", revenue.PurchaseReceipt.TransactionId}}},
    };
    Record(std::move(record), "revenue " + revenue.ProductId);
}

// Source and values are not checked, so an empty source or map is still recorded.
void AnalyticsSdk::ReportExternalAttribution(const ExternalAttribution& attribution) {
    if (!Accepts("external attribution from", attribution.Source))
        return;
    Record({{"type", "external_attribution"}, {"source", attribution.Source}, {"values", TextMap(attribution.Values)}},
           "external attribution from " + attribution.Source);
}

// Resets the counter only; the records stay in the recorder. The request is counted even before
// activation or with data sending off, and in those cases a buffered count of 3 remains 3.
void AnalyticsSdk::SendEventsBuffer() {
    std::lock_guard lock(_mutex);
    ++_sendRequests;
    if (_config && _config->DataSendingEnabled)
        _buffered = 0;
}

// The Logs flag is copied under the lock so that appending and logging can run outside it, without
// holding up calls that need the configuration or counters. The activation record is counted too:
// Activate followed by two accepted events gives a BufferedCount of 3.
void AnalyticsSdk::Record(nlohmann::ordered_json record, const std::string& logLine) {
    bool logs = false;
    {
        std::lock_guard lock(_mutex);
        ++_buffered;
        logs = _config && _config->Logs;
    }
    _recorder.Append(std::move(record));
    if (logs)
        engine::Log("[AnalyticsSdk] " + logLine);
}

std::vector<nlohmann::ordered_json> AnalyticsSdk::Records() const { return _recorder.Records(); }

int AnalyticsSdk::BufferedCount() const {
    std::lock_guard lock(_mutex);
    return _buffered;
}

int AnalyticsSdk::SendRequestCount() const {
    std::lock_guard lock(_mutex);
    return _sendRequests;
}

} // namespace sdk::analytics
