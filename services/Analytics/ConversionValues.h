#pragma once

#include "sdk/attribution/AttributionInstance.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Quorval::Master {

// Turns running revenue totals into the attribution SDK's postback conversion value, a small integer that
// only rises. The totals, the first-use time and the last value sent live in the layer's key-value store
// (Save) and persist across runs. A value goes out only before 24 hours or after 48 hours from the first
// use. Main thread only; each report costs a few store writes.
class ConversionValues {
public:
    // One row of a table: the value sent for revenue up to UsdRange US dollars.
    struct ConversationValuePair {
        int Index;
        float UsdRange;
    };

    static constexpr const char* CONVERSATION_VALUE_SAVE_KEY = "Postback_Conversion_Value";
    static constexpr double SEND_INTERVAL_HOURS = 24.0;
    static constexpr const char* INSTALL_TIME = "TJ_InstallTime";
    static constexpr const char* TOTAL_ADS_REVENUE = "TJ_TotalAdsRevenue";
    static constexpr const char* TOTAL_IAP_REVENUE = "TJ_TotalIapRevenue";
    static constexpr const char* TOTAL_SUB_REVENUE = "TJ_TotalSubRevenue";

    // Whole seconds since 1970-01-01 UTC.
    using UtcClock = std::function<int64_t()>;

    // `clock` defaults to the system's UTC clock; tests step their own. A null instance is warned about at
    // each report and nothing is sent or stored as sent.
    explicit ConversionValues(std::shared_ptr<sdk::attribution::AttributionInstance> tenjinInstance,
                              UtcClock clock = {});

    // Each adds the revenue (US dollars) to its running total, maps the total through its table and sends
    // the value when the window and rise rules allow; ad reports also give a coarse value. A NaN or
    // infinite revenue, or one that would make the total infinite, is refused with a warning and changes
    // nothing.
    void SendAdConversionValue(float revenue);
    void SendIapConversionValue(float revenue);
    void SendSubscriptionConversionValue(float revenue);

    // The tables, ascending; the last row of each holds the largest finite float.
    [[nodiscard]] static std::span<const ConversationValuePair> ADImpression();
    [[nodiscard]] static std::span<const ConversationValuePair> IapRevenue();
    [[nodiscard]] static std::span<const ConversationValuePair> Subscription();

    // The first row whose UsdRange is at least the amount; the first row when none is (NaN).
    [[nodiscard]] static int GetAdImpressionByCurrencyValue(float amount);
    [[nodiscard]] static int GetIapRevenueByPrice(float amount);
    [[nodiscard]] static int GetSubscription(float amount);
    // "high" above 0.5, "low" at 0.2 or less, else "medium".
    [[nodiscard]] static const char* GetCoarseValue(float amount);

private:
    [[nodiscard]] std::optional<float> GetAndSaveTotalRevenue(float revenue, const char* key,
                                                              const char* report);
    void TrySendConversionValue(int value, const char* coarseValue);
    void SendConversionValue(int value, const char* coarseValue);

    std::shared_ptr<sdk::attribution::AttributionInstance> tenjinInstance;
    UtcClock clock;
};

} // namespace Quorval::Master
