#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sdk::attribution {

// How the attribution SDK stand-in answers. A JSON file (TUMBLEWICK_ATTRIBUTION_CONFIG; members
// "attributionLatencyMs", "adNetwork", "campaign", "latencyScale", "seed") and TUMBLEWICK_ATTRIBUTION_*
// variables override the defaults.
struct AttributionConfig {
    std::int64_t AttributionLatencyMs = 800; // until the attribution information answers
    std::string AdNetwork;                   // empty: an organic install (no "ad_network" in the answer)
    std::string Campaign;
    double LatencyScale = 1.0;
    std::uint64_t Seed = 1; // makes the advertising id

    [[nodiscard]] static AttributionConfig FromEnvironment();
    void LoadFile(const std::filesystem::path& file);
    void ApplyEnvironment();
};

} // namespace sdk::attribution
