/*
 * Adds each revenue report to a saved total, looks the total up in that revenue kind's table and
 * passes the resulting number through two gates: a time window, then a check that it exceeds the
 * last number sent. The three kinds keep separate totals but share that last number and the
 * first-use time. Their tables use separate, rising number ranges (ads up to 50, purchases 51 to
 * 55, subscriptions from 56), so once a higher range has been sent, lower ones no longer go out.
 */
#include "services/Analytics/ConversionValues.h"

#include "engine/core/Log.h"
#include "services/Data/Save.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <system_error>

namespace Quorval::Master {
namespace {

using Pair = ConversionValues::ConversationValuePair;

// Finite totals can never exceed this bound, so a table's last row catches whatever the earlier
// rows do not.
constexpr float MAX_RANGE = std::numeric_limits<float>::max();
constexpr int64_t SECONDS_PER_HOUR = 3600;
// The cast runs before the multiplication, so only whole hours count: 24.0 gives 86400 seconds,
// while 1.5 would give 3600.
constexpr int64_t SEND_INTERVAL_SECONDS =
    static_cast<int64_t>(ConversionValues::SEND_INTERVAL_HOURS) * SECONDS_PER_HOUR;

// Written as decimal literals so each bound is the float nearest its decimal value (0.10 is 10, not 11, as
// sums of 0.01 steps would make it). There are no values 48 and 49.
constexpr std::array<Pair, 48> AD_IMPRESSION = {{
    {1, 0.01f},  {2, 0.02f},  {3, 0.03f},  {4, 0.04f},  {5, 0.05f},  {6, 0.06f},      {7, 0.07f},
    {8, 0.08f},  {9, 0.09f},  {10, 0.10f}, {11, 0.11f}, {12, 0.12f}, {13, 0.13f},     {14, 0.14f},
    {15, 0.15f}, {16, 0.16f}, {17, 0.17f}, {18, 0.18f}, {19, 0.19f}, {20, 0.20f},     {21, 0.21f},
    {22, 0.22f}, {23, 0.23f}, {24, 0.24f}, {25, 0.25f}, {26, 0.26f}, {27, 0.27f},     {28, 0.28f},
    {29, 0.29f}, {30, 0.30f}, {31, 0.32f}, {32, 0.34f}, {33, 0.36f}, {34, 0.38f},     {35, 0.40f},
    {36, 0.42f}, {37, 0.44f}, {38, 0.46f}, {39, 0.48f}, {40, 0.50f}, {41, 0.55f},     {42, 0.60f},
    {43, 0.65f}, {44, 0.70f}, {45, 0.75f}, {46, 0.80f}, {47, 0.85f}, {50, MAX_RANGE},
}};

// Bounds are inclusive: a total of 2.0 gives 51, 2.5 gives 52 and anything above 15 gives 55.
constexpr std::array<Pair, 5> IAP_REVENUE = {
    {{51, 2.0f}, {52, 3.0f}, {53, 6.0f}, {54, 15.0f}, {55, MAX_RANGE}}};

// Steps of six dollars: a total of 13 gives 58, and anything above 42 gives 63.
constexpr std::array<Pair, 8> SUBSCRIPTION = {{{56, 6.0f},
                                               {57, 12.0f},
                                               {58, 18.0f},
                                               {59, 24.0f},
                                               {60, 30.0f},
                                               {61, 36.0f},
                                               {62, 42.0f},
                                               {63, MAX_RANGE}}};

// Returns the first match, so the rows must stay in ascending order. In the ad table 0.31 skips
// the 0.30 row and gives 31; zero or a negative amount gives the first row's number.
int Lookup(std::span<const Pair> table, float amount) {
    for (const Pair& row : table)
        if (row.UsdRange >= amount)
            return row.Index;
    return table.front().Index;
}

// Uses the wall clock because the result is saved and compared with readings from later runs.
int64_t SystemUtcSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<int64_t> ParseSeconds(const std::string& text) {
    int64_t value = 0;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end pointer must be checked
    // too: "12x" parses as 12 but is refused here. Numbers beyond int64 are refused through the
    // error code.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// Inside the initialisers `clock` names the parameter, not the member. An empty function is
// replaced here because calling one would throw at the first report.
ConversionValues::ConversionValues(std::shared_ptr<sdk::attribution::AttributionInstance> tenjinInstance,
                                   UtcClock clock)
    : tenjinInstance(std::move(tenjinInstance)),
      clock(clock ? std::move(clock) : UtcClock(SystemUtcSeconds)) {}

std::span<const Pair> ConversionValues::ADImpression() {
    return AD_IMPRESSION;
}
std::span<const Pair> ConversionValues::IapRevenue() {
    return IAP_REVENUE;
}
std::span<const Pair> ConversionValues::Subscription() {
    return SUBSCRIPTION;
}

int ConversionValues::GetAdImpressionByCurrencyValue(float amount) {
    return Lookup(AD_IMPRESSION, amount);
}
int ConversionValues::GetIapRevenueByPrice(float amount) {
    return Lookup(IAP_REVENUE, amount);
}
int ConversionValues::GetSubscription(float amount) {
    return Lookup(SUBSCRIPTION, amount);
}

// Both limits belong to the lower band: exactly 0.5f is "medium" and exactly 0.2f is "low". NaN
// fails both tests and comes out as "medium".
const char* ConversionValues::GetCoarseValue(float amount) {
    if (amount > 0.5f)
        return "high";
    if (amount <= 0.2f)
        return "low";
    return "medium";
}

// Both results come from the total, not from this one payment: 0.25 already saved plus 0.06 gives
// 0.31, hence value 31 and "medium".
void ConversionValues::SendAdConversionValue(float revenue) {
    if (std::optional<float> total = GetAndSaveTotalRevenue(revenue, TOTAL_ADS_REVENUE, "ad"))
        TrySendConversionValue(GetAdImpressionByCurrencyValue(*total), GetCoarseValue(*total));
}

void ConversionValues::SendIapConversionValue(float revenue) {
    // A null coarse value selects the SDK call that takes the number alone.
    if (std::optional<float> total = GetAndSaveTotalRevenue(revenue, TOTAL_IAP_REVENUE, "purchase"))
        TrySendConversionValue(GetIapRevenueByPrice(*total), nullptr);
}

// The running total, as for the other two: the value measures the revenue so far, not one payment.
void ConversionValues::SendSubscriptionConversionValue(float revenue) {
    if (std::optional<float> total = GetAndSaveTotalRevenue(revenue, TOTAL_SUB_REVENUE, "subscription"))
        TrySendConversionValue(GetSubscription(*total), nullptr);
}

std::optional<float> ConversionValues::GetAndSaveTotalRevenue(float revenue, const char* key,
                                                              const char* report) {
    if (!std::isfinite(revenue)) {
        engine::LogWarning(
            fmt::format("[ConversionValues] {} revenue {} is not a finite amount; ignored", report, revenue));
        return std::nullopt;
    }
    const float total = Save::GetFloat(key, 0.0f) + revenue;
    // Two finite floats can still overflow when added, so the sum needs its own check before it
    // replaces the saved total.
    if (!std::isfinite(total)) {
        engine::LogWarning(
            fmt::format("[ConversionValues] {} revenue {} would make the total under {} infinite; "
                        "ignored",
                        report, revenue, key));
        return std::nullopt;
    }
    // Saved before the window and rise checks run, so revenue that sends nothing now still counts
    // towards the next report's value.
    Save::SetFloat(key, total);
    return total;
}

void ConversionValues::TrySendConversionValue(int value, const char* coarseValue) {
    // Read once, so that on the very first report the stored time and the time compared below are
    // equal and the report falls inside the first window.
    const int64_t now = clock();
    if (!Save::HasKey(INSTALL_TIME))
        Save::SetString(INSTALL_TIME, fmt::format("{}", now));
    const std::optional<int64_t> firstUse = ParseSeconds(Save::GetString(INSTALL_TIME, {}));
    if (!firstUse) {
        // Start the window again from now; this report sends nothing.
        Save::SetString(INSTALL_TIME, fmt::format("{}", now));
        return;
    }
    // With first use at 0, values pass up to second 86399, are held from 86400 to 172800
    // inclusive, and pass again from 172801. A clock set back before the first use also passes.
    if (now < *firstUse + SEND_INTERVAL_SECONDS || now > *firstUse + 2 * SEND_INTERVAL_SECONDS)
        SendConversionValue(value, coarseValue);
}

void ConversionValues::SendConversionValue(int value, const char* coarseValue) {
    // The default of -1 lies below every table number, so the first value always gets through. An
    // equal value stops here, which keeps repeats from being sent.
    if (Save::GetInt(CONVERSATION_VALUE_SAVE_KEY, -1) >= value)
        return;
    if (!tenjinInstance) {
        engine::LogWarning(
            fmt::format("[ConversionValues] no attribution instance; conversion value {} not sent", value));
        return;
    }
    if (coarseValue)
        tenjinInstance->UpdatePostbackConversionValue(value, coarseValue);
    else
        tenjinInstance->UpdatePostbackConversionValue(value);
    // Written only after the SDK call returns; a value that was not handed over stays unrecorded,
    // so a later report can try it again.
    Save::SetInt(CONVERSATION_VALUE_SAVE_KEY, value);
}

} // namespace Quorval::Master
