/*
 * Holds what the attribution instances share: the configuration, the record file, the advertising
 * id and the scheduler thread. Instances hand finished records to Record, while ad SDK impressions
 * arrive through handlers that append to the same recorder. SubscribeImpressions stores an undo
 * function per event, and Unsubscribe must run while the ad SDK still exists, because those
 * functions hold raw pointers to its events.
 */
#include "sdk/attribution/AttributionCore.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/common/SplitMix64.h"

#include <fmt/format.h>

namespace sdk::attribution {
namespace {

// The same seed gives the same id: two 64-bit draws become 32 hex digits grouped 8-4-4-4-12, so a
// first draw of 0x0123456789abcdef gives 01234567-89ab-cdef.
std::string MakeAdvertisingId(std::uint64_t seed) {
    SplitMix64 random(seed);
    std::uint64_t high = random.NextU64();
    std::uint64_t low = random.NextU64();
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xffff, high & 0xffff,
                       low >> 48, low & 0xffffffffffffull);
}

nlohmann::ordered_json ImpressionRecord(const ads::AdInfo& info) {
    return {
        {"type", "ad_impression"},
        {"source", "subscription"},
        {"impression",
         {{"ad_unit_id", info.AdUnitIdentifier},
          {"format", info.AdFormat},
          {"network_name", info.NetworkName},
          {"network_placement", info.NetworkPlacement},
          {"placement", info.Placement},
          {"creative_id", info.CreativeIdentifier},
          {"revenue", info.Revenue},
          {"revenue_precision", info.RevenuePrecision}}},
    };
}

} // namespace

// `advertisingId` reads the member `config`, which is declared and so initialized before it;
// `configIn` is already moved from by then.
AttributionCore::AttributionCore(const std::filesystem::path& dataDirectory, AttributionConfig configIn,
                                 ads::AdSdk* adSdkIn, std::shared_ptr<SdkClock> clock)
    : config(std::move(configIn)), adSdk(adSdkIn), recorder("[AttributionSdk]", dataDirectory / "attribution.jsonl"),
      advertisingId(MakeAdvertisingId(config.Seed)), scheduler("AttributionSdk", std::move(clock)) {}

void AttributionCore::Record(nlohmann::ordered_json record, bool debugLogs, const std::string& logLine) {
    recorder.Append(std::move(record));
    if (debugLogs)
        engine::Log("[AttributionSdk] " + logLine);
}

bool AttributionCore::SubscribeImpressions() {
    if (!adSdk)
        return false;
    ads::AdSdkCallbacks& callbacks = adSdk->Callbacks();
    // Runs on the ad SDK's thread and may outlive this core by one raise: it holds only a weak reference.
    std::weak_ptr<AttributionCore> weak = weak_from_this();
    // Impressions that arrive here go straight to the recorder, so they write no debug log line.
    auto handler = [weak](const std::string&, const ads::AdInfo& info) {
        if (std::shared_ptr<AttributionCore> core = weak.lock())
            core->recorder.Append(ImpressionRecord(info));
    };
    std::lock_guard lock(mutex);
    for (SdkEvent<std::string, ads::AdInfo>* event :
         {&callbacks.Interstitial.OnAdRevenuePaid, &callbacks.Rewarded.OnAdRevenuePaid,
          &callbacks.Banner.OnAdRevenuePaid, &callbacks.AppOpen.OnAdRevenuePaid, &callbacks.MRec.OnAdRevenuePaid}) {
        SdkEvent<std::string, ads::AdInfo>::Token token = event->Subscribe(handler);
        unsubscribers.push_back([event, token] { event->Unsubscribe(token); });
    }
    return true;
}

void AttributionCore::Unsubscribe() {
    std::vector<std::function<void()>> pending;
    {
        std::lock_guard lock(mutex);
        // Swapped out under the lock and run after it, so no event is called with the mutex held;
        // a second call finds an empty list.
        pending.swap(unsubscribers);
    }
    for (const std::function<void()>& unsubscribe : pending)
        unsubscribe();
}

// Reads only const members, so it takes no lock. An empty network or campaign leaves its key out
// of the map.
std::map<std::string, std::string> AttributionCore::AttributionInfo() const {
    std::map<std::string, std::string> info{{"advertising_id", advertisingId}};
    if (!config.AdNetwork.empty())
        info["ad_network"] = config.AdNetwork;
    if (!config.Campaign.empty())
        info["campaign_name"] = config.Campaign;
    return info;
}

} // namespace sdk::attribution
