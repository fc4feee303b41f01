// Every control of the hub's screens lies inside the window, at a phone's shape, a taller phone's and a
// landscape desktop window's: the results screen once a run is over, and what shows over the first view;
// and the wallet is not drawn under the tutorial's task panel.
#include "HubFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Text.h"
#include "game/GameFlow/GameFlowManager.h"
#include "game/Save/SaveManager.h"
#include "game/UI/Hud/UIManager.h"
#include "game/UI/ResultsPanel.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {1280, 720}, {720, 1280}};

class HubScreensFit : public scenario_tests::HubFixture {
protected:
    void Load() { ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems(); }
    void UseShape(Shape shape) {
        UISystem::Of(*world).SetScreenSize({static_cast<float>(shape.width), static_cast<float>(shape.height)});
        world->StepFrames(2, 1.0 / 60.0);
    }
    // Names of the shown graphics under `root` that reach outside the screen (a pixel of rounding allowed).
    [[nodiscard]] static std::string Outside(const GameObject& root, Shape shape) {
        std::string out;
        for (const Graphic* g : root.GetComponentsInChildren<Graphic>()) {
            if (!g->isActiveAndEnabled() || g->color().a <= 0.0f)
                continue;
            const auto corners = static_cast<const RectTransform&>(g->transform()).GetWorldCorners();
            const bool inside = corners[0].x >= -1.0f && corners[0].y >= -1.0f &&
                                corners[2].x <= shape.width + 1.0f && corners[2].y <= shape.height + 1.0f;
            if (!inside)
                out += "  " + g->gameObject().Name() + " (" + std::to_string(corners[0].x) + ", " +
                       std::to_string(corners[0].y) + ") .. (" + std::to_string(corners[2].x) + ", " +
                       std::to_string(corners[2].y) + ")\n";
        }
        return out;
    }
};

TEST_F(HubScreensFit, TheResultsScreensControlsLieInsideTheWindowAtEveryShape) {
    Load();
    world->StepFrames(2, 1.0 / 60.0);
    Tumblewick::ResultsPanel* panel = world->FindObjectOfType<Tumblewick::GameFlowManager>()->_resultsPanel.Get();
    ASSERT_NE(panel, nullptr);
    panel->Show(1234, [](int32_t) {});
    for (Shape shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        UseShape(shape);
        ASSERT_TRUE(panel->_root->activeInHierarchy());
        EXPECT_EQ(Outside(*panel->_root, shape), "");
        EXPECT_GE(panel->_root->GetComponentsInChildren<Graphic>().size(), 10u) << "the screen's controls were found";
    }
}

TEST_F(HubScreensFit, WhatShowsOverTheFirstViewLiesInsideTheWindowAtEveryShape) {
    Load();
    for (Shape shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        UseShape(shape);
        for (const Canvas* canvas : world->FindObjectsOfType<Canvas>())
            if (canvas->isRootCanvas() && canvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay) {
                EXPECT_EQ(Outside(canvas->gameObject(), shape), "") << canvas->Name();
            }
    }
}

// A fresh save shows the tutorial's task panel at the top while the player saves up, so the wallet must stay
// readable beside it, however many digits it has.
TEST_F(HubScreensFit, TheWalletIsNotDrawnUnderTheTutorialsTaskPanelAtAnyShape) {
    Load();
    world->StepFrames(2, 1.0 / 60.0);
    Tumblewick::SaveManager::Instance()->PlayerData->SetWallet(2147483647);
    Text* money = Tumblewick::UIManager::Instance()->_moneyText.Get();
    ASSERT_NE(money, nullptr);
    ASSERT_EQ(money->text(), "$ 2147483647");
    GameObject* tasks = world->Find("TaskList");
    ASSERT_NE(tasks, nullptr);
    for (Shape shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        UseShape(shape);
        ASSERT_TRUE(tasks->activeInHierarchy()) << "the task panel shows on a fresh save";
        const auto& moneyRect = static_cast<const RectTransform&>(money->transform());
        const std::array<Vector3, 4> m = moneyRect.GetWorldCorners();
        const std::array<Vector3, 4> t = static_cast<const RectTransform&>(tasks->transform()).GetWorldCorners();
        // The label is left-aligned: its digits reach as far as its text is wide, in window pixels.
        const float pixelsPerUnit = (m[2].x - m[0].x) / moneyRect.rect().width;
        const float textRight = m[0].x + money->TextWidth() * pixelsPerUnit;
        const bool apartAcross = textRight <= t[0].x || t[2].x <= m[0].x;
        const bool apartUpDown = m[2].y <= t[0].y || t[2].y <= m[0].y;
        EXPECT_TRUE(apartAcross || apartUpDown)
            << "wallet text (" << m[0].x << ", " << m[0].y << ") .. (" << textRight << ", " << m[2].y
            << "), task panel (" << t[0].x << ", " << t[0].y << ") .. (" << t[2].x << ", " << t[2].y << ")";
    }
}

} // namespace
