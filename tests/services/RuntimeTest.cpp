/*
 * Checks the layer's foundations: the settings asset and its error messages, start-up and
 * shutdown, preferences on disk, frame notices and the routine runner. Settings tests write a JSON
 * asset to the test's own root and load it through Resources; start-up tests run Startup::OnLoad,
 * directly or as a load hook, and read the result from captured log lines and static state. The
 * frame and routine tests step the World and check what was delivered, and when.
 */
#include "AnalyticsFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/storage/Preferences.h"
#include "sdk/ads/AdSdk.h"
#include "services/Ads/Ads.h"
#include "services/Analytics/Analytics.h"
#include "services/Data/PreferencesSave.h"
#include "services/Data/Settings.h"
#include "services/Runtime/FrameEvents.h"
#include "services/Runtime/RoutineRunner.h"
#include "services/Runtime/Startup.h"
#include "engine/core/GameObject.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace Quorval::Master;
using services_tests::ScratchDir;
using services_tests::ServicesTest;

using SettingsAsset = ServicesTest;

// The asset uses the former names FirstSessionInterCooldown and InterCooldownAfterRest, which must
// land in FirstInterFirstSessionCooldown and InterCooldown. Their values 120 and 45 differ from
// the defaults 90 and 60, so an unrecognised name would show up as a default.
TEST_F(SettingsAsset, ReadsEveryGroupIncludingFormerFieldNamesAndEnumNames) {
    assets.Write("resources/QuorvalMasterSettings.json", R"({
      "kind": "Quorval.Master.Settings",
      "fields": {
        "AdsSettings": {
          "Log": true,
          "FirstSessionInterCooldown": 120,
          "InterCooldownAfterRest": 45,
          "AppOpenPlacement": "resume",
          "AppLovin": {
            "AutoLoad": ["Interstitial", "Banner"],
            "BannerPosition": "TopCenter",
            "BannerBackgroundColor": [0, 0, 0, 1],
            "RewardedId": {"Android": "rw", "AndroidAgeRestricted": "rw-kids"},
            "DoNotSell": true
          }
        },
        "AnalyticsSettings": {
          "EnabledProviders": ["AppMetrica", "Tenjin"],
          "AdRevenueReceivers": "Everything",
          "Tenjin": {"ImpressionsMethodType": "Json", "StoreType": "Amazon"},
          "Facebook": {}
        }
      }
    })");
    std::shared_ptr<const Settings> s = engine::Resources::Load<Settings>(Settings::AssetName);
    ASSERT_TRUE(s);
    const AdsSettings& ads = s->AdsSettings;
    EXPECT_TRUE(ads.Log);
    EXPECT_EQ(ads.FirstInterFirstSessionCooldown, 120);
    EXPECT_EQ(ads.InterCooldown, 45);
    EXPECT_EQ(ads.InterCooldownAfterReward, 60) << "fields the asset leaves out keep their defaults";
    EXPECT_EQ(ads.AppOpenPlacement, "resume");
    EXPECT_EQ(ads.AppLovin.AutoLoad, (std::vector<AdType>{AdType::Interstitial, AdType::Banner}));
    EXPECT_EQ(ads.AppLovin.BannerPosition, sdk::ads::BannerPosition::TopCenter);
    EXPECT_EQ(ads.AppLovin.RewardedId.AndroidAgeRestricted, "rw-kids");
    // The asset leaves HasUserConsent out, so true is its default here, while DoNotSell was read.
    EXPECT_TRUE(ads.AppLovin.HasUserConsent);
    EXPECT_TRUE(ads.AppLovin.DoNotSell);
    const AnalyticsSettings& analytics = s->AnalyticsSettings;
    // The listed providers are combined as flags: 9 is 8 + 1, one bit for each of the two names.
    EXPECT_EQ(static_cast<int>(analytics.EnabledProviders), 9);
    EXPECT_EQ(analytics.AdRevenueReceivers, ALL_ANALYTICS_PROVIDERS);
    EXPECT_EQ(analytics.LoggedProviders, AnalyticsProviderType::None);
    EXPECT_EQ(analytics.Tenjin.ImpressionsMethodType, AnalyticsSettings::TenjinSettings::ImpressionsMethod::Json);
    EXPECT_EQ(analytics.Tenjin.StoreType, sdk::attribution::AppStoreType::Amazon);
}

// Builds Settings without an asset, so these are the values a field falls back to when an asset
// leaves it out.
TEST_F(SettingsAsset, DefaultsOfAFreshAsset) {
    const Settings s;
    const AdsSettings& a = s.AdsSettings;
    EXPECT_EQ(a.FirstInterFirstSessionCooldown, 90);
    EXPECT_EQ(a.InterCooldown, 60);
    EXPECT_TRUE(a.FakeAdIfNotInterstitial);
    EXPECT_FALSE(a.FakeAdIfNotReward);
    EXPECT_EQ(a.AppOpenAdsCooldown, 3);
    EXPECT_EQ(a.PingNetworkCooldown, 5);
    EXPECT_EQ(a.AppLovin.AutoLoad,
              (std::vector<AdType>{AdType::Banner, AdType::Interstitial, AdType::Rewarded, AdType::AppOpen}));
    EXPECT_EQ(a.AppLovin.BannerWidth, 320);
    EXPECT_FLOAT_EQ(a.AppLovin.BannerBackgroundColor.a, 0.0f);
    EXPECT_EQ(static_cast<int>(s.AnalyticsSettings.EnabledProviders), 0x7fffffff);
}

// A string where a number belongs fails the whole load: the caller gets an empty pointer, not
// half-read settings.
TEST_F(SettingsAsset, AWrongFieldIsReportedWithFileAndField) {
    assets.Write("resources/QuorvalMasterSettings.json",
                 R"({"kind": "Quorval.Master.Settings", "fields": {"AdsSettings": {"InterCooldown": "soon"}}})");
    engine::LogCapture capture;
    EXPECT_FALSE(engine::Resources::Load<Settings>(Settings::AssetName));
    EXPECT_TRUE(capture.Contains("QuorvalMasterSettings.json"));
    EXPECT_TRUE(capture.Contains("InterCooldown"));
}

// Bad values name file and field and quote the value, except in the fields that hold keys; a number no
// double can hold is bad data like any other, not an exception that stops the game.
TEST_F(SettingsAsset, BadValuesQuoteTheValueButNeverAKey) {
    struct Case {
        const char* fields;
        const char* expected;
        const char* neverShown;
    };
    // The key cases name the expected or found type, or the field, but not the value. The last
    // case also pins line and column: the fixed prefix written below is 46 characters long and the
    // number starts 35 further on, at column 81, so a change to the prefix moves it.
    const Case cases[] = {
        {R"({"AdsSettings": {"InterCooldown": "soon"}})", "field 'AdsSettings.InterCooldown'", nullptr},
        {R"({"AdsSettings": {"InterCooldown": "soon"}})", "string \"soon\"", nullptr},
        {R"({"AdsSettings": {"AppLovin": {"SdkKey": 731234567}}})", "expected a string, got an integer",
         "731234567"},
        {R"({"AdsSettings": {"AppLovin": {"RewardedId": {"Ios": true}}}})", "got a boolean", "true"},
        {R"({"AnalyticsSettings": {"AppMetrica": {"ApiKey": 4.25}}})", "got a number", "4.25"},
        {R"({"AnalyticsSettings": {"Tenjin": {"ApiKeyIos": 99}}})", "field 'AnalyticsSettings.Tenjin.ApiKeyIos'",
         "99"},
        {R"({"AdsSettings": {"InterCooldown": 1e999}})",
         "QuorvalMasterSettings.json:1:81: malformed JSON at 'fields.AdsSettings.InterCooldown': number overflow",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Every case rewrites the same file, so the database is cleared for the load to read it
        // afresh.
        engine::AssetDatabase::Current().Clear();
        assets.Write("resources/QuorvalMasterSettings.json",
                     std::string(R"({"kind": "Quorval.Master.Settings", "fields": )") + c.fields + "}");
        engine::LogCapture capture;
        EXPECT_FALSE(engine::Resources::Load<Settings>(Settings::AssetName));
        std::string all;
        // All messages are joined, so a key that slips into a second message is caught too.
        for (const engine::LogCapture::Entry& e : capture.Entries())
            all += e.message + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
        // This is a plain text search, so the forbidden text must not be able to turn up for
        // another reason, such as a column number that contains 99.
        if (c.neverShown) {
            EXPECT_EQ(all.find(c.neverShown), std::string::npos) << all;
        }
    }
}

// The analytics stand-ins are published too, so start-up makes none in the user's data directory.
using StartupTest = services_tests::AnalyticsTest;

TEST_F(StartupTest, RunsSettingsAdsAnalyticsAndTheProbeInThatOrder) {
    // The probe and the rate addresses point at the local machine, so these requests do not leave
    // it.
    Network::SetProbeUrl("http://127.0.0.1:9/generate_204");
    assets.Write("resources/QuorvalMasterSettings.json",
                 R"({"kind": "Quorval.Master.Settings", "fields": {"AdsSettings": {"SleepTimeout": 120},)"
                 R"("AnalyticsSettings": {"UsdRateUris": ["http://127.0.0.1:9/a", "http://127.0.0.1:9/b"]}}})");
    const int probesBefore = Network::ProbeCount();
    engine::LogCapture capture;
    Startup::OnLoad();

    std::vector<std::string> order;
    // Keeps the start-up lines in the order they were logged and cuts whatever stands before the
    // marker.
    for (const engine::LogCapture::Entry& e : capture.Entries())
        if (e.message.find("Start-up:") != std::string::npos)
            order.push_back(e.message.substr(e.message.find("Start-up:")));
    EXPECT_EQ(order, (std::vector<std::string>{"Start-up: settings ready", "Start-up: ads initialised",
                                               "Start-up: analytics initialised",
                                               "Start-up: connectivity probe started"}));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(Startup::LoadedSettings().AdsSettings.SleepTimeout, 120);
    // Follows the timeout from the asset to the screen; 120 differs from the default of 300.
    EXPECT_EQ(engine::Screen::SleepTimeout(), 120);
    EXPECT_TRUE(Analytics::IsInitialized());
    // Compared with the count taken before the call, because the counter is static and earlier
    // tests may have raised it.
    EXPECT_EQ(Network::ProbeCount(), probesBefore + 1) << "the probe goes out inside the start-up call";
    EXPECT_TRUE(FrameEvents::Instance()) << "the ads facade subscribed to the frame events";
    EXPECT_TRUE(RoutineRunner::Instance());
}

// The executable only registers the hook: the engine starts the layer before its first scene is read.
TEST_F(StartupTest, StartsAsTheHookBeforeTheFirstSceneLoads) {
    Network::SetProbeUrl("http://127.0.0.1:9/generate_204");
    assets.Write("scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    Startup::RegisterLoadHook();
    engine::LogCapture capture;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Empty"));
    // Hooks are static; left in place, this one would start the layer again at a later scene load
    // in the same process.
    engine::LoadHooks::Clear();
    EXPECT_TRUE(capture.Contains("Start-up: connectivity probe started"));
    EXPECT_TRUE(Analytics::IsInitialized());
}

// No asset is written, so the load logs one error naming it, and start-up still runs through to
// the probe with defaults such as 60 and 300.
TEST_F(StartupTest, AMissingSettingsAssetIsAnErrorAndTheLayerRunsOnDefaults) {
    Network::SetProbeUrl("http://127.0.0.1:9/generate_204");
    engine::LogCapture capture;
    Startup::OnLoad();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "QuorvalMasterSettings"), 1);
    EXPECT_EQ(Ads::Settings().InterCooldown, 60);
    EXPECT_EQ(engine::Screen::SleepTimeout(), 300);
    EXPECT_TRUE(capture.Contains("Start-up: connectivity probe started"));
}

// The layer's own SDKs (none published by the test): after Shutdown their threads make no callback, so
// nothing can reach the main-thread queue while the process exits.
TEST_F(SettingsAsset, ShutdownStopsTheThreadsOfTheSdksTheLayerMade) {
    ::setenv("TUMBLEWICK_ADS_INIT_DELAY_MS", "0", 1);
    Startup::EnsureAdSdk();
    Startup::EnsureAnalyticsSdks();
    // The pointer is used again after Shutdown, which stops the threads but leaves the object in
    // place.
    sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Shared();
    ASSERT_TRUE(sdk);
    std::atomic<int> initialised{0};
    sdk->Callbacks().OnSdkInitialized.Subscribe([&](const sdk::ads::SdkConfiguration&) { ++initialised; });
    Startup::Shutdown();
    // Asks for initialisation after the stop. The start delay is set to 0, so a thread still
    // running would be expected to call back within the 300 ms wait.
    sdk->InitializeSdk();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(initialised.load(), 0);
    Startup::Shutdown(); // a second stop is harmless
}

// NeverSleep wins over the SleepTimeout number, which keeps its default here.
TEST_F(StartupTest, NeverSleepKeepsTheScreenOn) {
    AdsSettings settings;
    settings.NeverSleep = true;
    Ads::Initialize(settings);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::kNeverSleep);
}

TEST(PreferencesSaveTest, EveryWriteIsOnDiskWhenTheCallReturns) {
    ScratchDir dir;
    PreferencesSave save(dir.path);
    // Reading a missing key returns the caller's fallback without storing it, so HasKey stays
    // false until SetInt.
    EXPECT_EQ(save.GetInt("FIRST_OPEN", 7), 7);
    EXPECT_FALSE(save.HasKey("FIRST_OPEN"));
    save.SetInt("FIRST_OPEN", 1);
    save.SetFloat("TJ_TotalAdsRevenue", 0.25f);
    save.SetString("TJ_InstallTime", "1700000000");

    // A second reader of the same file sees each value without anyone closing or flushing the first.
    std::unique_ptr<engine::Preferences> other = engine::Preferences::Open(dir.path);
    EXPECT_EQ(other->GetInt("FIRST_OPEN", 0), 1);
    EXPECT_FLOAT_EQ(other->GetFloat("TJ_TotalAdsRevenue", 0), 0.25f);
    EXPECT_EQ(other->GetString("TJ_InstallTime", ""), "1700000000");
    EXPECT_TRUE(save.HasKey("FIRST_OPEN"));
}

using FrameEventsTest = ServicesTest;

// Removing an unknown id must not create the object. The first Add creates it and the second
// reuses it, so the World grows by one. Equal handlers are not merged: one frame of 0.25 s calls
// the same one twice.
TEST_F(FrameEventsTest, RemovingNeverCreatesTheObjectAndAddingTwiceRunsTwice) {
    FrameEvents::OnUpdate.Remove(12345);
    EXPECT_FALSE(FrameEvents::Instance());
    const size_t objects = world.ObjectCount();

    std::vector<float> deltas;
    auto handler = [&deltas](float dt) { deltas.push_back(dt); };
    FrameEvents::OnUpdate.Add(handler);
    FrameEvents::OnUpdate.Add(handler);
    EXPECT_TRUE(FrameEvents::Instance());
    EXPECT_EQ(world.ObjectCount(), objects + 1);
    Frames(1, 0.25);
    EXPECT_EQ(deltas, (std::vector<float>{0.25f, 0.25f}));
}

TEST_F(FrameEventsTest, PauseAndFocusNoticesReachTheirHandlersAndTheObjectSurvivesSceneUnloads) {
    std::vector<std::string> seen;
    FrameEvents::OnPause.Add([&seen](bool p) { seen.push_back(p ? "pause" : "resume"); });
    FrameEvents::OnFocus.Add([&seen](bool f) { seen.push_back(f ? "focus" : "blur"); });
    // Unloading after subscribing shows that the object and its handlers both survive it.
    world.UnloadActiveScene();
    ASSERT_TRUE(FrameEvents::Instance());
    world.PostApplicationPause(true);
    world.PostApplicationFocus(false);
    Frames(1);
    world.PostApplicationPause(false);
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur", "resume"}));
}

TEST_F(FrameEventsTest, ActionsPostedFromAnotherThreadRunOnTheNextFrameBeforeTheUpdateNotice) {
    std::vector<std::string> seen;
    FrameEvents::OnUpdate.Add([&seen](float) { seen.push_back("update"); });
    // The thread is joined, so the action is surely queued, yet nothing has run: Post stores it
    // and the next frame runs it ahead of OnUpdate.
    std::thread([&seen] { FrameEvents::MainThreadActions().Post([&seen] { seen.push_back("posted"); }); }).join();
    EXPECT_TRUE(seen.empty());
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"posted", "update"}));
}

// An ordinary component that records the pauses it gets from the World, for comparison with what
// the layer's handlers hear.
struct PauseListener : engine::Component {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST_F(FrameEventsTest, AForwardedPauseReachesTheLayerAtOnceAndOtherComponentsNextFrameOnlyOnce) {
    std::vector<bool> layer;
    FrameEvents::OnPause.Add([&layer](bool p) { layer.push_back(p); });
    PauseListener* component = engine::GameObject::Create("listener")->AddComponent<PauseListener>();
    // Raises OnPause inside the call and leaves other components to hear it from the World on the
    // next frame. The World's notice must then be swallowed for the layer once and no more, since
    // the ordinary pause posted later has to come through.
    FrameEvents::DeliverForwardedPause(false);
    EXPECT_EQ(layer, (std::vector<bool>{false}));
    EXPECT_TRUE(component->heard.empty());
    Frames(1);
    EXPECT_EQ(component->heard, (std::vector<bool>{false}));
    EXPECT_EQ(layer, (std::vector<bool>{false})) << "the World's echo is not raised again";
    world.PostApplicationPause(true);
    Frames(1);
    EXPECT_EQ(layer, (std::vector<bool>{false, true})) << "ordinary notices still come through";
}

using RoutineRunnerTest = ServicesTest;

// Counts once when started and once per frame after that, without end, until it is stopped. It
// holds a reference to the counter, which must outlive the routine.
engine::Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await engine::NextFrame{};
    }
}

TEST_F(RoutineRunnerTest, RunsOnAKeptObjectAndStopsByHandle) {
    int frames = 0;
    engine::RoutineHandle h = RoutineRunner::Run(CountFrames(frames));
    // Run goes on to the first co_await before it returns, so the count is 1 with no frame
    // stepped; two frames then make 3.
    EXPECT_EQ(frames, 1);
    world.UnloadActiveScene();
    Frames(2);
    EXPECT_EQ(frames, 3) << "the runner survives scene unloads";
    RoutineRunner::Stop(h);
    // Stopping a handle a second time has no effect.
    RoutineRunner::Stop(h);
    Frames(2);
    EXPECT_EQ(frames, 3);
}

} // namespace

namespace {

// Loads the game's real asset without the fixture, so World, asset root and type registration are
// set up here. Beyond reading without errors, the asset must have its Android interstitial id
// filled in.
TEST(ShippedSettings, TheGamesSettingsAssetReadsWithoutErrors) {
    engine::World world;
    engine::AssetDatabase::Current().SetRoot(std::filesystem::path(TW_SOURCE_DIR) / "assets");
    Quorval::Master::RegisterServicesTypes();
    engine::LogCapture capture;
    std::shared_ptr<const Quorval::Master::Settings> s =
        engine::Resources::Load<Quorval::Master::Settings>(Quorval::Master::Settings::AssetName);
    ASSERT_TRUE(s);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(s->AdsSettings.AppLovin.InterstitialId.Android.empty());
}

} // namespace
