#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Quorval::Master {

// Named values of one analytics event, written out in insertion order as a compact JSON object.
using AnalyticsValues = nlohmann::ordered_map<std::string, nlohmann::ordered_json>;

// The same as a list of (key, value) pairs, as callers write them inline. Every key must be present
// (non-empty) and appear once; the facade refuses the event otherwise.
using AnalyticsPairs = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

} // namespace Quorval::Master
