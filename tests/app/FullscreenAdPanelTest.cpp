// The windowed full-screen ad panel without drawing: the hand-off from the SDK's thread, the countdown, the
// close button, taps on the ad, and the panel going away, against the real ad SDK on a manual clock.
#include "AdPanelFixture.h"
#include "app/AdPresenterInstall.h"
#include "tests/sdk/AdSdkFixture.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointerInput.h"
#include "engine/ui/UISystem.h"
#include "game/Input/MouseKeyboardInputModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using sdk::ads::AdFormat;
using Entries = std::vector<std::string>;

using ad_panel_test::kClosePath;
// Two clocks run side by side here: Step moves the SDK's time and delivers its callbacks, while
// Frame moves the World and the UI. Neither drives the other, so a change in the SDK needs a Frame
// before the panel shows it, and a tap needs a Step before its events reach the log.
class FullscreenAdPanelTest : public sdk_test::AdSdkFixture {
protected:
    void SetUp() override {
        world.UseSteppedClock();
        ui.SetScreenSize({800, 600});
        Make();
        // The presenter is in place before the SDK is initialised, so the first ad shown already
        // goes to it.
        sdk->SetFullscreenAdPresenter(presenter);
        Initialize();
    }

    // A failed ASSERT in a helper returns from the helper alone; the calling test carries on with
    // the failure recorded.
    void ShowAd(AdFormat format) { ASSERT_TRUE(ad_panel_test::ShowAd(*clock, *sdk, format)); }
    // Null until a Frame after the show has built the panel, and null again once the panel is
    // gone.
    [[nodiscard]] app::FullscreenAdPanel* Panel() const { return presenter->windowed.Panel(); }
    [[nodiscard]] std::string LabelText(const std::string& path) const {
        return ad_panel_test::LabelText(Panel(), path);
    }

    // One frame as the app's loop runs it: ads handed over are built, then the World's frame.
    void Frame() {
        (void)presenter->windowed.Pump();
        // Because the pump comes first, a panel built for a newly handed-over ad takes part in
        // this same World frame, and one Frame after ShowAd is enough to find it.
        world.StepFrames(1);
    }

    // A tap on the UI object at `path`, as the input script's clicks find it.
    void TapPath(const std::string& path) {
        // A button that is not interactable must still resolve to a point, since the countdown
        // test taps the close button while it is inactive.
        std::optional<engine::Vector2> at = ui.ResolveClickPoint(path);
        ASSERT_TRUE(at.has_value()) << "nothing to click at " << path;
        ui.scriptedInput().Tap(*at);
        Frame();
    }

    // The test keeps its own reference, so Panel() can still be asked after the SDK has been
    // reset. Being declared before the World, the presenter also outlives it at teardown.
    std::shared_ptr<ad_panel_test::ThreadNotingPresenter> presenter =
        std::make_shared<ad_panel_test::ThreadNotingPresenter>();
    engine::World world;
    // Bound from world, so it has to be declared after it.
    engine::UISystem& ui = engine::UISystem::Of(world);
};

// The times in shown must rise and stay below durationMs, because the test steps by the difference
// between neighbours and then by what is left of the duration.
struct CountdownCase {
    const char* name;
    AdFormat format;
    const char* title;
    std::int64_t durationMs;
    // SDK time since the show -> the seconds the panel shows then.
    std::vector<std::pair<std::int64_t, const char*>> shown;
    // The exact log, in order, that closing after the full countdown must leave.
    Entries closed;
};

class FullscreenAdCountdownTest : public FullscreenAdPanelTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(FullscreenAdCountdownTest, CountsDownOnTheSdkClockAndClosesOnlyOnceTheCountdownRanOut) {
    const CountdownCase& c = GetParam();
    ShowAd(c.format);
    // The hand-off has two stages: the SDK's thread queues the ad, which leaves one pending and no
    // panel, and the next Frame on the test's thread builds the UI.
    EXPECT_EQ(presenter->ShowThread(), sdk->CallbackThreadId()) << "the SDK calls the presenter on its thread";
    EXPECT_EQ(presenter->windowed.Pending(), 1u);
    EXPECT_EQ(Panel(), nullptr) << "no UI is built on the SDK's thread";
    Frame();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(LabelText("Panel/Title"), c.title);
    EXPECT_EQ(LabelText("Panel/Network"), sdk->ShownFullscreenAd()->NetworkName);

    std::int64_t now = 0;
    // Drops the load and display events, so that whatever appears in the loop can only come from
    // the taps.
    log.Clear();
    for (const auto& [atMs, seconds] : c.shown) {
        SCOPED_TRACE("at " + std::to_string(atMs) + " ms");
        // The table holds times since the show while Step takes a distance, so entries 0, 999 and
        // 1000 become steps of 0, 999 and 1.
        Step(atMs - now);
        now = atMs;
        Frame();
        ASSERT_NE(Panel(), nullptr);
        EXPECT_EQ(LabelText("Panel/Countdown"), seconds);
        EXPECT_FALSE(Panel()->CloseButton()->IsInteractable());
        TapPath(kClosePath);
        // Lets pending callbacks arrive without moving time; without it, an empty log could just
        // mean that an event had not been delivered yet.
        Step(0);
        EXPECT_TRUE(log.Entries().empty()) << "an inactive close button does nothing";
        EXPECT_NE(Panel(), nullptr);
    }

    // For the rewarded case this is 2000 - 1999 = 1 ms, which pins the button's activation to the
    // very end of the countdown.
    Step(c.durationMs - now);
    Frame();
    EXPECT_EQ(LabelText("Panel/Countdown"), "");
    EXPECT_TRUE(Panel()->CloseButton()->IsInteractable());
    TapPath(kClosePath);
    EXPECT_EQ(Panel(), nullptr) << "the panel goes with the click";
    Step(0);
    EXPECT_EQ(log.Entries(), c.closed);
    EXPECT_FALSE(sdk->ShownFullscreenAd().has_value());
    ExpectAllFromSdkThread();
}

// Seconds are rounded up: of a 2000 ms ad, 1001 ms are left at 999 and show as 2, exactly 1000 ms
// are left at 1000 and show as 1, and the last millisecond still shows 1. The rows sit on both
// sides of that change.
INSTANTIATE_TEST_SUITE_P(
    Formats, FullscreenAdCountdownTest,
    testing::Values(CountdownCase{"Interstitial", AdFormat::Interstitial, "Interstitial ad", 1000,
                                  {{0, "1"}, {999, "1"}},
                                  {"resume", "inter hidden"}},
                    CountdownCase{"AppOpen", AdFormat::AppOpen, "App-open ad", 1000,
                                  {{0, "1"}, {999, "1"}},
                                  {"resume", "appopen hidden"}},
                    CountdownCase{"Rewarded", AdFormat::Rewarded, "Rewarded ad", 2000,
                                  {{0, "2"}, {999, "2"}, {1000, "1"}, {1999, "1"}},
                                  {"rewarded reward", "resume", "rewarded hidden"}}),
    [](const testing::TestParamInfo<CountdownCase>& p) { return std::string(p.param.name); });

TEST_F(FullscreenAdPanelTest, TheAdTakesEveryTapWhileShownAndTheGameGetsThemBackAfter) {
    // The game's own full-screen button, on a canvas as high as the game's highest (the house ad's).
    engine::GameObject* hud = engine::GameObject::CreateWith<engine::RectTransform>("Hud");
    hud->AddComponent<engine::Canvas>()->SetSortingOrder(32000);
    (void)engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* cover = engine::GameObject::CreateWith<engine::RectTransform>("Cover");
    auto& coverRect = static_cast<engine::RectTransform&>(cover->transform());
    coverRect.SetParent(&hud->transform(), false);
    // Anchors at opposite corners with no size delta stretch the button over the whole canvas, so
    // a tap at the centre of the 800 by 600 screen must hit it unless something lies above.
    coverRect.SetAnchorMin({0, 0});
    coverRect.SetAnchorMax({1, 1});
    coverRect.SetSizeDelta({0, 0});
    cover->AddComponent<engine::Image>();
    int gameTaps = 0;
    cover->AddComponent<engine::Button>()->onClick().AddListener([&gameTaps] { ++gameTaps; });

    ShowAd(AdFormat::Interstitial);
    Frame();
    log.Clear();
    ui.scriptedInput().Tap({400, 300});
    Frame();
    Step(0);
    EXPECT_EQ(gameTaps, 0) << "the ad covers the game's button";
    // The tap was not merely swallowed: the panel passed it to the SDK as a click on the ad.
    EXPECT_EQ(log.Entries(), Entries{"inter clicked"});

    Step(1000);
    Frame();
    TapPath(kClosePath);
    Frame();
    ui.scriptedInput().Tap({400, 300});
    Frame();
    EXPECT_EQ(gameTaps, 1) << "with the ad closed, taps reach the game again";
}

TEST_F(FullscreenAdPanelTest, ARewardedAdCanBeSkippedWhileItCountsDownAndThenPaysNoReward) {
    ShowAd(AdFormat::Interstitial);
    Frame();
    // A null pointer means that the button was not built, unlike the rewarded ad's skip button
    // further down, which stays in place and is switched off.
    EXPECT_EQ(Panel()->SkipButton(), nullptr) << "an interstitial has no skip";
    Step(1000);
    Frame();
    TapPath(kClosePath);

    ShowAd(AdFormat::Rewarded);
    Frame();
    // A quarter of the rewarded ad's 2000 ms, so the countdown is still running when skip is
    // tapped.
    Step(500);
    Frame();
    log.Clear();
    TapPath("FullscreenAd/Panel/Skip");
    EXPECT_EQ(Panel(), nullptr);
    Step(0);
    EXPECT_EQ(log.Entries(), (Entries{"resume", "rewarded hidden"})) << "skipped: no reward";

    // A third ad, watched to its end, shows that the earlier skip did not cost later ads their
    // reward.
    ShowAd(AdFormat::Rewarded);
    Frame();
    Step(2000);
    Frame();
    EXPECT_FALSE(Panel()->SkipButton()->gameObject().activeSelf()) << "once it ran out the close button takes over";
    log.Clear();
    TapPath(kClosePath);
    Step(0);
    EXPECT_EQ(log.Entries(), (Entries{"rewarded reward", "resume", "rewarded hidden"}));
}

// Covers a panel destroyed from outside, with neither button pressed. The ad must still be
// reported as closed, or the game would stay paused and the SDK would go on holding an open ad.
TEST_F(FullscreenAdPanelTest, APanelGoneWhileItsAdIsOpenClosesTheAdAsSkipped) {
    ShowAd(AdFormat::Rewarded);
    Frame();
    Step(500);
    Frame();
    log.Clear();
    world.Destroy(&Panel()->gameObject());
    Frame();
    Step(0);
    EXPECT_EQ(log.Entries(), (Entries{"resume", "rewarded hidden"})) << "closed at once, before the reward was earned";

    log.Clear();
    ShowAd(AdFormat::Rewarded);
    // The full sequence from load to revenue shows that the second ad was really displayed and not
    // turned down because of the first.
    EXPECT_EQ(log.Entries(), (Entries{"rewarded loaded u", "rewarded displayed spot", "pause", "rewarded revenue"}))
        << "the SDK is not left showing the old ad";
    Frame();
    EXPECT_NE(Panel(), nullptr);
}

// The panel outlives the SDK that issued its handle for a moment, and has to notice on the next
// frame that nobody is left to report to.
TEST_F(FullscreenAdPanelTest, AnSdkThatIsGoneTakesItsPanelAway) {
    ShowAd(AdFormat::Interstitial);
    Frame();
    ASSERT_NE(Panel(), nullptr);
    sdk.reset();
    Frame();
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(FullscreenAdPanelTest, ThePanelStaysThroughASceneSwitch) {
    ShowAd(AdFormat::Interstitial);
    Frame();
    // Unloading destroys the scene's own objects, so the panel survives only if it does not belong
    // to the active scene. The rest of the test checks that it still counts down and closes, not
    // just that it exists.
    world.UnloadActiveScene();
    Frame();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(sdk->ShownFullscreenAd().has_value());
    Step(1000);
    Frame();
    TapPath(kClosePath);
    EXPECT_EQ(Panel(), nullptr);
}

// The executable's wiring: windowed runs install the panel on the published SDK, headless ones keep the
// SDK's presenter that closes ads after their duration, and the run's end puts that one back.
TEST_F(FullscreenAdPanelTest, WindowedRunsCoverShownAdsWithThePanelAndHeadlessOnesLetThemCloseByThemselves) {
    // The install is given no SDK, just the windowed flag, so the one to work on has to be
    // published first.
    sdk::ads::AdSdk::SetShared(sdk.get());
    for (bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "windowed" : "headless");
        {
            // The inner block ends the install's lifetime, and the check after it depends on the
            // destructor having put the SDK's own presenter back.
            app::AdPresenterInstall install(windowed);
            ASSERT_EQ(install.Presenter() != nullptr, windowed);
            ShowAd(AdFormat::Interstitial);
            Step(1000);
            // 1000 ms is the interstitial's whole duration: the headless SDK has closed the ad by
            // now, while the windowed one still holds it open.
            EXPECT_EQ(sdk->ShownFullscreenAd().has_value(), windowed) << "only the panel waits for the player";
            // The install has a presenter of its own, which the fixture's Frame does not pump, so
            // pump and World frame are run by hand here.
            install.Pump();
            world.StepFrames(1);
            if (windowed) {
                app::FullscreenAdPanel* panel = install.Presenter()->Panel();
                ASSERT_NE(panel, nullptr);
                // The panel was built after the full duration had already passed on the SDK's
                // clock, and its button is ready at once: the countdown runs from the show, not
                // from the moment the UI appears.
                ASSERT_TRUE(panel->CloseButton()->IsInteractable());
                TapPath(kClosePath);
                Step(0);
                EXPECT_FALSE(sdk->ShownFullscreenAd().has_value());
            }
        }
        ShowAd(AdFormat::Interstitial);
        Step(1000);
        EXPECT_FALSE(sdk->ShownFullscreenAd().has_value()) << "after the run the SDK closes ads by itself again";
    }
    // The shared pointer is raw, so it is cleared before the fixture destroys the SDK it points
    // to.
    sdk::ads::AdSdk::SetShared(nullptr);
}

// The panel over a game that walks and looks with the keyboard and mouse, all input through the input system
// as the windowed app feeds it (the UI's taps too).
class FullscreenAdPanelInputTest : public FullscreenAdPanelTest {
public:
    // The ways a shown ad's panel goes away.
    void CloseWithItsButton() {
        Step(1000);
        Frame();
        ClickPath(kClosePath);
        // The panel holds back the game's reads of the input system, but UI clicks come through
        // that same system and must still get to the button.
        EXPECT_EQ(Panel(), nullptr) << "the close button works while the game's reads are held";
        Step(0);
        EXPECT_FALSE(sdk->ShownFullscreenAd().has_value());
    }
    // Unlike the close button, this needs no Step first, so the ad is still counting down when its
    // panel goes.
    void DestroyMidAd() {
        world.Destroy(&Panel()->gameObject());
        Frame();
    }
    void DropTheSdk() {
        sdk.reset();
        Frame();
    }

protected:
    // Posted events are taken up by a frame, so a Frame has to follow before the result can be
    // read.
    void Key(engine::InputEvent::Type type, engine::KeyCode key) {
        input.Post(engine::InputEvent{.type = type, .key = key});
    }
    void MouseMove(engine::Vector2 delta) {
        const engine::Vector2 to = input.mousePosition() + delta;
        input.Post(engine::InputEvent{.type = engine::InputEvent::Type::MouseMove, .position = to, .delta = delta});
    }
    // A left click on the UI object at `path`, pressed in one frame and released in the next.
    void ClickPath(const std::string& path) {
        std::optional<engine::Vector2> at = ui.ResolveClickPoint(path);
        ASSERT_TRUE(at.has_value()) << "nothing to click at " << path;
        // Press and release go in separate frames, as a player's click would, so the panel is gone
        // after the second Frame and not after the first.
        input.Post(engine::InputEvent{.type = engine::InputEvent::Type::MouseDown, .button = 0, .position = *at});
        Frame();
        input.Post(engine::InputEvent{.type = engine::InputEvent::Type::MouseUp, .button = 0, .position = *at});
        Frame();
    }

    // Added while the fixture is constructed, so the input system is there before SetUp and before
    // any panel is built.
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
};

struct AdEndCase {
    const char* name;
    // A member pointer lets one test body run each way of ending the ad on its own fixture. The
    // functions have to be public to be named in the table at namespace scope.
    void (FullscreenAdPanelInputTest::*end)();
};

class FullscreenAdPanelInputEndTest : public FullscreenAdPanelInputTest,
                                      public testing::WithParamInterface<AdEndCase> {};

TEST_P(FullscreenAdPanelInputEndTest, KeysAndMouseLookReachTheGameOnlyWhileNoAdCoversIt) {
    auto* player = engine::GameObject::Create("Player")->AddComponent<Tumblewick::MouseKeyboardInputModule>();
    int jumps = 0;
    player->JumpEvent.Add([&jumps] { ++jumps; });
    // W is not released anywhere in this test: it is held before, during and after the ad, which
    // is what the walk checks rely on.
    Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::W);
    Frame();
    ASSERT_EQ(player->GetMoveInputVector(), engine::Vector2(0, 1)) << "the game walks with W";

    ShowAd(AdFormat::Interstitial);
    Frame();
    ASSERT_NE(Panel(), nullptr);
    // Space stays down past the end of the ad, while A is let go under it, so the test covers both
    // a press that is still held and one that is already over.
    Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Space);
    Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::A);
    MouseMove({30, 10});
    Frame();
    EXPECT_EQ(player->GetMoveInputVector(), engine::Vector2::Zero()) << "W and A held under the ad walk nowhere";
    EXPECT_EQ(player->GetLookInputVector(), engine::Vector2::Zero()) << "no mouse look under the ad";
    EXPECT_EQ(jumps, 0);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));
    // The release must be tracked although the game's reads are held back; if it were lost, A
    // would still count as down afterwards and the move vector would not be the plain (0, 1)
    // expected below.
    Key(engine::InputEvent::Type::KeyUp, engine::KeyCode::A);
    Frame();

    (this->*GetParam().end)();
    ASSERT_EQ(Panel(), nullptr);
    EXPECT_FALSE(input.gameReadsSuspended());
    EXPECT_EQ(player->GetMoveInputVector(), engine::Vector2(0, 1)) << "W still held walks again";
    EXPECT_EQ(jumps, 0) << "the press made under the ad is no jump afterwards";
    // Space has been down since the ad, so it must go up in a frame of its own before a new press
    // can count as a jump.
    Key(engine::InputEvent::Type::KeyUp, engine::KeyCode::Space);
    Frame();
    Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Space);
    MouseMove({30, 10});
    Frame();
    EXPECT_EQ(jumps, 1);
    EXPECT_NE(player->GetLookInputVector(), engine::Vector2::Zero());
}

// The three ends differ in who acts first, the player, the World or the SDK, and all must release
// the hold on the game's input.
INSTANTIATE_TEST_SUITE_P(
    Ends, FullscreenAdPanelInputEndTest,
    testing::Values(AdEndCase{"ClosedWithItsButton", &FullscreenAdPanelInputTest::CloseWithItsButton},
                    AdEndCase{"DestroyedMidAd", &FullscreenAdPanelInputTest::DestroyMidAd},
                    AdEndCase{"ItsSdkWentAway", &FullscreenAdPanelInputTest::DropTheSdk}),
    [](const testing::TestParamInfo<AdEndCase>& p) { return std::string(p.param.name); });

// Holds add up: the panel's and the one taken here make two, destroying the panel leaves one, and
// the reads come back when that last one is resumed. A plain on-off flag would fail the first
// check after the destroy.
TEST_F(FullscreenAdPanelInputTest, ThePanelLetsGoOfItsOwnHoldOnly) {
    ShowAd(AdFormat::Interstitial);
    Frame();
    ASSERT_TRUE(input.gameReadsSuspended());
    input.SuspendGameReads(); // someone else's hold stays
    world.Destroy(&Panel()->gameObject());
    Frame();
    EXPECT_TRUE(input.gameReadsSuspended()) << "the panel lets go of its own hold only";
    input.ResumeGameReads();
    EXPECT_FALSE(input.gameReadsSuspended());
}

} // namespace
