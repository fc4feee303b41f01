#pragma once

#include "services/Ads/AdType.h"
#include "services/Utils/Decimal.h"

#include <map>
#include <string>

namespace Quorval::Master {

// One paid ad impression. A value record: built where the SDK's revenue callback arrives (any thread),
// then copied through the unit's queue to the main thread. The amount and currency are fixed at
// construction; the ad units fill the other public fields.
class AdRevenueData {
public:
    // The amount with at most 15 significant digits. NaN, infinity and amounts outside the decimal range are
    // recorded as 0 with a warning.
    AdRevenueData(double amount, std::string currency);
    AdRevenueData(Decimal amount, std::string currency);

    [[nodiscard]] const Decimal& AdRevenue() const { return adRevenue; }
    [[nodiscard]] const std::string& Currency() const { return currency; }

    // The fallback when the value is NaN or infinite, else the value.
    [[nodiscard]] static double GetFiniteDoubleOrDefault(double value, double fallback);

    // "{amount} {currency} revenue from {placement}", locale-independent.
    [[nodiscard]] std::string ToString() const;

    Quorval::Master::AdType AdType = static_cast<Quorval::Master::AdType>(0);
    std::string AdNetwork;
    std::string AdUnitId;
    std::string AdUnitName;
    std::string AdPlacementId;
    std::string Placement;
    std::string Precision;
    std::string RevenuePrecision;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string AdUnitIdentifier;
    std::map<std::string, std::string> Payload;

private:
    Decimal adRevenue;
    std::string currency;
};

} // namespace Quorval::Master
