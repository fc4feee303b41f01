/*
 * Checks two ragdoll shop panels against the same saved progress: one where a purchase goes
 * through the economy and leaves the selection alone, and one where it debits the wallet itself
 * and selects what was bought. Each fixture builds its panel and cards in code, keeps pointers to
 * the widgets, and lets a test press buttons or call the click handlers directly. The outcome is
 * then read from three places: the player's wallet, level and current index, the widgets' states,
 * and the captured log. Wiring has to be finished before the batch ends or the panel is opened,
 * since the panels report unset fields when they come up. No roster is created in either fixture,
 * so selecting runs the path for a missing one.
 */
#include "GameFixture.h"
#include "UiBuilders.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Economy/EconomyManager.h"
#include "game/RagDoll/RagdollActorInfo.h"
#include "game/UI/RagdollSelectPanel/RagdollCard.h"
#include "game/UI/RagdollSelectPanel/RagdollSwitchPanel.h"
#include "game/UI/SelectRagdollPanel/SelectRagdollCardHandler.h"
#include "game/UI/SelectRagdollPanel/SelectRagdollPanel.h"

#include <memory>
#include <vector>

namespace {

using namespace Tumblewick;
using game_tests::MakeButton;
using game_tests::MakeLabel;
using game_tests::MakeRect;

// Makes the data behind one card; the display name is derived from the index, so index 2 gives
// "Ragdoll 2", which the select panel's name label is compared with. The fixtures store the
// returned pointer in infos, so the info lives as long as the test.
std::shared_ptr<RagdollActorInfo> Info(int32_t index, int32_t cost) {
    auto info = std::make_shared<RagdollActorInfo>();
    info->Index = index;
    info->Cost = cost;
    info->DisplayName = "Ragdoll " + std::to_string(index);
    return info;
}

// A saved game with an economy and the switch panel over cards for the given ragdoll indices (-1: a card
// without an info), each costing 100 times its index. The panel opens closed; Open() shows it.
class SwitchPanelTest : public game_tests::SavedGameTest {
protected:
    // Pointers to one card's widgets, filled in even when Build leaves the card's own mask fields
    // unset, so a test can still look at the objects. Selectable() asks the card component for its
    // answer, while Buyable() reads the widgets.
    struct Card {
        RagdollCard* card = nullptr;
        engine::GameObject *locked = nullptr, *buy = nullptr, *selected = nullptr;
        engine::Button *select = nullptr, *buyButton = nullptr;
        engine::Text* cost = nullptr;
        [[nodiscard]] bool Selectable() const { return card->GetSelectButtonState(); }
        // Both parts are needed: the mask may be showing with its button switched off.
        // activeSelf() is the object's own flag, so a closed panel above it does not change the
        // result.
        [[nodiscard]] bool Buyable() const { return buy->activeSelf() && buyButton->enabled(); }
    };

    // Creates the economy, the panel and one card per entry, in the order of indices, so cards[i]
    // belongs to indices[i] and not to ragdoll i. With withMasks false the three masks and the buy
    // button stay unassigned on the card, while the select button and the cost label are still
    // wired.
    void Build(const std::vector<int32_t>& indices, bool withMasks = true) {
        world->BeginBatch();
        economy = engine::GameObject::Create("Economy")->AddComponent<EconomyManager>();
        engine::RectTransform& panelRect = MakeRect("RagdollPanel", nullptr);
        panel = panelRect.gameObject().AddComponent<RagdollSwitchPanel>();
        // _cards starts without a list, so one must be put in place before the loop can append
        // through it.
        panel->_cards.emplace();
        for (int32_t index : indices) {
            engine::RectTransform& rt = MakeRect("Card" + std::to_string(index), &panelRect);
            Card c;
            c.locked = &MakeRect("Locked", &rt).gameObject();
            c.buy = &MakeRect("Buy", &rt).gameObject();
            c.selected = &MakeRect("Selected", &rt).gameObject();
            c.select = MakeButton("Select", &rt);
            c.buyButton = MakeButton("BuyButton", c.buy->GetComponent<engine::RectTransform>());
            c.cost = MakeLabel("Cost", c.buy->GetComponent<engine::RectTransform>());
            c.card = rt.gameObject().AddComponent<RagdollCard>();
            // A negative index leaves _ragdollInfo unset; the card object still exists and is
            // named after the number, for example "Card-1".
            if (index >= 0) {
                infos.push_back(Info(index, 100 * index));
                c.card->_ragdollInfo = engine::AssetRef<RagdollActorInfo>(infos.back());
            }
            if (withMasks) {
                c.card->_lockedMask = c.locked;
                c.card->_buyMask = c.buy;
                c.card->_selectedMask = c.selected;
                c.card->_buyButton = c.buyButton;
            }
            c.card->_selectButton = c.select;
            c.card->_costText = c.cost;
            panel->_cards->emplace_back(c.card);
            cards.push_back(c);
        }
        // Switched off before the batch ends, so the first activation after the wiring is the one
        // in Open(). Tests use the gap to set the wallet, the level or the close button.
        panelRect.gameObject().SetActive(false);
        world->EndBatch();
    }
    // Progress that the panel should show from the start must be set before this call; what is set
    // afterwards tests how an open panel copes with a change.
    void Open() {
        panel->gameObject().SetActive(true);
        world->StepFrames(1, 0.02); // the cards' first frame
    }
    PlayerProgressData& Progress() { return *save->PlayerData; }

    // Capturing begins with the fixture, before Build() runs, so messages logged while the panel
    // is being built are counted as well.
    engine::LogCapture log;
    EconomyManager* economy = nullptr;
    RagdollSwitchPanel* panel = nullptr;
    std::vector<Card> cards;
    std::vector<std::shared_ptr<RagdollActorInfo>> infos;
};

// Uses the starting progress untouched: level 0 owns index 0, which is also the current one, index
// 1 is next for sale at 100, and 2 and 3 are beyond reach.
TEST_F(SwitchPanelTest, OwnedCardsAreSelectableTheNextOneBuyableWithItsPriceAndTheRestLocked) {
    Build({0, 1, 2, 3});
    Open();
    struct Want {
        bool locked, buyable, selectable, selected;
    };
    const Want want[] = {{false, false, true, true}, {false, true, false, false}, {true, false, false, false},
                         {true, false, false, false}};
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i].locked->activeSelf(), want[i].locked);
        EXPECT_EQ(cards[i].Buyable(), want[i].buyable);
        EXPECT_EQ(cards[i].Selectable(), want[i].selectable);
        EXPECT_EQ(cards[i].selected->activeSelf(), want[i].selected);
    }
    EXPECT_EQ(cards[1].cost->text(), "100");
    EXPECT_TRUE(cards[1].cost->gameObject().activeSelf());
    // The label sits under the buy mask, but activeSelf() ignores parents, so this holds only if
    // the card switches the label itself off.
    EXPECT_FALSE(cards[2].cost->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("[RagdollSwitchPanel] Card 1 - Available for purchase"));
    EXPECT_TRUE(log.Contains("[RagdollSwitchPanel] Card 0 - Available for selection, Selected: True"));
}

// With 150 in the wallet, card 1 costs 100 and leaves 50. MoneyChanged fires once with the new
// balance, not the amount spent, and the level rises from 0 to 1 while the current index stays 0.
// The new level also moves the offer on to card 2 without reopening the panel.
TEST_F(SwitchPanelTest, BuyingTheNextCardSpendsThroughTheEconomyAndOwnsItWithoutSelectingIt) {
    Build({0, 1, 2, 3});
    Progress().SetWallet(150);
    Open();
    std::vector<int64_t> moneyEvents;
    economy->MoneyChanged.Add([&](int64_t m) { moneyEvents.push_back(m); });
    cards[1].buyButton->Press();
    EXPECT_EQ(Progress().Wallet(), 50);
    EXPECT_EQ(moneyEvents, std::vector<int64_t>{50});
    EXPECT_EQ(Progress().PlayerLevel(), 1);
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 0);
    EXPECT_TRUE(cards[1].Selectable());
    EXPECT_FALSE(cards[1].selected->activeSelf());
    EXPECT_TRUE(cards[2].Buyable());

    cards[2].buyButton->Press(); // 200 with 50 in the wallet: refused silently
    EXPECT_EQ(Progress().Wallet(), 50);
    EXPECT_EQ(Progress().PlayerLevel(), 1);
}

TEST_F(SwitchPanelTest, AStaleBuyControlSpendsNothingAndTheCardsShowTheTruth) {
    Build({0, 1, 2, 3});
    Progress().SetWallet(1000);
    Open();
    Progress().SetPlayerLevel(1); // bought elsewhere while the panel is open
    // Calls the handler directly because the button's state is not the point: index 1 is already
    // covered by level 1, so the purchase must be refused and the cards redrawn from the current
    // progress.
    cards[1].card->OnBuyButtonClicked();
    EXPECT_EQ(Progress().Wallet(), 1000);
    EXPECT_EQ(Progress().PlayerLevel(), 1);
    EXPECT_TRUE(cards[1].Selectable());
    EXPECT_TRUE(cards[2].Buyable());

    // The wallet of 1000 would cover the price of 300, so the refusal can only come from the
    // order: at level 1 the next index is 2, not 3.
    cards[3].card->OnBuyButtonClicked(); // two ahead of the level
    EXPECT_EQ(Progress().Wallet(), 1000);
    EXPECT_EQ(Progress().PlayerLevel(), 1);
}

// The missing roster is logged as one error, yet the index is written and the mark moves from card
// 0 to card 1.
TEST_F(SwitchPanelTest, SelectingMarksTheCardAndWritesTheIndexButWithoutARosterIsAnError) {
    Build({0, 1, 2});
    Progress().SetPlayerLevel(1);
    Open();
    cards[1].select->Press();
    EXPECT_TRUE(cards[1].selected->activeSelf());
    EXPECT_FALSE(cards[0].selected->activeSelf());
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[RagdollSwitchPanel] RagdollManager is null!"), 1);

    // Calling the handler goes round the button, which shows that the card checks the button's
    // state itself: it warns once and leaves both index and mark alone.
    cards[2].card->OnSelectButtonClicked(); // locked: its select button is disabled
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Select button is disabled"), 1);
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 1);
    EXPECT_FALSE(cards[2].selected->activeSelf());
}

// Clicking the card without an info must not take the selection away from card 0, although the
// card reports itself as selectable.
TEST_F(SwitchPanelTest, ACardWithoutAnInfoCountsAsOwnedAndClickingItOnlyWarns) {
    Build({0, -1});
    Open();
    EXPECT_TRUE(cards[1].Selectable());
    cards[1].select->Press();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[RagdollCard] RagdollInfo is null!"), 2); // enable, click
    EXPECT_TRUE(cards[0].selected->activeSelf());
}

TEST_F(SwitchPanelTest, MissingMasksAreErrorsNamingTheCardAndThePanelKeepsWorking) {
    Build({0, 1}, false);
    Open();
    // At least one report is required rather than an exact number, so the test does not depend on
    // how often the panel refreshes its cards.
    EXPECT_GE(log.Count(engine::LogLevel::Error, "'Card1' of panel 'RagdollPanel': _buyMask is not set"), 1);
    EXPECT_GE(log.Count(engine::LogLevel::Error, "'Card0' of panel 'RagdollPanel': _lockedMask is not set"), 1);
    EXPECT_TRUE(cards[0].Selectable());
}

TEST_F(SwitchPanelTest, TheCloseButtonClosesThePanel) {
    Build({0});
    // Assigned while the panel is still closed, so the button is in place when Open() activates
    // the panel.
    panel->_closeButton = MakeButton("Close", panel->gameObject().GetComponent<engine::RectTransform>());
    Open();
    panel->_closeButton->Press();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

// The select panel over cards for the given indices (-1: no info), each costing 100 times its index.
class SelectPanelTest : public game_tests::SavedGameTest {
protected:
    // The select panel's counterpart to the card above. Here the buy button's own object is shown
    // or hidden, and Buyable() tests interactable() instead of enabled().
    struct Card {
        SelectRagdollCardHandler* card = nullptr;
        engine::Button *select = nullptr, *buy = nullptr;
        engine::GameObject *lock = nullptr, *frame = nullptr;
        engine::Text *name = nullptr, *cost = nullptr;
        engine::Image* icon = nullptr;
        [[nodiscard]] bool Buyable() const { return buy->gameObject().activeSelf() && buy->interactable(); }
    };

    // Unlike the switch panel, this one is left active, so it is live as soon as the batch ends
    // and needs no Open(). Progress changed after Build() therefore reaches a panel that is
    // already showing.
    void Build(const std::vector<int32_t>& indices, bool withClose = true) {
        world->BeginBatch();
        economy = engine::GameObject::Create("Economy")->AddComponent<EconomyManager>();
        engine::RectTransform& panelRect = MakeRect("SelectPanel", nullptr);
        for (int32_t index : indices) {
            engine::RectTransform& rt = MakeRect("Card" + std::to_string(index), &panelRect);
            Card c;
            c.select = MakeButton("Select", &rt);
            c.buy = MakeButton("Buy", &rt);
            c.lock = &MakeRect("Lock", &rt).gameObject();
            c.frame = &MakeRect("Frame", &rt).gameObject();
            c.name = MakeLabel("Name", &rt);
            c.cost = MakeLabel("Cost", &rt);
            c.icon = MakeRect("Icon", &rt).gameObject().AddComponent<engine::Image>();
            c.card = rt.gameObject().AddComponent<SelectRagdollCardHandler>();
            if (index >= 0) {
                infos.push_back(Info(index, 100 * index));
                c.card->_ragdollInfo = engine::AssetRef<RagdollActorInfo>(infos.back());
            }
            c.card->_selectButton = c.select;
            c.card->_buyButton = c.buy;
            c.card->_lockMask = c.lock;
            c.card->_activeFrame = c.frame;
            c.card->_ragdollName = c.name;
            c.card->_ragdollCost = c.cost;
            c.card->_ragdollIcon = c.icon;
            cards.push_back(c);
        }
        panel = panelRect.gameObject().AddComponent<SelectRagdollPanel>();
        for (const Card& c : cards)
            panel->_ragdollButtons.emplace_back(c.card);
        if (withClose)
            panel->_closeButton = MakeButton("Close", &panelRect);
        world->EndBatch();
    }
    PlayerProgressData& Progress() { return *save->PlayerData; }

    engine::LogCapture log;
    EconomyManager* economy = nullptr;
    SelectRagdollPanel* panel = nullptr;
    std::vector<Card> cards;
    std::vector<std::shared_ptr<RagdollActorInfo>> infos;
};

// At level 0 the next index would be 1, but no card has it, so the smallest one above the level,
// 2, is offered and 5 stays locked.
TEST_F(SelectPanelTest, TheLowestUnownedIndexIsBuyableHoweverFarAboveTheLevel) {
    Build({0, 2, 5});
    EXPECT_EQ(cards[1].cost->text(), "200");
    EXPECT_EQ(cards[1].name->text(), "Ragdoll 2");
    EXPECT_TRUE(cards[0].select->interactable());
    EXPECT_FALSE(cards[0].Buyable());
    EXPECT_TRUE(cards[1].Buyable());
    EXPECT_FALSE(cards[1].lock->activeSelf());
    EXPECT_FALSE(cards[2].Buyable());
    EXPECT_TRUE(cards[2].lock->activeSelf());
    EXPECT_TRUE(cards[0].frame->activeSelf());
    EXPECT_EQ(panel->ActiveSelection(), cards[0].card);

    Progress().SetWallet(10000);
    // 10000 covers the price of 500, so the refusal comes from the order and not from the money.
    cards[2].card->HandleBuyClicked(); // not the next one
    EXPECT_EQ(Progress().Wallet(), 10000);
    EXPECT_EQ(Progress().PlayerLevel(), 0);
}

TEST_F(SelectPanelTest, BuyingDebitsTheWalletDirectlyAndSelectsTheBoughtRagdoll) {
    Build({0, 1, 2});
    Progress().SetWallet(150);
    std::vector<int64_t> moneyEvents;
    // Both listeners are added after the wallet is set to 150, so they hear the purchase alone:
    // 150 - 100 = 50 arrives through WalletChanged, and the economy's event stays silent.
    economy->MoneyChanged.Add([&](int64_t m) { moneyEvents.push_back(m); });
    std::vector<int32_t> walletEvents;
    Progress().WalletChanged.Add([&](int32_t w) { walletEvents.push_back(w); });
    cards[1].buy->Press();
    EXPECT_EQ(Progress().Wallet(), 50);
    EXPECT_TRUE(moneyEvents.empty());
    EXPECT_EQ(walletEvents, std::vector<int32_t>{50});
    EXPECT_EQ(Progress().PlayerLevel(), 1);
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 1);
    EXPECT_TRUE(cards[1].frame->activeSelf());
    EXPECT_FALSE(cards[0].frame->activeSelf());
    EXPECT_TRUE(cards[2].Buyable());
    EXPECT_TRUE(cards[1].select->interactable());

    cards[2].buy->Press(); // 200 with 50: refused
    EXPECT_EQ(Progress().Wallet(), 50);
    EXPECT_EQ(Progress().PlayerLevel(), 1);

    cards[0].select->Press(); // no roster: the index is written directly
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 0);
    EXPECT_EQ(panel->ActiveSelection(), cards[0].card);
}

TEST_F(SelectPanelTest, ACardWithoutAnInfoIsLockedAndCanBeNeitherSelectedNorBought) {
    Build({0, -1});
    Progress().SetWallet(1000);
    EXPECT_TRUE(cards[1].lock->activeSelf());
    EXPECT_FALSE(cards[1].select->interactable());
    // The request is made at both levels, through the card's handlers and straight to the panel,
    // and each must refuse it. The wallet of 1000 rules out a lack of money as the reason.
    cards[1].card->HandleSelectClicked();
    cards[1].card->HandleBuyClicked();
    panel->HandleRagdollSelected(cards[1].card);
    panel->HandleRagdollPurchaseRequested(cards[1].card);
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 0);
    EXPECT_EQ(Progress().Wallet(), 1000);
    EXPECT_EQ(cards[1].cost->text(), "");
}

// Nothing calls the panel after the level is set to 2, so the cards can only have changed because
// the panel follows the progress data.
TEST_F(SelectPanelTest, AnOwnershipChangeMadeElsewhereRefreshesTheOpenPanel) {
    Build({0, 1, 2});
    Progress().SetPlayerLevel(2);
    EXPECT_TRUE(cards[2].select->interactable());
    EXPECT_FALSE(cards[2].Buyable());
    EXPECT_FALSE(cards[2].lock->activeSelf());

    panel->gameObject().SetActive(false);
    // Level 0 would take card 2 away again; it keeps the state of the last refresh because the
    // inactive panel does not react.
    Progress().SetPlayerLevel(0);
    EXPECT_TRUE(cards[2].select->interactable()); // closed: not following
}

// The error belongs to enabling: one from the build, none from disabling, and a second when the
// panel is enabled again.
TEST_F(SelectPanelTest, AMissingCloseButtonIsAnErrorNamingThePanel) {
    Build({0}, false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[SelectRagdollPanel] 'SelectPanel': _closeButton is not set"), 1);
    panel->gameObject().SetActive(false); // disabling works without it
    panel->gameObject().SetActive(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "_closeButton is not set"), 2);
}

} // namespace
