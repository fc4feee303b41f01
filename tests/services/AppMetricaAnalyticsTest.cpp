/*
 * Follows events and ad revenue from the game through the analytics facade to the records that the
 * analytics and attribution SDKs keep. Launch sets up ads and analytics, AdSdkUp lets the ad SDK
 * come up, and PayRewarded then plays a whole rewarded ad whose revenue goes out through the
 * enabled providers. Settings are read at launch, so each test changes them first. Tests that need
 * a second start rebuild the SDK pair with MakeAnalyticsSdks and launch again.
 */
#include "AnalyticsFixture.h"

#include "services/Ads/Provider/AdUnit.h"
#include "services/Ads/Provider/AppLovinAds.h"
#include "services/Analytics/Providers/AppMetricaAnalytics.h"

#include <fstream>
#include <locale>
#include <sstream>

namespace {

using namespace Quorval::Master;
using Strings = std::vector<std::string>;

// The analytics facade with its real providers over the three SDK stand-ins.
class AppMetricaTest : public services_tests::AnalyticsTest {
protected:
    // A rewarded ad at `placement` loads, shows, pays and grants its reward; its results reach the game.
    void PayRewarded(const std::string& placement) {
        // Unit is reached through the concrete type, so the cast holds only while the facade runs
        // the AppLovin provider. Launch and AdSdkUp have to come first, or the load below has no
        // ad SDK to go to.
        auto* provider = static_cast<AppLovinAds*>(Ads::Provider());
        provider->Unit(AdType::Rewarded)->Load();
        SdkMs(200);
        ASSERT_TRUE(provider->IsAdReady(AdType::Rewarded));
        provider->ShowRewarded([](bool) {}, placement);
        // Display, payment and reward all happen within these 2000 ms without a frame, so the
        // single frame below delivers the whole batch.
        SdkMs(2000);
        Frames(1);
    }
    static std::string FileText(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AppMetricaTest, WithDefaultSettingsAPaidImpressionIsOneRevenueReportAndOneAttributionEvent) {
    AnalyticsSettings s = KeyedSettings();
    s.Tenjin.ImportAttributionToAppMetrica = false; // no "new_install" among the events
    Launch(s);
    AdSdkUp();
    PayRewarded("result_multiplier");

    const std::vector<nlohmann::ordered_json> revenue = AnalyticsRecords("ad_revenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["ad_type"], "rewarded");
    EXPECT_EQ(revenue[0]["currency"], "USD");
    EXPECT_EQ(revenue[0]["ad_unit_id"], "reward");
    EXPECT_EQ(revenue[0]["ad_placement_name"], "result_multiplier") << "without the version suffix";
    // The amount is taken from the analytics record instead of being fixed here. The attribution
    // event must then carry the same text, so both providers format one impression alike.
    const std::string amount = revenue[0]["amount"];
    EXPECT_EQ(AttributionEvents(), (Strings{"ad_impression=" + amount}));
    EXPECT_TRUE(AnalyticsEvents().empty()) << "no show event by default";
    EXPECT_EQ(analyticsSdk->BufferedCount(), 0) << "every report is followed by a send of the buffer";
}

TEST_F(AppMetricaTest, DisabledInTheSettingsTheSdkIsStillActivatedButGetsNothing) {
    AnalyticsSettings s = KeyedSettings();
    // Leaves the analytics provider out of the enabled set. The explicit send to every provider
    // below must respect that, and so must the automatic revenue report.
    s.EnabledProviders = AnalyticsProviderType::Tenjin;
    s.SendAdShowEventsToAppMetrica = true;
    Launch(s);
    EXPECT_EQ(AnalyticsRecords("activation").size(), 1u);
    AdSdkUp();
    PayRewarded("result_multiplier");
    Analytics::SendEvent(ALL_ANALYTICS_PROVIDERS, "e", std::optional<std::string>("v"));
    EXPECT_TRUE(AnalyticsEvents().empty());
    EXPECT_TRUE(AnalyticsRecords("ad_revenue").empty());
    // The two are the paid impression and the event "e" sent by hand.
    EXPECT_EQ(AttributionEvents().size(), 2u) << "the attribution provider still gets its two";
}

TEST_F(AppMetricaTest, ShowEventsCarryThePlacementAsTheOnlyKeyAndTheBannerLoadHasNoPayload) {
    AnalyticsSettings s = KeyedSettings();
    s.SendAdShowEventsToAppMetrica = true;
    s.Tenjin.ImportAttributionToAppMetrica = false; // no "new_install" among the events
    Launch(s);
    AdSdkUp();
    SdkMs(200); // the banner, created once the SDK is up, loads by itself
    Frames(1);
    EXPECT_EQ(AnalyticsEvents(), (Strings{"banner_show"}));
    PayRewarded("result_multiplier");
    EXPECT_EQ(AnalyticsEvents(), (Strings{"banner_show", R"(reward_show {"result_multiplier":""})"}));
}

TEST_F(AppMetricaTest, AnAbsentValueSendsThePlainEventAndAnEmptyOneAnEmptyKey) {
    Launch();
    Analytics::SendEvent(AnalyticsProviderType::AppMetrica, "plain", std::nullopt);
    Analytics::SendEvent(AnalyticsProviderType::AppMetrica, "empty", std::optional<std::string>(""));
    Analytics::SendEvent(AnalyticsProviderType::AppMetrica, "pairs", AnalyticsPairs{{"level", 3}, {"name", "x"}});
    // A single string value becomes a key with an empty value, while pairs keep their types, so
    // the level is the number 3 and not the text "3".
    EXPECT_EQ(AnalyticsEvents(), (Strings{"plain", R"(empty {"":""})", R"(pairs {"level":3,"name":"x"})"}));
}

TEST_F(AppMetricaTest, TheAdKindGivenToTheSdkFollowsTheRecordsKind) {
    Launch();
    // The kinds are given as plain numbers, which ties the test to their numeric values. Kind 16
    // is reported as "interstitial", as kind 2 is, and 32 falls through to "other".
    const std::pair<int32_t, const char*> cases[] = {
        {2, "interstitial"}, {4, "rewarded"}, {8, "banner"}, {16, "interstitial"}, {32, "other"}};
    for (const auto& [kind, expected] : cases) {
        AdRevenueData data(0.01, "USD");
        data.AdType = static_cast<AdType>(kind);
        Analytics::SendAdRevenue(AnalyticsProviderType::AppMetrica, Analytics::AD_REVENUE_EVENT, data);
        // Records pile up over the loop, so the newest one belongs to this case.
        EXPECT_EQ(AnalyticsRecords("ad_revenue").back()["ad_type"], expected) << kind;
    }
}

TEST_F(AppMetricaTest, OnlyTheFirstStartOfAnInstallationIsNotCountedAsAnUpdate) {
    Launch();
    EXPECT_EQ(AnalyticsRecords("activation").at(0)["first_activation_as_update"], false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->GetInt(AppMetricaAnalytics::APPMETRICA_FIRST_LAUNCH, -1), 0);
    for (int start = 2; start <= 3; ++start) {
        // Only the SDK objects are new. The store with the first-launch mark lives on, which makes
        // this a later start of the same installation. The new SDK begins with no records, so its
        // activation is again at index 0.
        MakeAnalyticsSdks();
        Launch();
        EXPECT_EQ(AnalyticsRecords("activation").at(0)["first_activation_as_update"], true) << start;
    }
}

TEST_F(AppMetricaTest, TheReportLineIsWrittenOnlyWhenAppMetricaIsLogged) {
    const std::pair<AnalyticsProviderType, bool> cases[] = {{AnalyticsProviderType::None, false},
                                                            {AnalyticsProviderType::Tenjin, false},
                                                            {AnalyticsProviderType::AppMetrica, true},
                                                            {ALL_ANALYTICS_PROVIDERS, true}};
    for (const auto& [logged, written] : cases) {
        AnalyticsSettings s = KeyedSettings();
        s.LoggedProviders = logged;
        MakeAnalyticsSdks();
        Launch(s);
        AdRevenueData data(0.125, "USD");
        data.Placement = "result_multiplier";
        // Capturing starts after the launch, so only lines written by the send below are counted.
        engine::LogCapture capture;
        // The send goes to every provider in each round. Only the logging choice varies, so it
        // alone decides whether the line appears.
        Analytics::SendAdRevenue(ALL_ANALYTICS_PROVIDERS, Analytics::AD_REVENUE_EVENT, data);
        EXPECT_EQ(capture.Contains("[Analytics] [AppMetrica] Report 0.125 USD revenue from result_multiplier"), written)
            << static_cast<int>(logged);
    }
}

TEST_F(AppMetricaTest, KeysAreNeverWrittenToALogOrARecord) {
    AnalyticsSettings s = KeyedSettings();
    s.LoggedProviders = ALL_ANALYTICS_PROVIDERS;
    s.Tenjin.ImpressionsMethodType = AnalyticsSettings::TenjinSettings::ImpressionsMethod::Json;
    // Has to exist before the launch, because that is when the keys are handed to the SDKs.
    engine::LogCapture capture;
    Launch(s);
    AdSdkUp();
    PayRewarded("result_multiplier");
    AttributionAnswers();
    ASSERT_FALSE(AnalyticsRecords("external_attribution").empty()) << "the whole road ran";
    for (const engine::LogCapture::Entry& e : capture.Entries()) {
        EXPECT_EQ(e.message.find(APPMETRICA_KEY), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(TENJIN_KEY), std::string::npos) << e.message;
    }
    for (const std::filesystem::path& file : {analyticsSdk->RecordFile(), attributionSdk->RecordFile()}) {
        const std::string text = FileText(file);
        // An empty file would pass the two searches below without proving anything.
        EXPECT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.find(APPMETRICA_KEY), std::string::npos) << file;
        EXPECT_EQ(text.find(TENJIN_KEY), std::string::npos) << file;
    }
}

// A process locale with a decimal comma and grouping, as a phone set to German would have.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 means groups of three digits. Under this locale a stream would
    // write 1234.5 as "1.234,5" and 12000 as "12.000".
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(AppMetricaTest, NumbersLeaveTheProcessWithAPointAndNoGroupingWhateverTheLocale) {
    Launch();
    AdSdkUp();
    // The locale takes ownership of the facet, so it is not deleted here. The change affects the
    // whole process, which is why the previous locale is kept.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    AdRevenueData data(1234.5, "USD");
    data.AdType = AdType::Interstitial;
    Analytics::SendAdRevenue(ALL_ANALYTICS_PROVIDERS, Analytics::AD_REVENUE_EVENT, data);
    Analytics::SendEvent(AnalyticsProviderType::AppMetrica, "score", AnalyticsPairs{{"rank", 2.5}, {"total", 12000}});
    // Put back before the checks, so that they and later tests run under the usual locale.
    std::locale::global(previous);
    EXPECT_EQ(AnalyticsRecords("ad_revenue").at(0)["amount"], "1234.5");
    EXPECT_EQ(AttributionEvents(), (Strings{"ad_impression=1234.5"}));
    EXPECT_EQ(AnalyticsEvents(), (Strings{R"(score {"rank":2.5,"total":12000})"}));
}

TEST_F(AppMetricaTest, APayloadTheJsonWriterRefusesIsLoggedAndTheNextProviderStillSends) {
    Launch();
    AdSdkUp();
    engine::LogCapture capture;
    // Not UTF-8: the JSON writer throws inside the analytics provider; the attribution provider comes next.
    Analytics::SendEvent(ALL_ANALYTICS_PROVIDERS, "named", std::optional<std::string>("caf\xe9"));
    EXPECT_TRUE(AnalyticsEvents().empty());
    EXPECT_TRUE(capture.Contains("[Analytics] [AppMetrica] SendEvent 'named' failed: "));
    // The attribution SDK takes the value as plain text, so the byte that is not valid UTF-8
    // arrives unchanged. It also shows that the exception stayed inside the first provider's send.
    EXPECT_EQ(AttributionEvents(), (Strings{"named=caf\xe9"}));
}

} // namespace
