#pragma once

#include <string>

namespace sdk::analytics {

// What the analytics SDK is activated with.
struct ActivationConfig {
    std::string ApiKey; // never written to a log or a record
    bool CrashReporting = true;
    int SessionTimeout = 10; // seconds
    bool LocationTracking = false;
    bool Logs = false; // the SDK's own log lines
    bool FirstActivationAsUpdate = false;
    bool DataSendingEnabled = true;
    bool RevenueAutoTrackingEnabled = true;
};

} // namespace sdk::analytics
