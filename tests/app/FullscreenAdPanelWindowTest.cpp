// The full-screen ad panel in a real window: it covers the drawn game, its countdown and close button are on
// screen, the input script's UI click closes it once the countdown ran out, and the SDK then resumes the game.
#include "AdPanelFixture.h"
#include "tests/common/GlWindowFixture.h"
#include "tests/sdk/AdSdkFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Component.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using sdk::ads::AdFormat;
using window_test::Framebuffer;
using Entries = std::vector<std::string>;

// The desktop game's mouse look: any press locks the cursor to the window.
struct MouseLook final : engine::Component {
    // This runs for every press, including the scripted click on the close button, so the test can
    // see whether the panel keeps the cursor free despite the lock requested here.
    void Update() override {
        if (engine::Input::GetMouseButtonDown(0))
            engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    }
};

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Two kinds of time run side by side: Step advances the SDK's manual clock, and Frames pumps the
// presenter and runs window frames. A test must drive both, since an ad is handed over on the
// SDK's side but its panel is built and drawn on the frame side.
class FullscreenAdWindowTest : public window_test::GlWindowFixture {
protected:
    FullscreenAdWindowTest() : GlWindowFixture(kWidth, kHeight) {}

    void SetUpWorld() override {
        input = &world->AddSystem<engine::InputSystem>();
        // The UI is laid out at the framebuffer's size, so the pixel positions sampled below match
        // UI positions one to one.
        engine::UISystem::Of(*world).SetScreenSize({kWidth, kHeight});
        // The game below: one red full-screen image and the scene's event system.
        engine::GameObject* hud = engine::GameObject::CreateWith<engine::RectTransform>("Hud");
        hud->AddComponent<engine::Canvas>();
        (void)engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* game = engine::GameObject::CreateWith<engine::RectTransform>("Game");
        auto& rect = static_cast<engine::RectTransform&>(game->transform());
        rect.SetParent(&hud->transform(), false);
        // Anchors at the parent's opposite corners with no size delta stretch the image over the
        // whole canvas, so red is expected wherever no ad covers it.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        game->AddComponent<engine::Image>()->SetColor({0.9f, 0.1f, 0.1f, 1});
        game->AddComponent<MouseLook>();

        sdk = std::make_unique<sdk::ads::AdSdk>(exact_ad_sdk::Config(5000), clock);
        // The listeners and the presenter are attached before InitializeSdk, so the log covers the
        // SDK's whole run. Pause, reward, resume and hidden share one log, which makes their
        // relative order testable.
        sdk->SetApplicationPauseListener(std::make_shared<sdk_test::PauseRecorder>(log));
        sdk->Callbacks().Rewarded.OnAdReceivedReward.Subscribe(
            [this](const std::string&, const sdk::ads::Reward&, const sdk::ads::AdInfo&) { log.Add("reward"); });
        sdk->Callbacks().Rewarded.OnAdHidden.Subscribe(
            [this](const std::string&, const sdk::ads::AdInfo&) { log.Add("hidden"); });
        sdk->SetFullscreenAdPresenter(presenter);
        sdk->SetSdkKey("test-key");
        sdk->InitializeSdk();
        ASSERT_TRUE(exact_ad_sdk::Advance(*clock, *sdk, 100));
    }
    // The window fixture goes down while the SDK still exists. The SDK is then destroyed before
    // the log, which its subscribed callbacks write to through `this`.
    void TearDown() override {
        GlWindowFixture::TearDown();
        sdk.reset();
    }

    // Frames as the app's loop runs them: ads handed over are built, then the window's frame.
    void Frames(int count) {
        // Pumping comes first, so a panel built from a waiting ad is already part of the frame
        // that follows.
        for (int i = 0; i < count; ++i) {
            (void)presenter->windowed.Pump();
            StepFrames(1);
        }
    }
    // A failed ASSERT leaves only this helper; the calling test records the failure and runs on.
    void Step(std::int64_t ms) { ASSERT_TRUE(exact_ad_sdk::Advance(*clock, *sdk, ms)); }

    // The input script's click on a UI path: pressed on the next frame, released (clicked) on the one after.
    void ScriptClick(const std::string& path) {
        // The path is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
        std::optional<engine::InputScript> script =
            engine::InputScript::Parse(R"({"events": [{"frame": 1, "click": ")" + path + R"("}]})", "click");
        ASSERT_TRUE(script.has_value());
        input->PlayScript(std::move(*script));
        Frames(2);
    }

    [[nodiscard]] Framebuffer Drawn() {
        Framebuffer frame;
        EXPECT_TRUE(ReadFramebuffer(frame));
        return frame;
    }
    // The game's colour of 0.9, 0.1, 0.1 is about 230, 26, 26 in bytes, well within these limits.
    [[nodiscard]] static bool IsRed(Framebuffer::Pixel p) { return p.r > 180 && p.g < 60 && p.b < 60; }
    // The test of r keeps a pixel with negative channels from passing as dark merely because its
    // sum is low.
    [[nodiscard]] static bool IsBackdrop(Framebuffer::Pixel p) { return p.r >= 0 && p.Sum() < 60; }
    // Counts the bright pixels of a rectangle whose x1 and y1 are exclusive. A sum above 540 means
    // an average above 180 per channel.
    [[nodiscard]] static int BrightIn(const Framebuffer& frame, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += frame.At(x, y).Sum() > 540 ? 1 : 0;
        return n;
    }
    // Inside the close button (top-right, 120 x 48, 16 px from the edges), clear of its label.
    [[nodiscard]] static Framebuffer::Pixel CloseFace(const Framebuffer& frame) {
        // Rows count from the bottom. The button spans x 504 to 624 and y 416 to 464, so (508,
        // 460) lies 4 px inside its top-left corner.
        return frame.At(kWidth - 132, kHeight - 20);
    }
    [[nodiscard]] static int CountdownGlyphs(const Framebuffer& frame) {
        return BrightIn(frame, kWidth / 2 - 120, kHeight / 2 - 60, kWidth / 2 + 120, kHeight / 2 + 60);
    }

    std::shared_ptr<sdk::ManualSdkClock> clock = std::make_shared<sdk::ManualSdkClock>();
    sdk_test::CallbackLog log;
    std::shared_ptr<ad_panel_test::ThreadNotingPresenter> presenter =
        std::make_shared<ad_panel_test::ThreadNotingPresenter>();
    std::unique_ptr<sdk::ads::AdSdk> sdk;
};

TEST_F(FullscreenAdWindowTest, ShownAdCoversTheGameCountsDownAndClosesByTheUiOnceItRanOut) {
    Frames(1);
    const Framebuffer before = Drawn();
    ASSERT_TRUE(IsRed(before.At(20, 20))) << "the game is drawn before the ad";

    // Locking first gives the later check for a free cursor something to prove: the panel must
    // have released this lock.
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked); // the player was looking around
    ASSERT_TRUE(ad_panel_test::ShowAd(*clock, *sdk, AdFormat::Rewarded));
    EXPECT_EQ(presenter->ShowThread(), sdk->CallbackThreadId());
    EXPECT_EQ(log.Entries(), Entries{"pause"});
    EXPECT_EQ(presenter->windowed.Panel(), nullptr) << "built only when the main loop pumps the hand-off";
    Frames(10); // past the close button's disabled tint fade
    const app::FullscreenAdPanel* panel = presenter->windowed.Panel();
    ASSERT_NE(panel, nullptr);

    // Both bottom corners, the top-left corner and a point near the bottom centre are sampled. The
    // top-right corner is left out because the close button lies there.
    const Framebuffer counting = Drawn();
    for (auto [x, y] : {std::pair{20, 20}, {kWidth - 20, 20}, {20, kHeight - 20}, {kWidth / 2, 40}})
        EXPECT_TRUE(IsBackdrop(counting.At(x, y))) << "the ad covers the game at " << x << ", " << y;
    EXPECT_EQ(ad_panel_test::LabelText(panel, "Panel/Countdown"), "2");
    EXPECT_GT(CountdownGlyphs(counting), 50) << "the seconds are drawn";
    EXPECT_GT(BrightIn(counting, kWidth / 2 - 150, kHeight - 128, kWidth / 2 + 150, kHeight - 72), 50)
        << "the title is drawn";
    // The bounds sit between the backdrop, below 60, and the working button, above 600, so neither
    // a missing nor an enabled button passes.
    const int inactiveFace = CloseFace(counting).Sum();
    EXPECT_GT(inactiveFace, 150) << "the close button is on screen";
    EXPECT_LT(inactiveFace, 450) << "and dimmed while it does not work";

    Step(1000);
    Frames(1);
    EXPECT_EQ(ad_panel_test::LabelText(panel, "Panel/Countdown"), "1");
    // This click comes 1000 ms into a 2000 ms countdown. Its press also reaches MouseLook, which
    // asks for the cursor lock checked below.
    ScriptClick(ad_panel_test::kClosePath);
    Step(0);
    EXPECT_EQ(log.Entries(), Entries{"pause"}) << "the close button does nothing before the countdown ran out";
    ASSERT_EQ(presenter->windowed.Panel(), panel);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None)
        << "the cursor stays free for the close button, also through the game's lock on a press";

    // The second 1000 ms uses up the countdown. The ten frames let the button's tint fade to its
    // enabled colour before the picture is read.
    Step(1000);
    Frames(10);
    const Framebuffer ranOut = Drawn();
    EXPECT_EQ(ad_panel_test::LabelText(panel, "Panel/Countdown"), "");
    EXPECT_EQ(CountdownGlyphs(ranOut), 0);
    EXPECT_GT(CloseFace(ranOut).Sum(), 600) << "the close button lights up once it works";
    EXPECT_TRUE(IsBackdrop(ranOut.At(20, 20)));

    ScriptClick(ad_panel_test::kClosePath);
    // No time passes, but the SDK gets its turn to handle the close and deliver the callbacks.
    Step(0);
    EXPECT_EQ(log.Entries(), (Entries{"pause", "reward", "resume", "hidden"}));
    EXPECT_EQ(log.Threads().back(), sdk->CallbackThreadId());
    EXPECT_EQ(presenter->windowed.Panel(), nullptr);
    // The panel is already gone, but the framebuffer holds the old picture until another frame is
    // drawn.
    Frames(1);
    EXPECT_TRUE(IsRed(Drawn().At(20, 20))) << "the game shows again";
}

} // namespace
