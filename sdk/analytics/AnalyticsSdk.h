#pragma once

#include "sdk/analytics/ActivationConfig.h"
#include "sdk/analytics/AdRevenue.h"
#include "sdk/analytics/ExternalAttribution.h"
#include "sdk/analytics/Revenue.h"
#include "sdk/common/JsonLinesRecorder.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk::analytics {

// Desktop stand-in for the phone's analytics SDK. What the phone would send is appended to
// `analytics.jsonl` in the data directory, one JSON object per line, and kept in memory:
//   {"event": name} or {"event": name, "payload": {...}} for events,
//   {"type": "activation" | "ad_revenue" | "revenue" | "external_attribution", ...} for the rest.
// Reports before activation, with an empty name or with a payload that is not a JSON object are dropped
// with a warning, as the phone's SDK drops them. Every call is synchronous and thread-safe; the SDK has no
// callbacks.
class AnalyticsSdk {
public:
    explicit AnalyticsSdk(const std::filesystem::path& dataDirectory);
    ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    // The instance the app published (null before and after). Not owned.
    static void SetShared(AnalyticsSdk* sdk);
    [[nodiscard]] static AnalyticsSdk* Shared();

    // Once; a second activation is warned about and ignored. The key is recorded as a redacted marker.
    void Activate(const ActivationConfig& config);
    [[nodiscard]] bool IsActivated() const;

    void ReportEvent(const std::string& name);
    // `jsonPayload`: the text of a JSON object.
    void ReportEvent(const std::string& name, const std::string& jsonPayload);
    void ReportAdRevenue(const AdRevenue& revenue);
    void ReportRevenue(const Revenue& revenue);
    void ReportExternalAttribution(const ExternalAttribution& attribution);
    // Sends the buffered reports at once (with data sending off, they stay buffered).
    void SendEventsBuffer();

    // Tests and tools.
    [[nodiscard]] std::vector<nlohmann::ordered_json> Records() const;
    [[nodiscard]] const std::filesystem::path& RecordFile() const { return _recorder.File(); }
    [[nodiscard]] int BufferedCount() const;
    [[nodiscard]] int SendRequestCount() const;

private:
    // False (with a warning naming `what`) when reports cannot be taken now.
    [[nodiscard]] bool Accepts(const char* what, const std::string& name) const;
    void Record(nlohmann::ordered_json record, const std::string& logLine);

    JsonLinesRecorder _recorder;
    mutable std::mutex _mutex;
    std::optional<ActivationConfig> _config;
    int _buffered = 0;
    int _sendRequests = 0;
};

} // namespace sdk::analytics
