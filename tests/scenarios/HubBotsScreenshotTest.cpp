// The hub drawn in a real window with bots out: their nickname labels over them and the leaderboard with its
// ten rival rows and the player's lifetime total, checked where each label lands on screen.
#include "tests/common/GlWindowFixture.h"
#include "tests/scenarios/LabelFont.h"
#include "tests/scenarios/ScratchSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/Bots/BotManager.h"
#include "game/Bots/BotNameBillboard.h"
#include "game/Bots/LeaderBoard/FakeLeaderBoard.h"
#include "game/Save/SaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

namespace {

using namespace engine;
using window_test::Framebuffer;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// Pixels of white text (labels are drawn pure white; nothing else in the hub comes that close) in a box of
// screen pixels.
int WhitePixels(const Framebuffer& f, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Framebuffer::Pixel p = f.At(x, y);
            n += std::min({p.r, p.g, p.b}) > 225 ? 1 : 0;
        }
    return n;
}

class HubBotsScreenshot : public window_test::GlWindowFixture {
protected:
    HubBotsScreenshot() : GlWindowFixture(kWidth, kHeight) {}

    void SetUpWorld() override {
        Random::InitState(26);
        scenario_tests::UseShippedAssets();
        scenario_tests::UseLabelFont();
        (void)UISystem::Of(*world);
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << log.Entries().size();
        // The HUD's controls would cover the lower labels; they have their own screenshot test.
        if (GameObject* controls = world->Find("HudControls"))
            controls->SetActive(false);
    }

    [[nodiscard]] Vector3 OnScreen(const Transform& t) const { return Camera::main()->WorldToScreenPoint(t.position()); }
    [[nodiscard]] static bool Inside(Vector3 p) { return p.z > 0 && p.x > 20 && p.x < kWidth - 20 && p.y > 20 && p.y < kHeight - 20; }

    LogCapture log;
    scenario_tests::ScratchSave save; // before the fixture's world, gone after it
};

TEST_F(HubBotsScreenshot, NicknamesFloatOverWalkingBotsAndTheBoardShowsTenRivalsAndThePlayersTotal) {
    auto* manager = world->FindObjectOfType<Tumblewick::BotManager>();
    ASSERT_NE(manager, nullptr);
    StepFrames(1);
    Tumblewick::SaveManager::Instance()->PlayerData->SetTotalMoney(1234567);

    // Walk until a bot whose label is in view stands clear of the board.
    auto labelsInView = [&] {
        std::vector<const Tumblewick::BotNameBillboard*> out;
        for (const Ref<GameObject>& bot : manager->Active())
            if (const auto* label = bot ? bot->GetComponentInChildren<Tumblewick::BotNameBillboard>() : nullptr)
                if (Inside(OnScreen(label->transform())) && OnScreen(label->transform()).z < 25.0f)
                    out.push_back(label);
        return out;
    };
    for (int frame = 0; frame < 60 * 40 && labelsInView().empty(); ++frame)
        StepFrames(1);
    StepFrames(15); // a turn of the labels towards the camera
    const std::vector<const Tumblewick::BotNameBillboard*> labels = labelsInView();
    ASSERT_FALSE(labels.empty()) << "no bot walked into view";

    Framebuffer shot;
    ASSERT_TRUE(Screenshot("tumblewick-hub-bots.png", shot));
    ASSERT_EQ(shot.width, kWidth);

    for (const Tumblewick::BotNameBillboard* label : labels) {
        const std::string& name = label->_label->text();
        EXPECT_FALSE(name.empty());
        const Vector3 at = OnScreen(label->transform());
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        EXPECT_GT(WhitePixels(shot, x - 60, x + 60, y - 12, y + 12), 15) << name << " is not drawn over its bot";
    }

    // The board: its total in money style, and ten rows, each with its rank, a rival's name and score drawn.
    const auto* board = world->FindObjectOfType<Tumblewick::FakeLeaderBoard>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->_rows.size(), 10u);
    EXPECT_EQ(board->_playerTotalMoneyText->text(), "$1 234 567");
    const std::regex money("\\$[1-9][0-9]{0,2}( [0-9]{3})*");
    for (size_t i = 0; i < board->_rows.size(); ++i) {
        const Tumblewick::LeaderBoardRow* row = board->_rows[i].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->_rank->text(), "#" + std::to_string(i + 1));
        EXPECT_TRUE(std::regex_match(row->_score->text(), money)) << row->_score->text();
        const Vector3 name = OnScreen(row->_name->transform());
        const Vector3 score = OnScreen(row->_score->transform());
        ASSERT_TRUE(Inside(name) && Inside(score)) << "row " << i + 1 << " is out of view";
        const int yName = static_cast<int>(name.y), yScore = static_cast<int>(score.y);
        EXPECT_GT(WhitePixels(shot, static_cast<int>(name.x), static_cast<int>(name.x) + 60, yName - 5, yName + 5), 6)
            << "row " << i + 1 << ": the name " << row->_name->text() << " is not drawn";
        EXPECT_GT(WhitePixels(shot, static_cast<int>(score.x) - 60, static_cast<int>(score.x), yScore - 5, yScore + 5), 6)
            << "row " << i + 1 << ": the score " << row->_score->text() << " is not drawn";
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
