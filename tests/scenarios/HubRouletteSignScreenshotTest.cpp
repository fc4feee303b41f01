// The roulette stand's sign drawn by the GL renderer: the spin price of the ragdoll in use and its owned
// materials stand on the sign in the labels' colours, and a new price is drawn once the ragdoll changes.
#include "tests/common/GlWindowFixture.h"
#include "tests/scenarios/LabelFont.h"
#include "tests/scenarios/ScratchSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/Input/MoveLookController.h"
#include "game/Save/SaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace engine;
using window_test::Framebuffer;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// The columns of a box of screen pixels holding pixels of the colour: how wide the drawn text is (0: none).
struct Ink {
    int pixels = 0;
    int x0 = 0, x1 = -1;
    [[nodiscard]] int Width() const { return x1 - x0 + 1; }
};
Ink InkOf(const Framebuffer& f, Color colour, int x0, int x1, int y0, int y1) {
    const int r = static_cast<int>(std::lround(colour.r * 255)), g = static_cast<int>(std::lround(colour.g * 255)),
              b = static_cast<int>(std::lround(colour.b * 255));
    Ink ink{0, x1 + 1, x0 - 1};
    for (int y = std::max(0, y0); y <= std::min(f.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(f.width - 1, x1); ++x) {
            const Framebuffer::Pixel p = f.At(x, y);
            if (std::max({std::abs(p.r - r), std::abs(p.g - g), std::abs(p.b - b)}) > 24)
                continue;
            ++ink.pixels;
            ink.x0 = std::min(ink.x0, x);
            ink.x1 = std::max(ink.x1, x);
        }
    return ink.pixels ? ink : Ink{};
}

class HubRouletteSignScreenshot : public window_test::GlWindowFixture {
protected:
    HubRouletteSignScreenshot() : GlWindowFixture(kWidth, kHeight) {}

    void SetUpWorld() override {
        scenario_tests::UseShippedAssets();
        scenario_tests::UseLabelFont();
        (void)UISystem::Of(*world);
        ASSERT_TRUE(SceneManager::LoadScene("Hub"));
        if (GameObject* controls = world->Find("HudControls"))
            controls->SetActive(false);
        // A fixed view of the sign from the plaza, in front of the stand, instead of the follow camera's.
        for (auto* driver : world->FindObjectsOfType<Tumblewick::MoveLookController>())
            driver->SetEnabled(false);
        stand = world->Find("Stand_Roulette");
        ASSERT_NE(stand, nullptr);
        const Vector3 sign = stand->transform().Find("Sign")->position();
        Transform& eye = Camera::main()->transform();
        eye.SetPosition(sign + stand->transform().forward() * 6.0f);
        eye.LookAt(sign);
    }

    [[nodiscard]] const TextLabel& Label(const std::string& name) const {
        return *stand->transform().Find(name)->gameObject().GetComponent<TextLabel>();
    }
    // The label's ink in a band around where it stands on screen.
    [[nodiscard]] Ink Drawn(const Framebuffer& shot, const std::string& name) const {
        const TextLabel& label = Label(name);
        const Vector3 at = Camera::main()->WorldToScreenPoint(label.transform().position());
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        return InkOf(shot, label.color(), x - kWidth / 2, x + kWidth / 2, y - 12, y + 12);
    }

    LogCapture log;
    scenario_tests::ScratchSave save; // before the fixture's world, gone after it
    GameObject* stand = nullptr;
};

TEST_F(HubRouletteSignScreenshot, TheSignShowsTheSpinPriceOfTheRagdollInUseAndItsOwnedMaterials) {
    StepFrames(3);
    Framebuffer first;
    ASSERT_TRUE(Screenshot("tumblewick-roulette-sign.png", first));
    ASSERT_EQ(first.width, kWidth);
    ASSERT_EQ(Label("Price").text(), "$ 300");
    const Ink price = Drawn(first, "Price");
    EXPECT_GT(price.pixels, 25) << "the price is not drawn on the sign";
    EXPECT_GT(Drawn(first, "Owned").pixels, 10) << "the owned count is not drawn on the sign";
    EXPECT_GT(Drawn(first, "Title").pixels, 40) << "the title is not drawn on the sign";

    Tumblewick::SaveManager::Instance()->PlayerData->SetCurrentRagdollIndex(3);
    StepFrames(2);
    Framebuffer later;
    ASSERT_TRUE(Screenshot("tumblewick-roulette-sign-later.png", later));
    ASSERT_EQ(Label("Price").text(), "$ 1 600");
    const Ink longer = Drawn(later, "Price");
    EXPECT_GT(longer.Width(), price.Width() + 8) << "the longer price is not what is drawn";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
