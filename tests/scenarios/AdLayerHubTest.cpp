// The shipped hub with its ad layer over a recording ads facade whose every ad is ready and is answered a
// second after it was asked for: long play with breaks, rewarded refills and AFK runs.
#include "HubFixture.h"
#include "HubRun.h"
#include "tests/game/AdLayerFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/AFK/AFKManager.h"
#include "game/Ads/AdBreakPanel.h"
#include "game/Ads/AdModule.h"
#include "game/Ads/NetworkWarningPanel.h"
#include "game/Save/SaveManager.h"

#include <functional>

namespace {

using namespace Tumblewick;
using Quorval::Master::AdType;

class AdLayerHub : public scenario_tests::HubFixture {
protected:
    AdLayerHub() {
        AdModule::_lastAdShowTime = 0.0f;
        for (AdType type : {AdType::Interstitial, AdType::Rewarded})
            facade.provider->ready[type] = true;
    }
    ~AdLayerHub() override {
        world.reset();
        engine::Time::SetTimeScale(1.0f);
    }

    // One frame; an ad the facade showed is answered (shown in full) once a second of frames has passed.
    void Frame() {
        world->StepFrames(1, scenario_tests::kHubFrame);
        Answer(facade.provider->boolAnswer, _boolAge, [](std::function<void(bool)>& a) { a(true); });
        Answer(facade.provider->plainAnswer, _plainAge, [](std::function<void()>& a) { a(); });
    }
    template <typename Fn, typename Call>
    void Answer(Fn& pending, int& age, Call call) {
        if (!pending) {
            age = 0;
            return;
        }
        if (++age < 60)
            return;
        Fn answer = std::move(pending);
        pending = nullptr;
        age = 0;
        call(answer);
    }

    game_tests::FakeAdsFacade facade;

private:
    int _boolAge = 0;
    int _plainAge = 0;
};

// Ten minutes of game time: the AFK mode is kept on (refilled through rewarded ads whenever it ran out), so
// runs follow one another, the ad breaks come every cooldown, and a results screen that opens is closed with
// its X. At the end the game runs (time scale 1) and no ad panel or results screen is left open.
TEST_F(AdLayerHub, TenMinutesOfPlayWithAdsOnEndUnpausedWithNoPanelOpen) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Hub")) << Problems();
    Frame();
    auto* afk = world->FindObjectOfType<AFKManager>();
    auto* module = world->FindObjectOfType<AdModule>();
    ResultsPanel* results = scenario_tests::HubResultsScreen(*world);
    ASSERT_TRUE(afk && module && results);
    AdBreakPanel* breakPanel = module->_adBreakPanel.Get();
    NetworkWarningPanel* warning = module->_networkWarningPanel.Get();
    ASSERT_TRUE(breakPanel && warning);
    ASSERT_TRUE(scenario_tests::WalkPuppetIntoGentleStartZone(*world));

    int breaks = 0;
    int resultsScreens = 0;
    bool breakWasOn = false;
    int resultsFrames = 0;
    for (int frame = 0; engine::Time::Now() < 600.0f && frame < 60 * 1200; ++frame) {
        if (!afk->IsActive() && !afk->PayoutInProgress())
            afk->ToggleAfk();
        const bool breakOn = breakPanel->gameObject().activeSelf();
        breaks += breakOn && !breakWasOn;
        breakWasOn = breakOn;
        if (scenario_tests::ResultsShowing(*results)) {
            if (++resultsFrames == 60) {
                ++resultsScreens;
                results->_closeButton->onClick().Invoke();
            }
        } else {
            resultsFrames = 0;
        }
        Frame();
    }
    ASSERT_GE(engine::Time::Now(), 600.0f) << "the game clock stood still";
    // A break that began in the last seconds ends in its own time.
    for (int frame = 0; frame < 60 * 10 && breakPanel->gameObject().activeSelf(); ++frame)
        Frame();

    EXPECT_GE(breaks, 5) << "a break every 90 s of play";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(breakPanel->gameObject().activeSelf());
    EXPECT_FALSE(warning->gameObject().activeSelf());
    EXPECT_FALSE(scenario_tests::ResultsShowing(*results));
    EXPECT_GT(SaveManager::Instance()->PlayerData->Wallet(), 0) << "the AFK runs were paid";
    EXPECT_LE(resultsScreens, 3) << "runs are left to the AFK mode";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << Problems();
}

} // namespace
