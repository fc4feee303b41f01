#pragma once

#include <string>

namespace sdk::ads {

// The impression information every ad callback carries. A value record, copied into each callback.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat; // ToString(AdFormat)
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement; // as given to the show call (empty for a banner without a placement)
    std::string CreativeIdentifier;
    double Revenue = 0;           // US dollars for this impression
    std::string RevenuePrecision; // "estimated", "exact" or "publisher_defined"
};

} // namespace sdk::ads
