#pragma once

#include "services/Data/ISave.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quorval::Master {

// The layer's one key-value store. Keys in use: "FIRST_OPEN", "AGE_RESTRICTION",
// "Quorval_AppMetrica_FirstLaunch", "Installed", "Postback_Conversion_Value", "TJ_InstallTime",
// "TJ_TotalAdsRevenue", "TJ_TotalIapRevenue", "TJ_TotalSubRevenue". Main thread only.
class Save {
public:
    // The store behind the facade. On first use: a PreferencesSave in the data directory, or (logged as an
    // error) a store in memory when there is none. Tests put their own in with SetImplementation.
    [[nodiscard]] static ISave& Implementation();
    [[nodiscard]] static std::shared_ptr<ISave> SharedImplementation();
    static void SetImplementation(std::shared_ptr<ISave> implementation);

    static void SetInt(std::string_view key, int32_t value) { Implementation().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Implementation().SetFloat(key, value); }
    static void SetString(std::string_view key, const std::string& value) { Implementation().SetString(key, value); }
    [[nodiscard]] static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Implementation().GetInt(key, defaultValue);
    }
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Implementation().GetFloat(key, defaultValue);
    }
    [[nodiscard]] static std::string GetString(std::string_view key, const std::string& defaultValue = {}) {
        return Implementation().GetString(key, defaultValue);
    }
    [[nodiscard]] static bool HasKey(std::string_view key) { return Implementation().HasKey(key); }
};

} // namespace Quorval::Master
