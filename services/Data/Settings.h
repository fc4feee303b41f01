/*
 * Bundles the ads and analytics settings into one asset; Startup loads it and hands each half to
 * the matching Initialize call.
 */
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/FieldRegistry.h"
#include "services/Data/AdsSettings.h"
#include "services/Data/AnalyticsSettings.h"

namespace Quorval::Master {

// The services layer's settings asset, loaded once at start-up from resources/QuorvalMasterSettings.json.
class Settings : public engine::DataAsset {
public:
    static constexpr const char* AssetName = "QuorvalMasterSettings";

    // The member shares its type's name, so the type is written with its full namespace.
    Quorval::Master::AdsSettings AdsSettings;
    Quorval::Master::AnalyticsSettings AnalyticsSettings;

    // These strings are the names the two members are registered under, so they must stay in step
    // with the asset's data.
    static void RegisterFields(engine::FieldRegistry<Settings>& r) {
        r.Field("AdsSettings", &Settings::AdsSettings).Field("AnalyticsSettings", &Settings::AnalyticsSettings);
    }
};

} // namespace Quorval::Master
