/*
 * Tests how the analytics facade spreads one call over several providers: who receives it, in
 * which order, and what happens when one of them throws. Five recording providers write into one
 * shared log, so a single list shows both the receivers and their order. Ad events are raised on a
 * fake ad provider and must come out as analytics calls through the hooks that the facade
 * subscribes at start. Start itself leaves Initialize lines in the log, so tests clear it before
 * the part they check.
 */
#include "AnalyticsFixture.h"
#include "FakeProvider.h"

#include "services/Analytics/Analytics.h"

#include <stdexcept>

namespace {

using namespace Quorval::Master;
using Strings = std::vector<std::string>;

// Writes every call into the shared log as "<name> <call>"; throws from the calls named in `failOn`.
class RecordingProvider final : public IAnalyticsProvider {
public:
    // The log is held by reference and must outlive the provider, while the name and the failure
    // list are the provider's own.
    RecordingProvider(std::string name, Strings& log, Strings failOn = {})
        : name(std::move(name)), log(log), failOn(std::move(failOn)) {}

    engine::Event<>& OnInitialized() override { return initialized; }
    // Stays false for good, and the tests still expect sends to arrive, so the facade must not
    // hold calls back until a provider reports itself ready.
    [[nodiscard]] bool IsInitialized() const override { return false; }
    void Initialize(const AnalyticsSettings&) override { Note("Initialize"); }
    void SendEvent(const std::string& event) override { Note("event " + event); }
    void SendEvent(const std::string& event, const std::optional<std::string>& value) override {
        // The quotes keep an empty value apart from a missing one: '' against null.
        Note("event " + event + " " + (value ? "'" + *value + "'" : "null"));
    }
    void SendEvent(const std::string& event, const AnalyticsValues& values) override {
        // The ordered form keeps the keys in the order in which they came, so a test can compare
        // the text as a whole.
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [key, value] : values)
            object[key] = value;
        Note("event " + event + " " + object.dump());
    }
    void SendAdRevenue(const std::string& event, const AdRevenueData& data) override {
        Note("revenue " + event + " " + data.AdRevenue().ToString());
    }
    void SendIapRevenue(const std::string& event, const IapRevenueData&) override { Note("iap " + event); }
    void OnApplicationFocus(bool) override {}

private:
    void Note(const std::string& call) {
        // Entries match by the start of the call: event makes all three SendEvent forms throw,
        // revenue just the ad revenue. The throw comes before the write, so a failed call leaves
        // no line in the log.
        for (const std::string& failing : failOn)
            if (call.rfind(failing, 0) == 0)
                throw std::runtime_error("provider broke");
        log.push_back(name + " " + call);
    }

    std::string name;
    Strings& log;
    Strings failOn;
    engine::Event<> initialized;
};

// The facade over five recording providers registered under the five types, with a recording ad provider.
class AnalyticsFacade : public services_tests::ServicesTest {
protected:
    // Stops analytics while the log member still exists; the recording providers refer to it and
    // would otherwise outlive it.
    ~AnalyticsFacade() override { services_tests::StopAnalytics(); }

    void Start(AnalyticsSettings settings = {}, std::map<AnalyticsProviderType, Strings> failures = {}) {
        // Points the exchange rate lookup at the local machine, so the tests do not depend on an
        // outside service.
        settings.UsdRateUris = services_tests::LoopbackRateUris();
        // Ads come first, because analytics hooks into the events of the ad provider that is
        // current when it starts.
        Ads::Initialize(AdsSettings{}, std::make_unique<services_tests::FakeProvider>());
        ads = static_cast<services_tests::FakeProvider*>(Ads::Provider());
        Analytics::ProviderList providers;
        for (AnalyticsProviderType type : {AnalyticsProviderType::AppMetrica, AnalyticsProviderType::Facebook,
                                           AnalyticsProviderType::Firebase, AnalyticsProviderType::Tenjin,
                                           AnalyticsProviderType::ByteBrew})
            providers.emplace_back(type, std::make_unique<RecordingProvider>(AnalyticsProviderTypeName(type), log,
                                                                           failures[type]));
        Analytics::Initialize(settings, std::move(providers));
    }

    services_tests::FakeProvider* ads = nullptr;
    Strings log;
};

TEST_F(AnalyticsFacade, EveryProviderIsInitialisedInTableOrderWhateverTheSettingsEnable) {
    AnalyticsSettings s;
    // Being switched off in the settings stops the sends to a provider, as the next test shows,
    // but not its initialisation.
    s.EnabledProviders = AnalyticsProviderType::None;
    Start(s);
    EXPECT_EQ(log, (Strings{"AppMetrica Initialize", "Facebook Initialize", "Firebase Initialize",
                            "Tenjin Initialize", "ByteBrew Initialize"}));
}

TEST_F(AnalyticsFacade, ASendReachesTheProvidersThatBothTheSettingsAndTheMaskSelectInTableOrder) {
    // Joins the flags into one mask; the order in the list is lost, so it cannot affect the order
    // of sending.
    const auto mask = [](std::initializer_list<AnalyticsProviderType> types) {
        int32_t bits = 0;
        for (AnalyticsProviderType t : types)
            bits |= static_cast<int32_t>(t);
        return static_cast<AnalyticsProviderType>(bits);
    };
    using T = AnalyticsProviderType;
    struct Case {
        AnalyticsProviderType enabled;
        AnalyticsProviderType callMask;
        Strings reached;
    };
    // Who is reached is the overlap of both masks: Tenjin and Facebook enabled, Tenjin and
    // AppMetrica asked for, leaves Tenjin. The second row names ByteBrew first and still expects
    // AppMetrica before it.
    const Case cases[] = {
        {ALL_ANALYTICS_PROVIDERS, ALL_ANALYTICS_PROVIDERS,
         {"AppMetrica event e", "Facebook event e", "Firebase event e", "Tenjin event e", "ByteBrew event e"}},
        {ALL_ANALYTICS_PROVIDERS, mask({T::ByteBrew, T::AppMetrica}), {"AppMetrica event e", "ByteBrew event e"}},
        {mask({T::Tenjin, T::Facebook}), ALL_ANALYTICS_PROVIDERS, {"Facebook event e", "Tenjin event e"}},
        {mask({T::Tenjin, T::Facebook}), mask({T::Tenjin, T::AppMetrica}), {"Tenjin event e"}},
        {ALL_ANALYTICS_PROVIDERS, T::None, {}},
    };
    for (const Case& c : cases) {
        AnalyticsSettings s;
        s.EnabledProviders = c.enabled;
        Start(s);
        // Start has just logged five Initialize lines, which would spoil the comparison.
        log.clear();
        Analytics::SendEvent(c.callMask, "e");
        EXPECT_EQ(log, c.reached) << static_cast<int>(c.enabled) << " / " << static_cast<int>(c.callMask);
    }
}

TEST_F(AnalyticsFacade, APairListBecomesTheMapFormAndABadKeyIsRefusedByName) {
    Start();
    log.clear();
    Analytics::SendEvent(AnalyticsProviderType::Tenjin, "new_install",
                         AnalyticsPairs{{"source", "ad"}, {"ad_network", "net"}, {"rank", 2.5}});
    // The pairs keep their order, and the number stays a number: 2.5 appears without quotes.
    EXPECT_EQ(log, (Strings{R"(Tenjin event new_install {"source":"ad","ad_network":"net","rank":2.5})"}));

    struct Case {
        AnalyticsPairs pairs;
        std::string error;
    };
    // Both lists begin with a valid pair. The whole event is refused all the same, so no provider
    // receives a shortened one.
    const Case bad[] = {
        {{{"source", "ad"}, {"source", "organic"}}, "[Analytics] Event 'new_install': key 'source' is given twice"},
        {{{"source", "ad"}, {"", "x"}}, "[Analytics] Event 'new_install': a value without a key"},
    };
    for (const Case& c : bad) {
        log.clear();
        engine::LogCapture capture;
        Analytics::SendEvent(ALL_ANALYTICS_PROVIDERS, "new_install", c.pairs);
        EXPECT_TRUE(log.empty()) << c.error;
        // One error for the event, not one for each of the five providers it was meant for.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, c.error), 1) << c.error;
    }
}

TEST_F(AnalyticsFacade, AProviderThatThrowsIsLoggedByNameAndTheOthersStillGetTheCall) {
    // Opened before Start, since the failed Initialize is logged during it.
    engine::LogCapture capture;
    // Facebook fails on Initialize and on events but not on revenue, Tenjin the other way round.
    // The steps below can thus show that a failure costs a provider that one call and nothing
    // after it.
    Start({}, {{AnalyticsProviderType::Facebook, {"Initialize", "event"}},
               {AnalyticsProviderType::Tenjin, {"revenue"}}});
    EXPECT_EQ(log, (Strings{"AppMetrica Initialize", "Firebase Initialize", "Tenjin Initialize",
                            "ByteBrew Initialize"}))
        << "a provider that fails to initialise does not end the start-up";
    EXPECT_TRUE(capture.Contains("[Analytics] [Facebook] Initialize failed: provider broke"));

    log.clear();
    Analytics::SendEvent(ALL_ANALYTICS_PROVIDERS, "e", std::optional<std::string>("v"));
    EXPECT_EQ(log, (Strings{"AppMetrica event e 'v'", "Firebase event e 'v'", "Tenjin event e 'v'",
                            "ByteBrew event e 'v'"}));
    EXPECT_TRUE(capture.Contains("[Analytics] [Facebook] SendEvent 'e' failed: provider broke"));

    // The hooks were subscribed after the failed initialisation: the ad provider's revenue still arrives.
    log.clear();
    // Facebook receives this although its Initialize threw, and ByteBrew, which comes after Tenjin
    // in the table, is still reached when Tenjin throws.
    ads->revenue.Raise(AdType::Rewarded, AdRevenueData(0.25, "USD"));
    EXPECT_EQ(log, (Strings{"AppMetrica revenue ad_impression 0.25", "Facebook revenue ad_impression 0.25",
                            "Firebase revenue ad_impression 0.25", "ByteBrew revenue ad_impression 0.25"}));
    EXPECT_TRUE(capture.Contains("[Analytics] [Tenjin] SendAdRevenue 'ad_impression' failed: provider broke"));
}

TEST_F(AnalyticsFacade, AdRevenueGoesToTheRevenueReceiversAndShowEventsOnlyWhenAskedFor) {
    AnalyticsSettings s;
    // Limits ad revenue to one receiver; the other four stay enabled for events and must still not
    // appear here.
    s.AdRevenueReceivers = AnalyticsProviderType::Firebase;
    Start(s);
    log.clear();
    ads->revenue.Raise(AdType::Banner, AdRevenueData(0.5, "USD"));
    // Completions of SDK ads and of house ads arrive through two different events, and both must
    // stay silent without the setting.
    ads->completed.Raise(AdType::Rewarded, "result_multiplier");
    ads->localCompleted.Raise("AdBreakPanel");
    EXPECT_EQ(log, (Strings{"Firebase revenue ad_impression 0.5"})) << "no show events by default";
}

TEST_F(AnalyticsFacade, ShowEventsGoToAppMetricaAloneOnePerMatchingRow) {
    AnalyticsSettings s;
    s.SendAdShowEventsToAppMetrica = true;
    engine::LogCapture capture;
    Start(s);
    // The report of banner shows depends on a published ad SDK. Without one the start goes on with
    // a log line, and the other show events still work.
    EXPECT_TRUE(capture.Contains("No ad SDK is published; \"banner_show\" is not reported")) << "none in this test";
    struct Case {
        int32_t kinds;
        Strings events;
    };
    // Kinds are bits: 2 interstitial, 4 rewarded, 8 banner, 16 app open. A row matches when all
    // its bits are present, so 18, which is 16 + 2, gives the two single events and IA_show but
    // not IR_show, which needs 4. No row matches the banner alone.
    const Case cases[] = {
        {16, {"AppMetrica event appopen_show 'p'"}},
        {4, {"AppMetrica event reward_show 'p'"}},
        {2, {"AppMetrica event inter_show 'p'"}},
        {8, {}},
        {18, {"AppMetrica event appopen_show 'p'", "AppMetrica event inter_show 'p'", "AppMetrica event IA_show 'p'"}},
        {6, {"AppMetrica event reward_show 'p'", "AppMetrica event inter_show 'p'", "AppMetrica event IR_show 'p'"}},
        {22,
         {"AppMetrica event appopen_show 'p'", "AppMetrica event reward_show 'p'", "AppMetrica event inter_show 'p'",
          "AppMetrica event IA_show 'p'", "AppMetrica event IR_show 'p'", "AppMetrica event IRA_show 'p'"}},
    };
    for (const Case& c : cases) {
        log.clear();
        // One raise carries the combined flags, so several events from a single completion are
        // expected.
        ads->completed.Raise(static_cast<AdType>(c.kinds), "p");
        EXPECT_EQ(log, c.events) << c.kinds;
    }
    log.clear();
    // A house ad has its own event name and passes on the placement as the value.
    ads->localCompleted.Raise("AdBreakPanel");
    EXPECT_EQ(log, (Strings{"AppMetrica event local_show 'AdBreakPanel'"}));
}

TEST_F(AnalyticsFacade, ASecondStartDoesNotReportEachImpressionTwice) {
    Start();
    // The second start replaces both the ad provider and the analytics providers. Providers from
    // the first start wrote to the same log under the same names, so a leftover subscription would
    // show up as a second line.
    Start();
    log.clear();
    ads->revenue.Raise(AdType::Interstitial, AdRevenueData(0.01, "USD"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "AppMetrica revenue ad_impression 0.01"), 1);
}

TEST_F(AnalyticsFacade, LogLinesFollowTheLoggedProviders) {
    AnalyticsSettings s;
    // The filter covers errors as well as plain lines: both AppMetrica messages below are dropped,
    // whatever their level.
    s.LoggedProviders = AnalyticsProviderType::Tenjin;
    Start(s);
    // Opened after Start, so the exact count of two entries is not disturbed by lines from the
    // start-up.
    engine::LogCapture capture;
    Analytics::Log("hello", AnalyticsProviderType::Tenjin);
    Analytics::LogError("broken", AnalyticsProviderType::Tenjin);
    Analytics::Log("quiet", AnalyticsProviderType::AppMetrica);
    Analytics::LogError("quiet too", AnalyticsProviderType::AppMetrica);
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].message, "[Analytics] [Tenjin] hello");
    EXPECT_EQ(capture.Entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(capture.Entries()[1].message, "[Analytics] [Tenjin] broken");
    EXPECT_EQ(capture.Entries()[1].level, engine::LogLevel::Error);
}

} // namespace
