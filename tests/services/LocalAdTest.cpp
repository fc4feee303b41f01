/*
 * Drives a house-ad window through its template, its countdown and its close button, then the
 * request layer that pauses and mutes the game around it. A test writes a JSON template, calls
 * LocalAd::Show, steps frames to run down the six-second countdown and reads the live window
 * through the static instance. The cycles tests put LocalAdCycles on top and compare the order of
 * its notices with the time scale and sound it saves and restores.
 */
#include "ServicesFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/ExternalLink.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Ads/LocalAd.h"
#include "services/Ads/Provider/LocalAdCycles.h"

#include <vector>

namespace {

using namespace Quorval::Master;
using Strings = std::vector<std::string>;

struct Entry {
    bool horizontal = true;
    bool vertical = true;
    std::string id;
};

// A house-ad template in the test's own asset root, with the given entries; entry i uses picture set i % 2.
class LocalAdTest : public services_tests::ServicesTest {
protected:
    LocalAdTest() {
        std::filesystem::create_directories(assets.path / "resources");
        for (const char* name : {"ball_roll_h", "ball_roll_v", "tower_stack_h", "tower_stack_v"}) {
            // copy_file throws when the target exists, so the asset root has to start without
            // these pictures.
            std::filesystem::copy_file(std::filesystem::path(TW_SOURCE_DIR) / "assets/resources/LocalAdPictures" /
                                           (std::string(name) + ".png"),
                                       assets.path / "resources" / (std::string(name) + ".png"));
        }
        engine::Screen::SetSize(540, 960);
        // Links are recorded and reported as launched. The lambda holds this, so the destructor
        // has to replace it.
        engine::ExternalLink::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // These settings are static and outlive the fixture; a leftover time scale or a self-closing
    // window would change later tests in the same process.
    ~LocalAdTest() override {
        LocalAd::SetClosesItself(false);
        engine::ExternalLink::SetLauncher({});
        engine::Time::SetTimeScale(1.0f);
        engine::AudioListener::SetVolume(1.0f);
        engine::AudioListener::SetPause(false);
    }

    // Joins the entries into the ads array of a fixed window layout. The component ids tie the
    // window to its parts: a click on the picture calls GoToUrl, one on the close button calls
    // Hide. Call it before Show, which returns false while there is no template. The entry id goes
    // into the JSON unescaped, so it must not hold a quote or a backslash.
    void WriteTemplate(const std::vector<Entry>& entries) {
        std::string list;
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string set = i % 2 == 0 ? "ball_roll" : "tower_stack";
            const Entry& e = entries[i];
            list += std::string(i ? "," : "") + "{\"horizontalSprite\": " +
                    (e.horizontal ? "\"resources/" + set + "_h.png\"" : "null") + ", \"verticalSprite\": " +
                    (e.vertical ? "\"resources/" + set + "_v.png\"" : "null") + ", \"applicationIdentifier\": \"" +
                    e.id + "\"}";
        }
        assets.Write("resources/LocalAd.json", R"({"root": {"name": "LocalAd", "transform": {"type": "RectTransform"},
          "components": [{"type": "Canvas"}, {"type": "LocalAd", "id": "window", "fields": {
            "aspectRatioFitter": "fitter", "closeAdButton": "close", "adImage": "picture", "timerText": "timer",
            "ads": [)" + list + R"(]}}],
          "children": [
            {"name": "Picture", "transform": {"type": "RectTransform"}, "components": [
              {"type": "Image", "id": "picture"}, {"type": "AspectRatioFitter", "id": "fitter"},
              {"type": "Button", "fields": {"_onClick": [{"target": "window", "method": "GoToUrl"}]}}]},
            {"name": "Timer", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "id": "timer"}]},
            {"name": "Close", "transform": {"type": "RectTransform"}, "components": [
              {"type": "Image"}, {"type": "Button", "id": "close",
                                  "fields": {"_onClick": [{"target": "window", "method": "Hide"}]}}]}]}})");
    }

    // Which picture set and orientation the window shows: "ball_roll_v" and the like.
    [[nodiscard]] std::string Shown() const {
        // Matches the picture by texture pointer and returns the sprite's name. Empty means no
        // window or no picture, a question mark a texture that belongs to no entry. Entries 0 and
        // 2 share a picture set and give the same name, so tell those apart with CurrentIndex.
        LocalAd* ad = LocalAd::Instance();
        if (!ad || !ad->adImage || !ad->adImage->texture())
            return "";
        for (const LocalAd::Ads& e : ad->ads) {
            if (e.verticalSprite.Get() == ad->adImage->texture().get())
                return e.verticalSprite->Name();
            if (e.horizontalSprite.Get() == ad->adImage->texture().get())
                return e.horizontalSprite->Name();
        }
        return "?";
    }
    // These readers use the instance unchecked, so a Show must have succeeded before; WindowUp
    // also copes with no instance.
    [[nodiscard]] static bool CloseShown() { return LocalAd::Instance()->closeAdButton->gameObject().activeSelf(); }
    [[nodiscard]] static bool TimerShown() { return LocalAd::Instance()->timerText->gameObject().activeSelf(); }
    [[nodiscard]] static std::string TimerLabel() { return LocalAd::Instance()->timerText->text(); }
    [[nodiscard]] static bool WindowUp() {
        return LocalAd::Instance() && LocalAd::Instance()->gameObject().activeSelf();
    }

    Strings opened;
};

// The turn moves on before a picture is chosen and wraps at the end, so two entries give 1, 0, 1.
// Hiding the window does not reset it.
TEST_F(LocalAdTest, EntriesComeInTurnStartingWithTheSecond) {
    WriteTemplate({{true, true, "com.a"}, {true, true, "com.b"}});
    Strings seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(LocalAd::Show());
        seen.push_back(Shown());
        LocalAd::Instance()->Hide();
    }
    EXPECT_EQ(seen, (Strings{"tower_stack_v", "ball_roll_v", "tower_stack_v"}));
}

TEST_F(LocalAdTest, ASingleEntryIsShownEveryTime) {
    WriteTemplate({{true, true, "com.a"}});
    ASSERT_TRUE(LocalAd::Show());
    EXPECT_EQ(Shown(), "ball_roll_v");
    LocalAd::Instance()->Hide();
    ASSERT_TRUE(LocalAd::Show());
    EXPECT_EQ(Shown(), "ball_roll_v");
}

TEST_F(LocalAdTest, TheScreenShapeAtTheFirstShowPicksThePictures) {
    struct Case {
        int width, height;
        const char* picture;
    };
    // The middle case is the boundary: a square screen counts as portrait. The fitter takes the
    // screen's own ratio, for example 540 / 960 = 0.5625.
    for (Case c : {Case{540, 960, "tower_stack_v"}, Case{800, 800, "tower_stack_v"}, Case{960, 540, "tower_stack_h"}}) {
        // A fresh World per case makes the next Show a first one, which is when the pictures are
        // picked; the asset root is set again to go with it.
        engine::World fresh;
        engine::AssetDatabase::Current().SetRoot(assets.path);
        WriteTemplate({{true, true, "com.a"}, {true, true, "com.b"}});
        engine::Screen::SetSize(c.width, c.height);
        ASSERT_TRUE(LocalAd::Show());
        EXPECT_EQ(Shown(), c.picture) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(LocalAd::Instance()->aspectRatioFitter->aspectRatio(),
                        static_cast<float>(c.width) / static_cast<float>(c.height));
    }
}

// On the portrait screen the search starts at entry 1, passes it for its missing vertical picture
// and entry 2 for its empty identifier, and stops at 3; the next show wraps to 0. CurrentIndex
// counts skipped entries too.
TEST_F(LocalAdTest, EntriesWithoutAPictureForTheScreenOrWithoutAnIdentifierAreSkipped) {
    WriteTemplate({{true, true, "com.a"}, {true, false, "com.b"}, {true, true, ""}, {true, true, "com.d"}});
    Strings seen;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(LocalAd::Show());
        seen.push_back(std::to_string(LocalAd::Instance()->CurrentIndex()));
        LocalAd::Instance()->Hide();
    }
    EXPECT_EQ(seen, (Strings{"3", "0"}));
}

TEST_F(LocalAdTest, WithNothingUsableOrNoTemplateNothingIsShown) {
    {
        engine::LogCapture capture;
        EXPECT_FALSE(LocalAd::Show()) << "no template";
        EXPECT_TRUE(capture.Contains("LocalAd"));
    }
    // Entry 0 lacks the vertical picture a portrait screen needs and entry 1 its identifier, so a
    // whole round finds nothing and Show fails with one warning.
    WriteTemplate({{true, false, "com.a"}, {true, true, ""}});
    engine::LogCapture capture;
    EXPECT_FALSE(LocalAd::Show());
    EXPECT_FALSE(WindowUp());
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "nothing to show"), 1);
}

TEST_F(LocalAdTest, TheCloseButtonWaitsSixSecondsOfRealTimeAlsoAtTimeScaleZero) {
    WriteTemplate({{true, true, "com.a"}});
    // Scaled time stands still from here, so the countdown can move only on unscaled frame time.
    engine::Time::SetTimeScale(0.0f);
    ASSERT_TRUE(LocalAd::Show());
    EXPECT_TRUE(TimerShown());
    EXPECT_FALSE(CloseShown());
    Frames(1);
    EXPECT_EQ(TimerLabel(), "5");
    Strings labels;
    // The first frame left 5.98 s. Half-second steps give 5.48, 4.98, 4.48 and so on to 0.98, and
    // the label drops the fraction.
    for (int i = 0; i < 10; ++i) {
        Frames(1, 0.5);
        labels.push_back(TimerShown() ? TimerLabel() : "-");
    }
    EXPECT_EQ(labels, (Strings{"5", "4", "4", "3", "3", "2", "2", "1", "1", "0"}));
    EXPECT_FALSE(CloseShown());
    Frames(1, 0.5);
    EXPECT_EQ(TimerLabel(), "0") << "0.48 s left";
    EXPECT_FALSE(CloseShown());
    // Takes the last 0.48 s below zero, which swaps the timer for the close button.
    Frames(1, 0.5);
    EXPECT_FALSE(TimerShown());
    EXPECT_TRUE(CloseShown());
}

TEST_F(LocalAdTest, AShowWhileUpMovesOnAndRestartsTheCountdown) {
    WriteTemplate({{true, true, "com.a"}, {true, true, "com.b"}});
    ASSERT_TRUE(LocalAd::Show());
    Frames(1, 6.5);
    ASSERT_TRUE(CloseShown());
    // Showing a window that is already up goes from entry 1 to entry 0, hides the close button
    // again and puts the timer back to 6 s.
    ASSERT_TRUE(LocalAd::Show());
    EXPECT_EQ(Shown(), "ball_roll_v");
    EXPECT_FALSE(CloseShown());
    EXPECT_FLOAT_EQ(LocalAd::Instance()->CloseTimer(), 6.0f);
}

TEST_F(LocalAdTest, TheStoreLinkOpensAndLeavesTheWindowAsItIs) {
    // The first show lands on entry 1, so its identifier goes into the link. The space, ampersand
    // and equals sign must be percent-encoded, or the text after the ampersand would read as
    // another query parameter.
    WriteTemplate({{true, true, "com.a"}, {true, true, "com.b ok&x=1"}});
    ASSERT_TRUE(LocalAd::Show());
    Frames(1, 2.0);
    LocalAd::Instance()->GoToUrl();
    EXPECT_EQ(opened, (Strings{"https://play.google.com/store/apps/details?id=com.b%20ok%26x%3D1"}));
    EXPECT_TRUE(WindowUp());
    EXPECT_FLOAT_EQ(LocalAd::Instance()->CloseTimer(), 4.0f);
}

class LocalAdCyclesTest : public LocalAdTest {
protected:
    LocalAdCyclesTest()
        : cycles({[this](AdType t, const std::string& p) { notices.push_back("started " + AdTypeName(t) + " " + p); },
                  [this](AdType t, const std::string& p) { notices.push_back("completed " + AdTypeName(t) + " " + p); },
                  [this](const std::string& p) { notices.push_back("local " + p); }}) {}

    // Passes the six seconds in one frame and presses the real button, so closing runs through the
    // template's Hide click.
    void CloseWindow() {
        Frames(1, 6.5);
        ASSERT_TRUE(CloseShown());
        LocalAd::Instance()->closeAdButton->Press();
    }

    // Declared before cycles, whose callbacks write to it, so it is constructed first and
    // destroyed last.
    Strings notices;
    LocalAdCycles cycles;
};

TEST_F(LocalAdCyclesTest, PausesAndMutesWhileUpAndRestoresWhatItFound) {
    WriteTemplate({{true, true, "com.a"}});
    // 0.5 and 0.7 differ from the usual 1, so restoring what was found can be told from resetting
    // to defaults.
    engine::Time::SetTimeScale(0.5f);
    engine::AudioListener::SetVolume(0.7f);
    cycles.Show([this] { notices.push_back("answer"); }, "AdBreakPanel");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_EQ(notices, (Strings{"started Interstitial local_ad"}));
    CloseWindow();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(notices, (Strings{"started Interstitial local_ad", "completed Interstitial local_ad",
                                "local AdBreakPanel", "answer"}));
    EXPECT_EQ(cycles.OpenCycles(), 0u);
}

TEST_F(LocalAdCyclesTest, ARequestWhileUpJoinsAndTheFirstFoundStateIsRestored) {
    WriteTemplate({{true, true, "com.a"}, {true, true, "com.b"}});
    engine::AudioListener::SetVolume(0.4f);
    cycles.Show([this] { notices.push_back("answer 1"); }, "first");
    // The second request opens its own cycle on the same window. One close then answers both in
    // the order they came, each with its full run of notices.
    cycles.Show([this] { notices.push_back("answer 2"); }, "second");
    EXPECT_EQ(cycles.OpenCycles(), 2u);
    notices.clear();
    CloseWindow();
    EXPECT_EQ(notices, (Strings{"completed Interstitial local_ad", "local first", "answer 1",
                                "completed Interstitial local_ad", "local second", "answer 2"}));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f) << "not the 0 the second request found";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
}

// No frame is stepped, so the notices and the answer all come from within Show, and time and sound
// are not left paused.
TEST_F(LocalAdCyclesTest, WithNothingToShowTheRequestIsAnsweredInsideTheCall) {
    WriteTemplate({{true, true, ""}});
    engine::LogCapture capture;
    cycles.Show([this] { notices.push_back("answer"); }, "afk_refill");
    EXPECT_EQ(notices, (Strings{"started Interstitial local_ad", "completed Interstitial local_ad", "local afk_refill",
                                "answer"}));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(LocalAdCyclesTest, AnAnswerThatShowsAgainStartsAFreshCycle) {
    WriteTemplate({{true, true, "com.a"}});
    // The first answer calls Show while the close is still being handled. The old state must be
    // restored before the new cycle saves it, or the time scale would end at 0.
    cycles.Show([this] { cycles.Show([this] { notices.push_back("second answer"); }, "again"); }, "first");
    CloseWindow();
    EXPECT_TRUE(WindowUp());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    CloseWindow();
    EXPECT_EQ(notices.back(), "second answer");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// A run nobody watches (headless) has no one to press close: the window closes itself when the button would
// appear, and the request it stood in for is answered, so the game does not stay paused.
TEST_F(LocalAdCyclesTest, UnwatchedTheWindowClosesItselfWhenItsCountdownEndsAndAnswers) {
    WriteTemplate({{true, true, "com.a"}});
    LocalAd::SetClosesItself(true);
    cycles.Show([this] { notices.push_back("answer"); }, "AdBreakPanel");
    // 5.5 s is short of the six; the later 0.6 s makes 6.1 and ends the countdown without a press.
    Frames(1, 5.5);
    EXPECT_TRUE(WindowUp());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(notices.back(), "started Interstitial local_ad");
    Frames(1, 0.6);
    EXPECT_FALSE(WindowUp());
    EXPECT_EQ(notices, (Strings{"started Interstitial local_ad", "completed Interstitial local_ad",
                                "local AdBreakPanel", "answer"}));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST(ShippedLocalAd, TheGamesTemplateShowsAPictureAndClosesThroughItsButton) {
    engine::World world;
    world.UseSteppedClock();
    engine::AssetDatabase::Current().SetRoot(std::filesystem::path(TW_SOURCE_DIR) / "assets");
    RegisterServicesTypes();
    engine::Screen::SetSize(540, 960);
    engine::LogCapture capture;
    int hides = 0;
    // OnHide is static and the handler refers to a local, so it is removed at the end of the test.
    const auto id = LocalAd::OnHide.Add([&hides] { ++hides; });
    ASSERT_TRUE(LocalAd::Show());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    LocalAd* ad = LocalAd::Instance();
    ASSERT_TRUE(ad->adImage && ad->adImage->texture());
    world.StepFrames(7, 1.0);
    ad->closeAdButton->Press();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(ad->gameObject().activeSelf());
    LocalAd::OnHide.Remove(id);
}

} // namespace
