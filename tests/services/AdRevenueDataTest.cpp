/*
 * Pins down how ad revenue amounts and placement names are turned into text and back. A double
 * becomes a Decimal of limited precision or is refused; the revenue record builds on that and
 * replaces a refused amount with zero and a warning. The placement tests cover the version suffix
 * that is appended to a name and later stripped from it. Log output is checked through a capture
 * that lives for the length of a scope.
 */
#include "engine/core/Log.h"
#include "services/Ads/AdRevenueData.h"
#include "services/Ads/Provider/PlacementText.h"
#include "services/Utils/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Quorval::Master;

TEST(DecimalTest, KeepsFifteenSignificantDigitsAndWritesNoExponent) {
    struct Case {
        double value;
        const char* text;
    };
    // Rounding is to significant digits, not decimals: 123456789.123456789 has nine digits before
    // the point, so six remain after it, .123457. A value too small to hold, such as 1e-30,
    // becomes 0 and is not refused.
    for (Case c : {Case{0.1, "0.1"}, Case{0.0123, "0.0123"}, Case{1.0 / 3.0, "0.333333333333333"},
                   Case{123456789.123456789, "123456789.123457"}, Case{-2.5, "-2.5"}, Case{1e20, "100000000000000000000"},
                   Case{1e-5, "0.00001"}, Case{1e-30, "0"}, Case{0.0, "0"}, Case{12000.0, "12000"}}) {
        std::optional<Decimal> d = Decimal::FromDouble(c.value);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->ToString(), c.text);
    }
    EXPECT_DOUBLE_EQ(Decimal::FromDouble(0.0123)->ToDouble(), 0.0123);
}

TEST(DecimalTest, RefusesWhatTheDecimalRangeCannotHold) {
    // The upper limit lies between 7e28, which converts, and 1e29; on the negative side -8e28 is
    // already too large.
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 1e29, -8e28})
        EXPECT_FALSE(Decimal::FromDouble(v)) << v;
    EXPECT_TRUE(Decimal::FromDouble(7e28));
}

TEST(AdRevenueDataTest, AmountsThatAreNotDecimalsBecomeZeroWithAWarning) {
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        // A new capture per value keeps the warning count at 1; one shared by the loop would add
        // them up.
        engine::LogCapture capture;
        AdRevenueData record(v, "USD");
        EXPECT_EQ(record.AdRevenue(), Decimal()) << v;
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "recorded as 0"), 1) << v;
    }
    engine::LogCapture quiet;
    AdRevenueData fine(0.02, "USD");
    EXPECT_EQ(fine.AdRevenue().ToString(), "0.02");
    EXPECT_TRUE(quiet.Entries().empty());
}

TEST(AdRevenueDataTest, ANewRecordHasOnlyItsAmountAndCurrency) {
    // FromParts takes digits and a power of ten: 5 with -3 is 0.005.
    AdRevenueData record(Decimal::FromParts(5, -3), "EUR");
    EXPECT_EQ(record.Currency(), "EUR");
    EXPECT_EQ(static_cast<int>(record.AdType), 0);
    EXPECT_TRUE(record.Placement.empty());
    EXPECT_TRUE(record.Payload.empty());
    EXPECT_EQ(record.ToString(), "0.005 EUR revenue from ");
    record.Placement = "result_multiplier";
    EXPECT_EQ(record.ToString(), "0.005 EUR revenue from result_multiplier");
    // Only a value that is not finite is swapped for the default; an ordinary negative number
    // passes through.
    EXPECT_DOUBLE_EQ(AdRevenueData::GetFiniteDoubleOrDefault(std::nan(""), 7.0), 7.0);
    EXPECT_DOUBLE_EQ(AdRevenueData::GetFiniteDoubleOrDefault(-3.5, 7.0), -3.5);
}

TEST(PlacementTextTest, VersionSuffixesAreStrippedWhereverTheyStand) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"result_multiplier_1.2.3.4", "result_multiplier"}, Case{"result_multiplier_1.2.3", "result_multiplier_1.2.3"},
                   Case{"x_1.2.3.4.5", "x.5"}, Case{"a_1.2.3.4_5.6.7.8", "a"}, Case{"_10.20.30.40tail", "tail"},
                   Case{"a__1.2.3.4", "a_"}, Case{"a_1..2.3.4", "a_1..2.3.4"}, Case{"", ""}, Case{"plain", "plain"}})
        EXPECT_EQ(PlacementText::StripVersions(c.in), c.out) << c.in;
}

TEST(PlacementTextTest, OnlyNonEmptyPlacementsGetTheVersion) {
    EXPECT_EQ(PlacementText::AppendVersion("result_multiplier", "1.2.3.4"), "result_multiplier_1.2.3.4");
    // An empty placement stays empty, so no name consisting of a bare version can arise.
    EXPECT_EQ(PlacementText::AppendVersion("", "1.2.3.4"), "");
    EXPECT_EQ(PlacementText::StripVersions(PlacementText::AppendVersion("afk_refill", "0.1.0.1")), "afk_refill");
}

} // namespace
