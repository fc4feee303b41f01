#pragma once

#include "sdk/analytics/AdType.h"

#include <map>
#include <string>

namespace sdk::analytics {

// One ad impression's revenue, as the analytics SDK takes it. Empty texts pass as empty.
struct AdRevenue {
    std::string AdRevenueAmount; // decimal text in whole currency units (sdk::IsDecimalText)
    std::string Currency;        // ISO 4217
    AdType Type = AdType::Other;
    std::string AdNetwork;
    std::string AdUnitId;
    std::string AdUnitName;
    std::string AdPlacementId;
    std::string AdPlacementName;
    std::string Precision;
    std::map<std::string, std::string> Payload;
};

} // namespace sdk::analytics
