/*
 * Checks what the Tenjin provider passes to the attribution SDK, and what it feeds into the other
 * analytics records, at each stage of start-up. The tests share one order: Launch with some
 * settings, AdSdkUp so that the provider connects, AttributionAnswers where the attribution reply
 * matters, then a look at the recorded calls. Only the last test turns it round and brings the ad
 * SDK up before analytics starts. The saved install flag in the store is the one state that
 * carries over from one launch to a later one.
 */
#include "AnalyticsFixture.h"

#include "services/Analytics/Providers/TenjinAnalytics.h"

namespace {

using namespace Quorval::Master;
using Strings = std::vector<std::string>;

class TenjinTest : public services_tests::AnalyticsTest {
protected:
    // The cast is unchecked and the pointer is dereferenced at once, so call this only after
    // Launch or Analytics::Initialize. It also works while the provider is disabled, which the
    // disabled test relies on.
    static TenjinAnalytics& Tenjin() {
        return *static_cast<TenjinAnalytics*>(Analytics::Provider(AnalyticsProviderType::Tenjin));
    }
    static AnalyticsSettings JsonSettings() {
        AnalyticsSettings s = KeyedSettings();
        s.Tenjin.ImpressionsMethodType = AnalyticsSettings::TenjinSettings::ImpressionsMethod::Json;
        return s;
    }
    // One paid rewarded impression as the ad SDK reports it, delivered to the main thread.
    void Impression(const sdk::ads::AdInfo& info) {
        // The callback is raised under the ad unit's own identifier, so the info must have it set.
        // A frame is then stepped before returning, so callers can read the records straight away.
        sdk->Callbacks().Rewarded.OnAdRevenuePaid.Raise(info.AdUnitIdentifier, info);
        Frames(1);
    }
};

TEST_F(TenjinTest, PlainEventsWaitForTheConnectionAndGoOutInOrderAfterOnInitialized) {
    Launch();
    Analytics::SendEvent(AnalyticsProviderType::Tenjin, "first");
    Analytics::SendEvent(AnalyticsProviderType::Tenjin, "second", std::optional<std::string>("v"));
    Analytics::SendAdRevenue(AnalyticsProviderType::Tenjin, Analytics::AD_REVENUE_EVENT, AdRevenueData(0.5, "USD"));
    EXPECT_EQ(Tenjin().PostponedCount(), 2u) << "revenue before the connection is dropped, not held";
    EXPECT_TRUE(attributionSdk->Records().empty());

    // 99 is a count this test cannot reach, so a callback that never ran fails the check for 0
    // below instead of passing it.
    size_t eventsAtInitialized = 99;
    // The events are counted inside the callback: 0 here and two afterwards proves that the held
    // events go out after OnInitialized, not before it.
    Tenjin().OnInitialized().Add([&] { eventsAtInitialized = AttributionEvents().size(); });
    AdSdkUp();
    EXPECT_TRUE(Tenjin().IsInitialized());
    EXPECT_EQ(eventsAtInitialized, 0u);
    EXPECT_EQ(AttributionEvents(), (Strings{"first", "second=v"}));
    EXPECT_EQ(Tenjin().PostponedCount(), 0u);
    Analytics::SendEvent(AnalyticsProviderType::Tenjin, "third");
    EXPECT_EQ(AttributionEvents(), (Strings{"first", "second=v", "third"})) << "connected: sent at once";
}

TEST_F(TenjinTest, DisabledItQueuesNothingAndNeverTouchesTheSdk) {
    AnalyticsSettings s = KeyedSettings();
    s.EnabledProviders = AnalyticsProviderType::AppMetrica;
    Launch(s);
    // Goes past the dispatch in Analytics and straight to the provider, so the provider itself has
    // to refuse the event. The next line covers the ordinary route.
    Tenjin().SendEvent("direct");
    Analytics::SendEvent(ALL_ANALYTICS_PROVIDERS, "e");
    EXPECT_EQ(Tenjin().PostponedCount(), 0u);
    AdSdkUp();
    AttributionAnswers();
    EXPECT_FALSE(Tenjin().IsInitialized());
    EXPECT_TRUE(attributionSdk->Records().empty());
}

TEST_F(TenjinTest, TheInstallIsReportedOnceAsOrganicOrWithItsAdNetwork) {
    struct Case {
        std::string network;
        std::string installEvent;
    };
    const Case cases[] = {{"", R"(new_install {"organic":""})"},
                          {"stand-in-network", R"(new_install {"ad_network":"stand-in-network"})"}};
    for (const Case& c : cases) {
        // The first case leaves INSTALLED_KEY at 1, so with a shared store the second case would
        // count as a later launch and report no install.
        store = std::make_shared<MemorySave>(); // a fresh installation
        Save::SetImplementation(store);
        sdk::attribution::AttributionConfig config;
        config.AdNetwork = c.network;
        MakeAnalyticsSdks(config);
        Launch();
        AdSdkUp();
        EXPECT_TRUE(AnalyticsRecords("external_attribution").empty()) << "the answer takes its time";
        AttributionAnswers();
        const std::vector<nlohmann::ordered_json> imported = AnalyticsRecords("external_attribution");
        // Asserted, not just expected, because the next line indexes the first element.
        ASSERT_EQ(imported.size(), 1u) << c.network;
        EXPECT_EQ(imported[0]["values"].value("ad_network", ""), c.network);
        EXPECT_EQ(AnalyticsEvents(), (Strings{c.installEvent}));
        EXPECT_EQ(store->GetInt(TenjinAnalytics::INSTALLED_KEY, 0), 1);
    }
}

TEST_F(TenjinTest, ALaterLaunchStillImportsTheAttributionButReportsNoInstall) {
    // The flag has to be in the store before Launch, so that this run looks like one that follows
    // a reported install.
    store->SetInt(TenjinAnalytics::INSTALLED_KEY, 1);
    Launch();
    AdSdkUp();
    AttributionAnswers();
    EXPECT_EQ(AnalyticsRecords("external_attribution").size(), 1u);
    EXPECT_TRUE(AnalyticsEvents().empty());
}

TEST_F(TenjinTest, WithoutTheImportNoAttributionIsAskedFor) {
    AnalyticsSettings s = KeyedSettings();
    s.Tenjin.ImportAttributionToAppMetrica = false;
    Launch(s);
    AdSdkUp();
    AttributionAnswers();
    EXPECT_TRUE(AttributionRecords("attribution_info").empty());
    // The flag is written along with the attribution import, so without the import it stays unset
    // rather than being stored as 0.
    EXPECT_FALSE(store->HasKey(TenjinAnalytics::INSTALLED_KEY));
}

TEST_F(TenjinTest, TheConnectionCarriesTheSettingsChoices) {
    AnalyticsSettings s = KeyedSettings();
    s.Tenjin.OptInOutUsingCMP = true;
    s.Tenjin.StoreType = sdk::attribution::AppStoreType::Amazon;
    s.LoggedProviders = AnalyticsProviderType::Tenjin;
    Launch(s);
    AdSdkUp();
    const std::vector<nlohmann::ordered_json> connects = AttributionRecords("connect");
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0]["app_store"], "amazon");
    EXPECT_EQ(connects[0]["opt_in_out_using_cmp"], true);
    EXPECT_EQ(connects[0]["debug_logs"], true);
}

TEST_F(TenjinTest, AJsonImpressionRecordHasItsFieldsInOrderAndEmptyTextForWhatIsAbsent) {
    Launch(JsonSettings());
    AdSdkUp();
    // Creative, network placement and precision are left unset on purpose: their keys must still
    // appear in the record, with empty text.
    sdk::ads::AdInfo info;
    info.AdUnitIdentifier = "reward";
    info.AdFormat = "REWARDED";
    info.NetworkName = "net";
    info.Placement = "result_multiplier_1.2.3.4";
    info.Revenue = 0.0125;
    Impression(info);
    const std::vector<nlohmann::ordered_json> impressions = AttributionRecords("ad_impression");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0]["source"], "json");
    // ordered_json dumps its members in stored order, so this one comparison checks names, values
    // and field order together.
    EXPECT_EQ(impressions[0]["impression"].dump(),
              R"({"creative_id":"","placement":"result_multiplier_1.2.3.4","format":"REWARDED","country":"US",)"
              R"("ad_revenue_currency":"USD","network_placement":"","revenue_precision":"","ad_unit_id":"reward",)"
              R"("revenue":0.0125,"network_name":"net"})");
}

TEST_F(TenjinTest, ASecondConnectionPassesEachImpressionOnOnce) {
    Launch(JsonSettings());
    AdSdkUp();
    // Losing and regaining focus makes the provider connect a second time. If each connection also
    // subscribed to impressions again, the one below would be recorded twice.
    Tenjin().OnApplicationFocus(false);
    Tenjin().OnApplicationFocus(true);
    EXPECT_EQ(AttributionRecords("connect").size(), 2u) << "focus gained connects again";
    sdk::ads::AdInfo info;
    info.AdUnitIdentifier = "reward";
    info.Revenue = 0.01;
    Impression(info);
    EXPECT_EQ(AttributionRecords("ad_impression").size(), 1u);
}

TEST_F(TenjinTest, EventsWithNamedValuesAreRefusedWithAnErrorLine) {
    AnalyticsSettings s = KeyedSettings();
    s.LoggedProviders = AnalyticsProviderType::Tenjin;
    Launch(s);
    AdSdkUp();
    // Created after start-up, so only lines logged by the send below are counted.
    engine::LogCapture capture;
    Analytics::SendEvent(AnalyticsProviderType::Tenjin, "e", AnalyticsPairs{{"k", "v"}});
    EXPECT_TRUE(AttributionEvents().empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "[Analytics] [Tenjin] Tenjin can't send event with values!"), 1);
}

TEST_F(TenjinTest, AnAdSdkThatIsUpBeforeTheProviderStartsStillConnectsItOnce) {
    // Here the ad SDK is already initialized when the provider starts, so the provider cannot rely
    // on a later signal to connect.
    Ads::Initialize(QuietAdsSettings());
    AdSdkUp();
    ASSERT_TRUE(sdk->IsInitialized());
    Analytics::Initialize(KeyedSettings());
    Frames(2);
    EXPECT_EQ(AttributionRecords("connect").size(), 1u);
}

} // namespace
