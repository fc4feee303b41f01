/*
 * Plays a saved game through its ad breaks: the module waits out a cooldown in game time, then
 * opens either the break panel or, without a network, the warning panel. Both pause the game, so
 * from then on their countdowns run on real time. A break asks the facade for an interstitial near
 * its end and stays open until the answer comes or the request is refused. The tests play the ad
 * provider themselves by setting what is ready and calling the stored answer. The time of the last
 * ad is static and shared by all modules, so the fixture resets it.
 */
#include "AdLayerFixture.h"
#include "GameFixture.h"
#include "UiBuilders.h"
#include "FrameStepping.h"

#include "engine/core/GameObject.h"
#include "game/Ads/AdBreakPanel.h"
#include "game/Ads/AdModule.h"
#include "game/Ads/BannerBlocker.h"
#include "game/Ads/NetworkReachabilityChecker.h"
#include "game/Ads/NetworkWarningPanel.h"

namespace {

using namespace Tumblewick;
using Quorval::Master::Ads;
using Quorval::Master::AdType;

// A saved game with the ad layer: AdsManager, the banner service, a reachability checker and an AdModule
// with a 60 s cooldown and its two panels (5 s break, 3 s warning), switched off until needed.
class AdBreakTest : public game_tests::SavedGameTest {
protected:
    AdBreakTest() {
        AdModule::_lastAdShowTime = 0.0f;
        world->BeginBatch();
        ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        engine::GameObject::Create("Banner")->AddComponent<BannerVisibilityService>();
        checker = engine::GameObject::Create("Reachability")->AddComponent<NetworkReachabilityChecker>();
        breakPanel = Panel<AdBreakPanel>("AdBreak", 5.0f);
        warning = Panel<NetworkWarningPanel>("NetworkWarning", 3.0f);
        engine::GameObject* go = engine::GameObject::Create("AdModule");
        // The module is built inactive and switched on once both panels are assigned, so its
        // activation already finds them.
        go->SetActive(false);
        module = go->AddComponent<AdModule>();
        module->_adBreakPanel = breakPanel;
        module->_networkWarningPanel = warning;
        go->SetActive(true);
        world->EndBatch();
        breakPanel->BreakShowEnds.Add([this](const std::string& p) { breakEnds.push_back(p); });
        // Forgets the calls made during set-up, so the counts in the tests start at zero.
        facade.provider->calls.clear();
    }
    ~AdBreakTest() override {
        Stop();
        // A test may end with a panel still open and the game paused; the next one must not
        // inherit a time scale of 0.
        engine::Time::SetTimeScale(1.0f);
    }

    template <typename P>
    P* Panel(const std::string& name, float seconds) {
        engine::RectTransform& root = game_tests::MakeRect(name, nullptr);
        // Inactive before the component is added, so the panel starts closed and has its time and
        // label before it first opens.
        root.gameObject().SetActive(false);
        P* panel = root.gameObject().AddComponent<P>();
        panel->_breakShowTime = seconds;
        panel->_countdownText = game_tests::MakeLabel("Countdown", &root);
        return panel;
    }
    // Game seconds pass in quarter-second frames (while the game runs; a longer frame is clamped).
    void Seconds(int count) { world->StepFrames(count * 4, 0.25); }
    void Frames(int count, double seconds = 0.1) { world->StepFrames(count, seconds); }
    // Plays on until the break or the warning opens: true when one did within `seconds` of game time.
    bool PlayUntilOpen(double seconds = 70.0) {
        // Returns for either panel, so the tests check afterwards which of the two it was.
        return game_tests::StepUntil(*world, [this] { return BreakOn() || WarningOn(); }, seconds, 0.25);
    }
    bool BreakOn() const { return breakPanel->gameObject().activeSelf(); }
    bool WarningOn() const { return warning->gameObject().activeSelf(); }
    int Interstitials() const { return facade.Count("ShowInterstitial AdBreakPanel"); }

    game_tests::FakeAdsFacade facade;
    AdsManager* ads = nullptr;
    NetworkReachabilityChecker* checker = nullptr;
    AdBreakPanel* breakPanel = nullptr;
    NetworkWarningPanel* warning = nullptr;
    AdModule* module = nullptr;
    std::vector<std::string> breakEnds;
};

TEST_F(AdBreakTest, ADesignerCooldownBelowAMinuteBecomesAMinute) {
    for (int designer : {30, 90}) {
        // The limit is applied when the module is switched on, hence the off and on around the new
        // value: 30 becomes 60, 90 stays.
        module->gameObject().SetActive(false);
        module->_adCooldown = designer;
        module->gameObject().SetActive(true);
        EXPECT_EQ(module->_adCooldown, designer < 60 ? 60 : designer);
    }
}

TEST_F(AdBreakTest, TheFirstFrameShowsTheBannerOnce) {
    Frames(3);
    EXPECT_EQ(facade.Count("ShowBanner "), 1);
}

TEST_F(AdBreakTest, ABreakComesAfterTheCooldownPausesCountsDownAndAsksOnceForItsInterstitial) {
    Seconds(60);
    EXPECT_FALSE(BreakOn()) << "the game clock has to pass the cooldown strictly";
    ASSERT_TRUE(PlayUntilOpen(1.0));
    ASSERT_TRUE(BreakOn());
    EXPECT_FALSE(module->IsTimerArmed());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // A short first frame leaves 4.98 s, which reads 5, while 1.08 s further down reads 1. The
    // label therefore neither rounds down nor up; the nearest whole second fits both.
    Frames(1, 0.02);
    EXPECT_EQ(breakPanel->_countdownText->text(), "AD in 5..");
    Frames(39);                         // 3.9 s of real time: 1.08 s left
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_EQ(breakPanel->_countdownText->text(), "AD in 1..");
    // Made ready just before the request is due: the next frame takes the remaining time from 1.08
    // s to 0.98 s, and the panel asks with about one second left.
    facade.provider->ready[AdType::Interstitial] = true;
    Frames(2);
    ASSERT_EQ(Interstitials(), 1);
    // Two more seconds run past the end of the countdown, yet the break neither closes nor asks
    // again, because it now waits for the provider's answer.
    Frames(20);
    EXPECT_EQ(Interstitials(), 1) << "once per showing, however long the ad takes";
    EXPECT_EQ(breakEnds, (std::vector<std::string>{"AdBreakPanel"}));
    facade.provider->boolAnswer(true);
    EXPECT_FALSE(BreakOn());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(module->IsTimerArmed());
    // The cooldown restarts from the answer, not from the moment the break opened.
    EXPECT_FLOAT_EQ(AdModule::_lastAdShowTime, engine::Time::Now());
}

TEST_F(AdBreakTest, WithNothingLoadedTheBreakEndsWhenItsCountdownDoes) {
    ASSERT_TRUE(PlayUntilOpen());
    ASSERT_TRUE(BreakOn());
    // These 4.5 s reach the request at about one second left but not the full 5 s. The refusal
    // closes the break there and the cooldown starts again, so another 59 s pass without one.
    Frames(45);
    EXPECT_FALSE(BreakOn());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Interstitials(), 0) << "the facade refused at once";
    Seconds(59);
    EXPECT_FALSE(BreakOn());
    EXPECT_TRUE(PlayUntilOpen(2.0)) << "the next one a full cooldown later";
}

TEST_F(AdBreakTest, AShortBreakAsksOnItsFirstFrameAndWritesNoLabel) {
    // With a show time of one second the first frame leaves 0.9 s, already inside the stretch
    // where the panel asks, so no countdown number is written.
    breakPanel->_breakShowTime = 1.0f;
    breakPanel->_countdownText->SetText("untouched");
    ASSERT_TRUE(PlayUntilOpen());
    ASSERT_TRUE(BreakOn());
    Frames(1);
    EXPECT_EQ(breakEnds.size(), 1u);
    EXPECT_EQ(breakPanel->_countdownText->text(), "untouched");
}

TEST_F(AdBreakTest, NoBreakOrWarningBeginsOverAPauseOrAnInterstitialBlockerAndComesTheFrameAfter) {
    for (bool offline : {false, true}) {
        engine::NetworkReachability::SetOverride(offline ? engine::Reachability::NotReachable
                                                         : engine::Reachability::ReachableViaCarrierDataNetwork);
        // The interval has run out, but the results screen holds the game paused.
        engine::Time::SetTimeScale(0.0f);
        // Puts the last ad 100 s back, beyond the 60 s cooldown, so a break or warning is due at
        // once and only the pause, and then the blocker, holds it off.
        AdModule::_lastAdShowTime = engine::Time::Now() - 100.0f;
        Frames(10);
        EXPECT_FALSE(BreakOn() || WarningOn()) << offline;
        engine::GameObject* results = engine::GameObject::Create("Results");
        // Inactive while the flag is set, so the blocker is switched on with its final value.
        results->SetActive(false);
        results->AddComponent<BannerBlocker>()->_blocksInterstitial = true;
        results->SetActive(true);
        engine::Time::SetTimeScale(1.0f);
        Frames(10);
        EXPECT_FALSE(BreakOn() || WarningOn()) << offline;
        EXPECT_TRUE(module->IsTimerArmed());
        results->SetActive(false);
        // The due time was kept, not skipped: one frame after the blocker goes, the panel opens
        // without a new cooldown.
        Frames(1);
        EXPECT_TRUE(offline ? WarningOn() : BreakOn()) << offline;
        // Five seconds are enough for either panel to close, which leaves the second round with
        // none open.
        Frames(50);
        EXPECT_FALSE(BreakOn() || WarningOn()) << offline;
    }
}

TEST_F(AdBreakTest, OfflineTheWarningPausesForItsTimeAndTheTestComesAgainACooldownLater) {
    engine::NetworkReachability::SetOverride(engine::Reachability::NotReachable);
    ASSERT_TRUE(PlayUntilOpen());
    ASSERT_TRUE(WarningOn());
    EXPECT_FALSE(BreakOn());
    // Unlike a break, which disarms the timer while it is open, the warning leaves it armed.
    EXPECT_TRUE(module->IsTimerArmed());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Frames(1, 0.02);
    EXPECT_EQ(warning->_countdownText->text(), "Continue in 3..");
    Frames(28); // 2.82 s gone: 0.18 s left
    // The warning is expected closed after 0.02 + 2.8 + 0.1 = 2.92 s of real time.
    Frames(1);
    EXPECT_FALSE(WarningOn());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Seconds(59);
    EXPECT_FALSE(WarningOn());
    EXPECT_TRUE(PlayUntilOpen(2.0));
    EXPECT_TRUE(WarningOn());
}

TEST_F(AdBreakTest, OnALocalNetworkWithoutInternetTheHouseAdStandsInForTheInterstitial) {
    Quorval::Master::Ads::SetFakeAdIfNotInterstitial(true);
    // The device still reports a network, so the module opens a break and not the warning; it is
    // the connection probe that fails, and that turns the interstitial request into a house ad.
    Quorval::Master::Network::hasConnection = false; // the probe finds no way out
    ASSERT_TRUE(PlayUntilOpen());
    ASSERT_TRUE(BreakOn());
    Frames(45);
    EXPECT_EQ(facade.Count("ShowLocalAd AdBreakPanel"), 1);
    EXPECT_TRUE(BreakOn()) << "the break waits for the house ad";
    // The house ad reports back through the plain answer, without a result, and that too ends the
    // break.
    facade.provider->plainAnswer();
    EXPECT_FALSE(BreakOn());
}

TEST_F(AdBreakTest, TheNoAdsFlagStopsBreaksBannerAndAppOpenAndClearingItReArmsWithoutABanner) {
    Frames(1);
    // The first frame has shown the banner. Clearing here makes the later counts cover only what
    // the flag itself causes.
    facade.provider->calls.clear();
    save->InAppData->SetRemoveInterstitial(true);
    EXPECT_EQ(facade.Count("HideBanner"), 1);
    EXPECT_FALSE(Ads::Settings().AppOpenAdsActive);
    EXPECT_FALSE(module->IsTimerArmed());
    // Two full cooldowns go by while the timer is disarmed.
    Seconds(120);
    EXPECT_FALSE(BreakOn());
    save->InAppData->SetRemoveInterstitial(false);
    EXPECT_TRUE(Ads::Settings().AppOpenAdsActive);
    EXPECT_TRUE(module->IsTimerArmed());
    EXPECT_EQ(facade.Count("ShowBanner "), 0);
    // The last ad time was not moved by the flag, so after those 120 s the break is overdue and
    // opens on the next frame.
    Frames(1);
    EXPECT_TRUE(BreakOn());
}

TEST_F(AdBreakTest, TheNoAdsFlagSetDuringACountdownEndsTheBreakAtOnceWhenItIsDown) {
    ASSERT_TRUE(PlayUntilOpen());
    ASSERT_TRUE(BreakOn());
    save->InAppData->SetRemoveInterstitial(true);
    // An ad is on offer, so the count of 0 below shows that the flag held it back and not an empty
    // provider.
    facade.provider->ready[AdType::Interstitial] = true;
    Frames(45);
    EXPECT_FALSE(BreakOn());
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdBreakTest, AnAnswerAfterTheModuleIsGoneChangesNothing) {
    facade.provider->ready[AdType::Interstitial] = true;
    ASSERT_TRUE(PlayUntilOpen());
    Frames(45);
    ASSERT_EQ(Interstitials(), 1);
    // The module goes while its interstitial is still unanswered. The provider keeps the callback,
    // so the answer must find nothing to act on: the static time stays, and the panel, which the
    // module would have closed, remains open.
    engine::Destroy(&module->gameObject());
    Frames(1);
    const float last = AdModule::_lastAdShowTime;
    facade.provider->boolAnswer(true);
    EXPECT_EQ(AdModule::_lastAdShowTime, last);
    EXPECT_TRUE(BreakOn()) << "no one ends a break whose module is gone";
}

TEST_F(AdBreakTest, MissingPiecesAreReportedOnceAndSkipped) {
    engine::LogCapture log;
    engine::Destroy(&checker->gameObject());
    // Off and on again, so the module is activated without its break panel.
    module->gameObject().SetActive(false);
    module->_adBreakPanel = nullptr;
    module->gameObject().SetActive(true);
    // Five seconds past the cooldown are twenty frames in which a break is due, yet each message
    // is written once. The game is not paused for a panel that cannot open.
    Seconds(65);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No NetworkReachabilityChecker"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no _adBreakPanel"), 1);
    EXPECT_FALSE(BreakOn());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The platform's answer is read directly in the checker's place.
    engine::NetworkReachability::SetOverride(engine::Reachability::NotReachable);
    // The break is still due, so the changed reachability shows after a single frame.
    Frames(1);
    EXPECT_TRUE(WarningOn());
}

} // namespace
