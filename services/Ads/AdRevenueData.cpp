/*
 * Holds a paid amount as a Decimal together with its currency. Both constructors fill the same two
 * fields, but only the one taking a double has to screen its input first.
 */
#include "services/Ads/AdRevenueData.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <cmath>
#include <optional>

namespace Quorval::Master {

double AdRevenueData::GetFiniteDoubleOrDefault(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

AdRevenueData::AdRevenueData(double amount, std::string currency_) : currency(std::move(currency_)) {
    const double finite = GetFiniteDoubleOrDefault(amount, 0.0);
    std::optional<Decimal> exact = Decimal::FromDouble(finite);
    // The second test catches non-finite input: infinity became 0.0 above and so differs from
    // `amount`, and NaN compares unequal to everything. A plain 0.0125 passes it.
    if (!exact || finite != amount) {
        // Any thread: the logger serialises its sinks.
        engine::LogWarning("[Ads] Revenue amount " + engine::FormatShortest(amount) +
                           " is not a decimal amount; recorded as 0");
        exact = Decimal();
    }
    adRevenue = *exact;
}

AdRevenueData::AdRevenueData(Decimal amount, std::string currency_)
    : adRevenue(amount), currency(std::move(currency_)) {}

std::string AdRevenueData::ToString() const {
    return engine::Format("{0} {1} revenue from {2}", adRevenue.ToString(), currency, Placement);
}

} // namespace Quorval::Master
