/*
 * Checks the platform settings a game reads and writes: version text, frame rate, screen sleep and
 * size, and the vibration bridge. These are global, so a test that changes one must put back a
 * usable value before it ends, or later tests in the same process start from the wrong state.
 * Refused values are detected through captured warnings as well as through the value that remains.
 */
#include "engine/platform/Application.h"
#include "engine/platform/DesktopVibrationBridge.h"
#include "engine/platform/RecordingVibrationBridge.h"
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using engine::Application;
using engine::LogCapture;
using engine::Screen;

TEST(Application, VersionIsTheBuildsFourNumericParts) {
    EXPECT_EQ(Application::Version(), TW_EXPECTED_VERSION);
    int parts = 0;
    for (std::string_view rest = Application::Version(); !rest.empty(); ++parts) {
        size_t dot = rest.find('.');
        std::string_view part = rest.substr(0, dot);
        EXPECT_TRUE(!part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos)
            << Application::Version();
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    EXPECT_EQ(parts, 4) << Application::Version();
}

TEST(Application, FrameRateAndScreenSettingsKeepWhatIsSetAndRefuseNonsense) {
    EXPECT_EQ(Application::TargetFrameRate(), Application::kPlatformDefault);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    Application::SetTargetFrameRate(Application::kPlatformDefault);

    EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSetting);
    LogCapture capture;
    for (int value : {300, Screen::kNeverSleep, -7, 0}) // -7 is refused and leaves kNeverSleep
        Screen::SetSleepTimeout(value);
    EXPECT_EQ(Screen::SleepTimeout(), 0);
    Screen::SetSleepTimeout(Screen::kSystemSetting);

    Screen::SetSize(1280, 720);
    // One bad dimension refuses the whole call, so the height is kept along with the width.
    Screen::SetSize(0, 720);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    // One warning comes from the sleep timeout of -7 and one from the zero width; the accepted
    // values must add none.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
    Screen::SetSize(1080, 1920);
}

TEST(VibrationBridge, DesktopReportsUnavailableSoCallersFallBackAndFakeRecords) {
    engine::IVibrationBridge& desktop = engine::VibrationBridge();
    EXPECT_FALSE(desktop.IsAvailable());
    EXPECT_FALSE(desktop.ApiLevel());
    EXPECT_FALSE(desktop.VibratePredefined(engine::VibrationEffect::Tick));
    EXPECT_FALSE(desktop.VibrateOneShot(1, 255));
    EXPECT_FALSE(desktop.Vibrate(10));

    engine::RecordingVibrationBridge fake;
    // The bridge is installed by pointer, so the fake has to outlive its time as the current
    // bridge.
    engine::SetVibrationBridge(&fake);
    using Call = engine::RecordingVibrationBridge::Call;
    using Kind = engine::RecordingVibrationBridge::Kind;
    EXPECT_TRUE(engine::VibrationBridge().VibrateOneShot(1, 255));
    fake.failRequests = true;
    EXPECT_FALSE(engine::VibrationBridge().Vibrate(10));
    engine::VibrationBridge().DefaultVibration();
    fake.available = false;
    EXPECT_FALSE(engine::VibrationBridge().ApiLevel());
    // The failed Vibrate(10) leaves no record, while DefaultVibration is recorded even with
    // failRequests still set.
    EXPECT_EQ(fake.calls, (std::vector<Call>{{Kind::OneShot, 1, 255}, {Kind::Default}}));
    // Null brings the desktop bridge back, and must be set before the fake goes out of scope.
    engine::SetVibrationBridge(nullptr);
    EXPECT_FALSE(engine::VibrationBridge().IsAvailable());
}

} // namespace
