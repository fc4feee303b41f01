/*
 * Checks four HUD widgets by putting them in a live world, changing the saved data or a rect's
 * size, and reading back the label texts, colours, cell sizes and active flags. The fixtures
 * create the objects and fill in their references between BeginBatch and EndBatch, so the widgets
 * are fully wired by the time the batch ends. After that the tests rarely touch a widget directly:
 * they change the player data, the material store or a rect and expect the widget to follow by
 * itself. Several tests also disable the widget and check that a later change no longer reaches
 * it.
 */
#include "GameFixture.h"
#include "UiBuilders.h"

#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Input/MultiEventButton.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/UI/Hud/MaterialMarketView.h"
#include "game/UI/Hud/ResponsiveGrid.h"
#include "game/UI/Hud/TryBonusProgressUI.h"
#include "game/UI/Hud/UIManager.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tumblewick;
using game_tests::MakeButton;
using game_tests::MakeLabel;
using game_tests::MakeRect;

class HudRootTest : public game_tests::SavedGameTest {
protected:
    // Called by each test rather than from a constructor, so a test can change the save first and
    // see what the HUD reads when it starts. With withButtons false the two switch-panel buttons
    // stay unset, which the missing-reference test needs.
    void Build(bool withButtons) {
        world->BeginBatch();
        engine::RectTransform& hud = MakeRect("HUD", nullptr);
        money = MakeLabel("Money", &hud);
        ragdollPanel = &MakeRect("RagdollPanel", &hud).gameObject();
        materialPanel = &MakeRect("MaterialPanel", &hud).gameObject();
        ragdollPanel->SetActive(false);
        materialPanel->SetActive(false);
        root = hud.gameObject().AddComponent<UIManager>();
        root->_moneyText = money;
        root->_ragdollSwitchPanel = ragdollPanel;
        root->_materialSwitchPanel = materialPanel;
        if (withButtons) {
            ragdollButton = MakeButton("RagdollButton", &hud);
            materialButton = MakeButton("MaterialButton", &hud);
            root->_ragdollSwitchPanelButton = ragdollButton;
            root->_materialSwitchPanelButton = materialButton;
        }
        world->EndBatch();
    }

    // Already capturing when a test calls Build, so errors logged while the HUD starts up are
    // counted too.
    engine::LogCapture log;
    UIManager* root = nullptr;
    engine::Text* money = nullptr;
    engine::GameObject* ragdollPanel = nullptr;
    engine::GameObject* materialPanel = nullptr;
    engine::Button* ragdollButton = nullptr;
    engine::Button* materialButton = nullptr;
};

TEST_F(HudRootTest, TheMoneyLabelShowsTheWalletInPlainDigitsAndFollowsIt) {
    // Set before Build, so the first expectation covers the initial read of the wallet and the
    // second one the reaction to a change.
    save->PlayerData->SetWallet(12500);
    Build(true);
    EXPECT_EQ(money->text(), "$ 12500");
    save->PlayerData->SetWallet(490);
    EXPECT_EQ(money->text(), "$ 490");
    root->gameObject().SetActive(false);
    save->PlayerData->SetWallet(7);
    EXPECT_EQ(money->text(), "$ 490"); // not listening while disabled
    // The lowest 32-bit value has no positive counterpart in 32 bits, so this checks that the
    // digits survive. The sign comes after the dollar sign and the space, and the digits are not
    // grouped.
    EXPECT_EQ(UIManager::FormatMoney(-2147483648LL), "$ -2147483648");
}

TEST_F(HudRootTest, ThePanelButtonsOpenTheirPanels) {
    Build(true);
    ragdollButton->Press();
    EXPECT_TRUE(ragdollPanel->activeSelf());
    EXPECT_FALSE(materialPanel->activeSelf());
    materialButton->Press();
    EXPECT_TRUE(materialPanel->activeSelf());
}

TEST_F(HudRootTest, MissingRequiredReferencesAreErrorsNamingTheHudAndTheField) {
    Build(false);
    // Build(false) leaves the button out, while _ragdollManager and _respawnButton are left unset
    // by Build in either mode. A count of 1 means that each of these fields is reported once, not
    // again on later steps.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'HUD': _ragdollSwitchPanelButton is not set"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'HUD': _ragdollManager is not set"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'HUD': _respawnButton is not set"), 1);
    // The missing references do not stop the rest of the HUD: the money label is still filled from
    // the new save's empty wallet.
    EXPECT_EQ(money->text(), "$ 0");
}

class TryBonusTest : public game_tests::SavedGameTest {
protected:
    // Wires the whole widget here, since these tests need no save data set beforehand. The info
    // panel starts hidden, so the first OnButtonDown makes a visible difference.
    TryBonusTest() {
        world->BeginBatch();
        engine::RectTransform& rt = MakeRect("TryBonus", nullptr);
        fill = MakeRect("Fill", &rt).gameObject().AddComponent<engine::Image>();
        label = MakeLabel("Label", &rt);
        gold = MakeLabel("Gold", &rt);
        diamond = MakeLabel("Diamond", &rt);
        voidText = MakeLabel("Void", &rt);
        info = &MakeRect("Info", &rt).gameObject();
        info->SetActive(false);
        button = MakeRect("Button", &rt).gameObject().AddComponent<MultiEventButton>();
        widget = rt.gameObject().AddComponent<TryBonusProgressUI>();
        widget->_fill = fill;
        widget->_label = label;
        widget->_goldText = gold;
        widget->_diamondText = diamond;
        widget->_voidText = voidText;
        widget->_infoPanel = info;
        widget->_button = button;
        world->EndBatch();
    }

    TryBonusProgressUI* widget = nullptr;
    engine::Image* fill = nullptr;
    engine::Text *label = nullptr, *gold = nullptr, *diamond = nullptr, *voidText = nullptr;
    engine::GameObject* info = nullptr;
    MultiEventButton* button = nullptr;
};

// The widget counts towards three goals at once, at 10, 40 and 200 tries, and the main label shows
// the one with the fewest tries left. On a tie the bigger goal wins: 37 tries are 3 short of both
// 40 and the next ten, so "37/40" shows in the diamond colour; 195 are 5 short of all three, so
// the void goal shows. The fill ignores the chosen goal and follows the last digit: 37 gives 7/10
// = 0.7.
TEST_F(TryBonusTest, TheNearestTierShowsInItsColourAndTheFillCountsToTheNextTenth) {
    struct Case {
        int32_t tries;
        float fill;
        const char* label;
        engine::Color colour;
        const char* side[3];
    };
    const engine::Color goldC = widget->_goldColor, diamondC = widget->_diamondColor, voidC = widget->_voidColor;
    // The side texts hold the count within each cycle: 195 is 5 past 190 and 35 past 160, hence
    // "5/10" and "35/40". At 200 the three cycles start over together, and a negative count reads
    // as 0.
    const Case cases[] = {
        {0, 0.0f, "0/10", goldC, {"0/10", "0/40", "0/200"}},
        {37, 0.7f, "37/40", diamondC, {"7/10", "37/40", "37/200"}},
        {29, 0.9f, "9/10", goldC, {"9/10", "29/40", "29/200"}},
        {195, 0.5f, "195/200", voidC, {"5/10", "35/40", "195/200"}},
        {200, 0.0f, "0/10", goldC, {"0/10", "0/40", "0/200"}},
        {-5, 0.0f, "0/10", goldC, {"0/10", "0/40", "0/200"}},
    };
    for (const Case& c : cases) {
        save->PlayerData->SetTryCount(c.tries);
        SCOPED_TRACE(c.tries);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(fill->color(), c.colour);
        EXPECT_EQ(gold->text(), c.side[0]);
        EXPECT_EQ(diamond->text(), c.side[1]);
        EXPECT_EQ(voidText->text(), c.side[2]);
    }
}

TEST_F(TryBonusTest, TheInfoPanelShowsWhileTheButtonIsHeldAndHidesWhenTheWidgetIsDisabled) {
    button->OnButtonDown.Raise();
    EXPECT_TRUE(info->activeSelf());
    button->OnButtonUp.Raise();
    EXPECT_FALSE(info->activeSelf());
    // Pressed again and not released, so no OnButtonUp arrives: disabling the widget has to hide
    // the panel on its own.
    button->OnButtonDown.Raise();
    widget->SetEnabled(false);
    EXPECT_FALSE(info->activeSelf());
    save->PlayerData->SetTryCount(37);
    EXPECT_EQ(label->text(), "0/10"); // not listening while disabled
}

class ResponsiveGridTest : public ::testing::Test {
protected:
    ResponsiveGridTest() {
        world.BeginBatch();
        rt = &MakeRect("Grid", nullptr);
        rt->SetSizeDelta({1000, 400});
        grid = rt->gameObject().AddComponent<engine::GridLayoutGroup>();
        sizer = rt->gameObject().AddComponent<ResponsiveGrid>();
        sizer->_rt = rt;
        sizer->_grid = grid;
        world.EndBatch();
    }
    engine::World world;
    engine::RectTransform* rt = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    ResponsiveGrid* sizer = nullptr;
};

TEST_F(ResponsiveGridTest, CellsFillTheWidthInTheFixedColumnsAndFollowAWidthChange) {
    // Side padding takes 2 x 24 and the two gaps between three columns another 2 x 24, which
    // leaves 1000 - 96 = 904. A third of that is 301.33, and the cell gets the whole number 301.
    // The default aspect makes it square.
    EXPECT_EQ(grid->cellSize(), engine::Vector2(301, 301));
    EXPECT_EQ(grid->constraint(), engine::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount(), 3);
    EXPECT_EQ(grid->padding(), (engine::RectOffset{24, 24, 24, 24}));

    // A plain field, so nothing happens until the width change below triggers a new layout. Then
    // (700 - 96) / 3 = 201.33 gives a width of 201 and a height of 201 x 1.5 = 301.5; the height
    // keeps its fraction.
    sizer->_aspect = 1.5f;
    rt->SetSizeDelta({700, 400});
    EXPECT_EQ(grid->cellSize(), engine::Vector2(201, 301.5f));
}

TEST_F(ResponsiveGridTest, ANarrowRectGetsEmptyCellsAndNoColumnsCountsAsOne) {
    // Padding and gaps need 96 of the 30 units; the negative rest becomes 0 instead of a negative
    // cell size. In the next two lines zero or minus two columns count as one, which has no gap:
    // 1000 - 48 = 952.
    EXPECT_FLOAT_EQ(ResponsiveGrid::CellWidth(30, {24, 24, 24, 24}, 24, 3), 0.0f);
    EXPECT_FLOAT_EQ(ResponsiveGrid::CellWidth(1000, {24, 24, 0, 0}, 24, 0), 952.0f);
    EXPECT_FLOAT_EQ(ResponsiveGrid::CellWidth(1000, {24, 24, 0, 0}, 24, -2), 952.0f);

    // The same two limits on the live component: the grid is told one column, and 40 - 48 is below
    // zero, so the cells are empty.
    sizer->_columns = 0;
    rt->SetSizeDelta({40, 400});
    EXPECT_EQ(grid->constraintCount(), 1);
    EXPECT_EQ(grid->cellSize(), engine::Vector2(0, 0));
}

TEST_F(ResponsiveGridTest, WithoutPaddingTheGridIsLeftAlone) {
    // The padding is optional, and without it the component writes nothing: the cell size set by
    // hand survives a width change that would otherwise replace it.
    sizer->_padding.reset();
    grid->SetCellSize({10, 10});
    rt->SetSizeDelta({500, 400});
    EXPECT_EQ(grid->cellSize(), engine::Vector2(10, 10));
}

class MarketSignTest : public game_tests::SavedGameTest {
protected:
    // With a holder the catalogue has seven materials, ids 0..6, plus an empty slot. Without one
    // the view's holder reference stays null and the view has to use its own fallback total.
    void Build(bool withHolder) {
        world->BeginBatch();
        if (withHolder) {
            holder = engine::GameObject::Create("Materials")->AddComponent<RagdollMaterialsHolder>();
            holder->_materials.emplace();
            for (int id = 0; id < 7; ++id) {
                auto material = std::make_shared<DefaultMaterial>();
                material->_id = id;
                kept.push_back(material);
                holder->_materials->emplace_back(material);
            }
            holder->_materials->emplace_back(); // a gap does not count
        }
        engine::RectTransform& sign = MakeRect("Sign", nullptr);
        amount = MakeLabel("Amount", &sign);
        price = MakeLabel("Price", &sign);
        view = sign.gameObject().AddComponent<MaterialMarketView>();
        view->_selectMaterialsAmount = amount;
        view->_unlockMaterialsPrice = price;
        view->_materialsHolder = holder;
        config = std::make_shared<MaterialRouletteConfig>();
        // One cost per ragdoll index: 12500 for ragdoll 0 and 30000 for ragdoll 1.
        config->_spinCostByRagdollIndex = {12500, 30000};
        view->_config = engine::AssetRef<MaterialRouletteConfig>(config);
        world->EndBatch();
    }

    RagdollMaterialsHolder* holder = nullptr;
    std::vector<std::shared_ptr<RagdollMaterial>> kept;
    std::shared_ptr<MaterialRouletteConfig> config;
    engine::Text* amount = nullptr;
    engine::Text* price = nullptr;
    MaterialMarketView* view = nullptr;
};

TEST_F(MarketSignTest, ShowsTheCurrentRagdollsOwnedMaterialsAndTheSpinCostGroupedBySpaces) {
    Build(true);
    RagdollMaterialsStore::Instance().SetOwned(0, 3, true);
    EXPECT_EQ(amount->text(), "2/7"); // 0 is owned from the start
    EXPECT_EQ(price->text(), "$ 12 500");

    // Ownership is kept per ragdoll, so the two materials of ragdoll 0 do not count for ragdoll 1,
    // and the price moves to that ragdoll's cost.
    save->PlayerData->SetCurrentRagdollIndex(1);
    EXPECT_EQ(amount->text(), "0/7");
    EXPECT_EQ(price->text(), "$ 30 000");

    // Setting the field redraws nothing; switching the ragdoll back does. The price is then the
    // larger of 12500 and 40000.
    view->_fallbackUnlockPrice = 40000;
    save->PlayerData->SetCurrentRagdollIndex(0);
    EXPECT_EQ(price->text(), "$ 40 000"); // the fallback is the lowest price shown
}

TEST_F(MarketSignTest, WithoutAHolderTheFallbackTotalCountsAndWithoutAConfigTheFallbackPrice) {
    Build(false);
    // Cleared after Build has already drawn once. The SetOwned calls below redraw the sign, so
    // both texts show the fallbacks. Ids 0 and 11 count towards the total of 12, and id 12 is
    // outside it.
    view->_config = {};
    view->_fallbackUnlockPrice = 20000;
    RagdollMaterialsStore::Instance().SetOwned(0, 11, true);
    RagdollMaterialsStore::Instance().SetOwned(0, 12, true); // beyond the fallback total of 12
    EXPECT_EQ(amount->text(), "2/12");
    EXPECT_EQ(price->text(), "$ 20 000");
}

// Uses no save fixture, so the sign starts in a world that has no SaveManager yet.
TEST(MarketSignWithoutSave, WaitsFrameByFrameForTheSaveLayerThenFollowsIt) {
    engine::World world;
    world.UseSteppedClock();
    world.BeginBatch();
    engine::RectTransform& sign = MakeRect("Sign", nullptr);
    engine::Text* amount = MakeLabel("Amount", &sign);
    engine::Text* price = MakeLabel("Price", &sign);
    auto* view = sign.gameObject().AddComponent<MaterialMarketView>();
    view->_selectMaterialsAmount = amount;
    view->_unlockMaterialsPrice = price;
    view->_fallbackUnlockPrice = 1500;
    world.EndBatch();
    EXPECT_EQ(amount->text(), "0/12");
    EXPECT_EQ(price->text(), "$ 1 500");

    game_tests::ScratchDataDir dir;
    auto file = std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(dir.Path()));
    // Chosen before the SaveManager is created, so that the manager starts on the scratch
    // directory's file.
    SaveManager::UseSaveFile(file);
    world.BeginBatch();
    SaveManager* save = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    world.EndBatch();
    // The new manager sends the sign nothing that the test waits for; the sign finds it within
    // these two frames and then counts material 0, owned from the start.
    world.StepFrames(2, 0.02);
    EXPECT_EQ(amount->text(), "1/12");
    save->PlayerData->SetCurrentRagdollIndex(4);
    EXPECT_EQ(amount->text(), "0/12");
    // The file was set through a static call and would outlive this test, so it is cleared before
    // the scratch directory goes.
    SaveManager::UseSaveFile(nullptr);
}

} // namespace
