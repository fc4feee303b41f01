/*
 * Feeds revenue reports to ConversionValues and checks what it saves and what reaches the
 * attribution SDK. Each report adds to a running total in the store, the total picks a row of a
 * table, and the row's number is sent if it is higher than the last one sent. The fixture ties
 * this together: the SDK records what was sent, the store keeps the totals, the last value and the
 * time of first use, and the test moves the clock by assigning to now. The last tests call the
 * tables directly and try an object that has no SDK instance.
 */
#include "ServicesFixture.h"

#include "sdk/attribution/AttributionSdk.h"
#include "services/Analytics/ConversionValues.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Quorval::Master;
using engine::LogLevel;

constexpr int64_t HOUR = 3600;
// In seconds, like HOUR. The tests expect it back from the store as the plain text "1700000000".
constexpr int64_t FIRST_USE = 1'700'000'000;

// A conversion value as the attribution SDK stand-in recorded it; no coarse value reads as "".
using Sent = std::pair<int, std::string>;

class ConversionValuesTest : public services_tests::ServicesTest {
protected:
    // Members are built in declaration order, so now and sdk exist before values asks the SDK for
    // its instance. The clock lambda reads now at each call, which is why a later assignment to
    // now takes effect in values at once.
    ConversionValuesTest()
        : sdk(assets.path / "data", sdk::attribution::AttributionConfig{}),
          values(sdk.GetInstance("attribution-key"), [this] { return now; }) {}
    // The destructor body runs before any member is destroyed, so the SDK shuts down while values
    // still exists.
    ~ConversionValuesTest() override { sdk.Shutdown(); }

    // Returns all values recorded since the fixture was built, in the order of the records, and
    // leaves out records of other types. A test that wants only the new ones has to drop the
    // earlier ones itself.
    [[nodiscard]] std::vector<Sent> SentValues() const {
        std::vector<Sent> sent;
        for (const nlohmann::ordered_json& record : sdk.Records())
            if (record["type"] == "conversion_value")
                sent.emplace_back(record["value"].get<int>(), record.value("coarse_value", std::string()));
        return sent;
    }
    // Reads the saved value, not the SDK's records, so it can differ from the last entry of
    // SentValues() once the store is replaced. The -1 means the key is absent, as no row has that
    // number.
    [[nodiscard]] int LastSent() const {
        return store->GetInt(ConversionValues::CONVERSATION_VALUE_SAVE_KEY, -1);
    }

    int64_t now = FIRST_USE;
    sdk::attribution::AttributionSdk sdk;
    ConversionValues values;
};

TEST_F(ConversionValuesTest, EachReportAddsToItsTotalAndSendsTheRowOfTheTotal) {
    enum class Kind { Ad, Iap, Sub };
    struct Case {
        const char* name;
        std::vector<std::pair<Kind, float>> reports;
        std::vector<Sent> sent;
    };
    // Ad rows 1 to 30 end at 0.01 to 0.30, so 0.10 + 0.15 = 0.25 gives row 25. Two cases also
    // expect silence: 0.3 - 0.2 leaves a total of 0.1, whose row 10 is below the 30 already sent,
    // and an ad row of 40 cannot replace a purchase row of 51.
    const Case cases[] = {
        {"a tiny first ad", {{Kind::Ad, 0.004f}}, {{1, "low"}}},
        {"0.10 is row 10, then 0.25", {{Kind::Ad, 0.10f}, {Kind::Ad, 0.15f}}, {{10, "low"}, {25, "medium"}}},
        {"0.2 is still low", {{Kind::Ad, 0.2f}}, {{20, "low"}}},
        {"0.5 is the last medium", {{Kind::Ad, 0.5f}}, {{40, "medium"}}},
        {"just over 0.5 is high", {{Kind::Ad, 0.51f}}, {{41, "high"}}},
        {"above the last bound", {{Kind::Ad, 0.86f}}, {{50, "high"}}},
        {"a purchase of 2", {{Kind::Iap, 2.0f}}, {{51, ""}}},
        {"a purchase just over 2", {{Kind::Iap, 2.01f}}, {{52, ""}}},
        {"a purchase of 20", {{Kind::Iap, 20.0f}}, {{55, ""}}},
        {"subscriptions count their total", {{Kind::Sub, 4.0f}, {Kind::Sub, 4.0f}}, {{56, ""}, {57, ""}}},
        {"a purchase value beats a lower ad value",
         {{Kind::Ad, 0.5f}, {Kind::Iap, 2.0f}, {Kind::Ad, 0.0f}},
         {{40, "medium"}, {51, ""}}},
        {"the value never falls, whatever the coarse value",
         {{Kind::Ad, 0.3f}, {Kind::Ad, -0.2f}, {Kind::Ad, 0.0f}},
         {{30, "medium"}}},
    };
    for (const Case& c : cases) {
        // A fresh store clears the totals, the last value and the first use between cases. The
        // same values object serves all of them, so this works only while it reads its state
        // through Save at each report.
        store = std::make_shared<MemorySave>();
        Save::SetImplementation(store);
        // The SDK's records carry over from case to case, so their count is taken here and that
        // many are cut off the front below.
        const size_t before = SentValues().size();
        for (auto [kind, revenue] : c.reports) {
            if (kind == Kind::Ad)
                values.SendAdConversionValue(revenue);
            else if (kind == Kind::Iap)
                values.SendIapConversionValue(revenue);
            else
                values.SendSubscriptionConversionValue(revenue);
        }
        std::vector<Sent> sent = SentValues();
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(sent, c.sent) << c.name;
        // Calls back() on the expected list, so each case needs at least one sent value; on an
        // empty vector this is undefined behaviour.
        EXPECT_EQ(LastSent(), c.sent.back().first) << c.name;
    }
}

TEST_F(ConversionValuesTest, TheRunningTotalsAreKeptUnderTheirKeys) {
    values.SendAdConversionValue(0.004f);
    values.SendAdConversionValue(0.006f);
    values.SendIapConversionValue(1.5f);
    values.SendSubscriptionConversionValue(9.0f);
    // The default of -1 tells a missing key from a total of zero. The two ad reports add up, 0.004
    // + 0.006 = 0.01, while purchases and subscriptions have totals of their own.
    EXPECT_FLOAT_EQ(store->GetFloat("TJ_TotalAdsRevenue", -1.0f), 0.01f);
    EXPECT_FLOAT_EQ(store->GetFloat("TJ_TotalIapRevenue", -1.0f), 1.5f);
    EXPECT_FLOAT_EQ(store->GetFloat("TJ_TotalSubRevenue", -1.0f), 9.0f);
    EXPECT_EQ(store->GetString("TJ_InstallTime", ""), "1700000000");
}

// Both ends belong to the silent span: exactly 24 h and exactly 48 h send nothing, one second
// outside either end sends. Reports made in between still count, so the last value stays at 2
// through the silence and then jumps to 6.
TEST_F(ConversionValuesTest, NothingIsSentFrom24To48HoursAfterTheFirstUse) {
    struct Case {
        int64_t after;
        bool sends;
    };
    // The extra 0.001 keeps every later total clear of a row's bound, so float rounding cannot
    // move it to the next row.
    values.SendAdConversionValue(0.001f); // first use, value 1
    // Counts rows, and matches the total rounded up to whole cents: after the first 0.01 the total
    // is 0.011, which lies above bound 0.01 and so falls in row 2.
    int revenueCents = 1;
    for (Case c : {Case{24 * HOUR - 1, true}, Case{24 * HOUR, false}, Case{30 * HOUR, false},
                   Case{48 * HOUR, false}, Case{48 * HOUR + 1, true}, Case{49 * HOUR, true}}) {
        now = FIRST_USE + c.after;
        const int lastBefore = LastSent();
        const float totalBefore = store->GetFloat("TJ_TotalAdsRevenue", 0.0f);
        values.SendAdConversionValue(0.01f);
        ++revenueCents;
        EXPECT_GT(store->GetFloat("TJ_TotalAdsRevenue", 0.0f), totalBefore) << "the total always grows";
        EXPECT_EQ(LastSent(), c.sends ? revenueCents : lastBefore) << c.after / HOUR << " h";
    }
    EXPECT_EQ(store->GetString("TJ_InstallTime", ""), "1700000000") << "the first use is written once";
}

TEST_F(ConversionValuesTest, AnUnreadableFirstUseRestartsTheWindowAndSendsNothingThatTime) {
    // The whole text has to be a number that fits. "17e8" and "1700000000 " start with digits, so
    // a reader that stopped at the first odd character would accept them, and the last text is too
    // large for 64 bits.
    for (const char* stored : {"", "yesterday", "17e8", "1700000000 ", "99999999999999999999"}) {
        store = std::make_shared<MemorySave>();
        Save::SetImplementation(store);
        store->SetString("TJ_InstallTime", stored);
        now = FIRST_USE + 30 * HOUR;
        values.SendIapConversionValue(3.0f);
        EXPECT_EQ(LastSent(), -1) << '"' << stored << '"';
        // The new first use is the current time: 1,700,000,000 + 30 * 3600 = 1,700,108,000.
        EXPECT_EQ(store->GetString("TJ_InstallTime", ""), "1700108000") << '"' << stored << '"';
        values.SendIapConversionValue(0.5f);
        // Row 53 shows that the unsent 3.0 was counted, for the total is 3.5; 0.5 alone would fall
        // in row 51, which reaches up to 2.
        EXPECT_EQ(LastSent(), 53) << "within the new window: " << '"' << stored << '"';
    }
}

TEST_F(ConversionValuesTest, AnAmountThatIsNotFiniteIsRefusedAndNeverStored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float revenue : {nan, inf, -inf}) {
        engine::LogCapture capture;
        values.SendAdConversionValue(revenue);
        values.SendIapConversionValue(revenue);
        values.SendSubscriptionConversionValue(revenue);
        // One warning from each of the three calls; the capture is new for each amount, so the
        // counts do not add up.
        EXPECT_EQ(capture.Count(LogLevel::Warning, "not a finite amount"), 3) << revenue;
    }
    EXPECT_FALSE(store->HasKey("TJ_TotalAdsRevenue"));
    EXPECT_FALSE(store->HasKey("TJ_TotalIapRevenue"));
    EXPECT_FALSE(store->HasKey("TJ_TotalSubRevenue"));
    EXPECT_FALSE(store->HasKey("Postback_Conversion_Value"));
    EXPECT_TRUE(SentValues().empty());

    // A total that would overflow is refused the same way and keeps the stored one.
    const float big = std::numeric_limits<float>::max();
    // The largest float is still finite, so the first purchase is accepted and lands in row 55.
    // Adding it again gives infinity, and that second report must change neither the total nor the
    // sent values.
    values.SendIapConversionValue(big);
    engine::LogCapture capture;
    values.SendIapConversionValue(big);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "infinite"), 1);
    EXPECT_EQ(store->GetFloat("TJ_TotalIapRevenue", 0.0f), big);
    EXPECT_EQ(SentValues(), (std::vector<Sent>{{55, ""}}));
}

TEST(ConversionValueTables, EachBoundIsTheFloatNearestItsDecimalValue) {
    // Cents as text, read by the C library: the nearest float, with no sums of steps in between.
    auto cents = [](int n) {
        // The zero in front matters below ten: 5 must read as "0.05", since "0.5" would be fifty
        // cents.
        return std::strtof(("0." + std::string(n < 10 ? "0" : "") + std::to_string(n)).c_str(), nullptr);
    };
    std::vector<std::pair<float, int>> bounds;
    for (int n = 1; n <= 30; ++n)
        bounds.emplace_back(cents(n), n);
    // Steps of two cents: row 31 ends at 0.32 and row 40 at 0.32 + 9 * 0.02 = 0.50.
    for (int n = 31; n <= 40; ++n)
        bounds.emplace_back(cents(32 + 2 * (n - 31)), n);
    // Steps of five cents: row 41 ends at 0.55 and row 47 at 0.85.
    for (int n = 41; n <= 47; ++n)
        bounds.emplace_back(cents(55 + 5 * (n - 41)), n);
    for (auto [bound, index] : bounds) {
        // A bound belongs to its own row, and the very next float above it already belongs to the
        // following one. After row 47 the number jumps to 50, so the ad table has 48 rows although
        // its last number is 50.
        EXPECT_EQ(ConversionValues::GetAdImpressionByCurrencyValue(bound), index) << bound;
        EXPECT_EQ(ConversionValues::GetAdImpressionByCurrencyValue(std::nextafter(bound, 1.0f)),
                  index + 1 == 48 ? 50 : index + 1)
            << "just above " << bound;
    }
    const float max = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ConversionValues::GetAdImpressionByCurrencyValue(max), 50);
    // NaN compares false with everything, yet a lookup must still return a row: here the first of
    // each table.
    EXPECT_EQ(ConversionValues::GetAdImpressionByCurrencyValue(nan), 1);
    EXPECT_EQ(ConversionValues::GetIapRevenueByPrice(nan), 51);
    EXPECT_EQ(ConversionValues::GetSubscription(nan), 56);
    EXPECT_EQ(ConversionValues::GetSubscription(42.0f), 62);
    EXPECT_EQ(ConversionValues::GetSubscription(42.01f), 63);
    EXPECT_EQ(ConversionValues::ADImpression().size(), 48u);
    EXPECT_EQ(ConversionValues::Subscription().back().UsdRange, max);
}

TEST_F(ConversionValuesTest, WithoutAnInstanceNothingCountsAsSent) {
    // Shares the store and the clock with values, so what it saves is seen by the report made
    // through values below.
    ConversionValues orphan(nullptr, [this] { return now; });
    engine::LogCapture capture;
    orphan.SendAdConversionValue(0.3f);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "no attribution instance"), 1);
    EXPECT_EQ(LastSent(), -1);
    // A report of zero adds nothing, so the 30 can come only from the total of 0.3 that the orphan
    // stored.
    values.SendAdConversionValue(0.0f);
    EXPECT_EQ(SentValues(), (std::vector<Sent>{{30, "medium"}}))
        << "the total counted; the value goes out later";
}

} // namespace
