/*
 * Ties the members of AttributionConfig to their JSON names and environment variables in one
 * table, which the three loaders hand to the shared ConfigFields templates. FromEnvironment takes
 * the defaults, then the file, then the variables, so a variable wins over the file.
 */
#include "sdk/attribution/AttributionConfig.h"

#include "sdk/common/ConfigFields.h"

#include <array>

namespace sdk::attribution {
namespace {

constexpr const char* Tag = "[AttributionSdk]";
using Field = ConfigField<AttributionConfig>;
// The trailing numbers are inclusive limits: a latency of 3600001 is refused with a warning and
// the current value stays.
const std::array<Field, 5> Fields{{
    {"attributionLatencyMs", "TUMBLEWICK_ATTRIBUTION_LATENCY_MS", &AttributionConfig::AttributionLatencyMs, 0,
     3'600'000},
    {"adNetwork", "TUMBLEWICK_ATTRIBUTION_AD_NETWORK", &AttributionConfig::AdNetwork},
    {"campaign", "TUMBLEWICK_ATTRIBUTION_CAMPAIGN", &AttributionConfig::Campaign},
    {"latencyScale", "TUMBLEWICK_ATTRIBUTION_LATENCY_SCALE", &AttributionConfig::LatencyScale, 0, 100},
    {"seed", "TUMBLEWICK_ATTRIBUTION_SEED", &AttributionConfig::Seed},
}};

} // namespace

AttributionConfig AttributionConfig::FromEnvironment() { return ConfigFromEnvironment<AttributionConfig>(Tag, "TUMBLEWICK_ATTRIBUTION_CONFIG", Fields); }

void AttributionConfig::LoadFile(const std::filesystem::path& file) { LoadConfigFile<AttributionConfig>(Tag, file, Fields, *this); }

void AttributionConfig::ApplyEnvironment() { ApplyEnvFields<AttributionConfig>(Tag, Fields, *this); }

} // namespace sdk::attribution
