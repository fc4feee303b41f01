#pragma once

#include <string>
#include <string_view>

namespace Quorval::Master {

// The version suffix the provider puts on placements for the SDK, and its removal from what comes back.
class PlacementText {
public:
    // "placement_1.2.3.4" for a non-empty placement; an empty one stays empty.
    [[nodiscard]] static std::string AppendVersion(std::string_view placement, std::string_view version);
    // Every "_" followed by four dot-separated groups of digits removed, left to right ("x_1.2.3.4.5" gives
    // "x.5", "a_1.2.3.4_5.6.7.8" gives "a"); anything else unchanged.
    [[nodiscard]] static std::string StripVersions(std::string_view placement);
};

} // namespace Quorval::Master
