/*
 * Walks a ragdoll's collider into the in-world shop stands and checks what is sold, what it costs
 * and what the stand shows. The fixtures build each stand inactive, fill its fields and then
 * enable it, at which point it reads the progress record and starts following it. A test sets the
 * wallet or level in that record, calls OnTriggerEnter as the physics would, and reads back the
 * record, labels, button material and money panel. Bone stands index their price list by the saved
 * level of one bone; ragdoll stands offer the ragdoll after the player's level.
 */
#include "game/Economy/InWorldBodyPartmarket.h"
#include "game/Economy/InWorldRagdollMarket.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/TextLabel.h"
#include "game/Economy/EconomyManager.h"
#include "game/RagDoll/RagdollActor.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Tumblewick;

// A saved game with an economy, a ragdoll to walk into stands and a not-enough-money panel, hidden.
class ShopStandTest : public game_tests::SavedGameTest {
protected:
    // Only the "Ragdoll" object carries a RagdollActor. The limb has a bare collider, so tests can
    // tell a shopper from something that merely touches the stand.
    ShopStandTest() {
        engine::GameObject::Create("Economy")->AddComponent<EconomyManager>();
        engine::GameObject* ragdoll = engine::GameObject::Create("Ragdoll");
        ragdoll->AddComponent<RagdollActor>();
        ragdollCollider = ragdoll->AddComponent<engine::BoxCollider>();
        limbCollider = engine::GameObject::Create("Limb")->AddComponent<engine::BoxCollider>();
        panel = engine::GameObject::Create("NotEnoughMoney");
        panel->SetActive(false);
    }

    PlayerProgressData& Progress() { return *save->PlayerData; }
    static std::shared_ptr<engine::Material> Look(const char* name) {
        return std::make_shared<engine::Material>(engine::Shader::Find("Standard"), name);
    }
    static engine::TextLabel* Label(engine::GameObject& stand, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetParent(&stand.transform());
        return go->AddComponent<engine::TextLabel>();
    }
    // Compares the material's identity, not its name or colour, so a stand has to assign the very
    // object it was given and not a copy.
    [[nodiscard]] bool ShowsGreen(const engine::MeshRenderer& button) const {
        return button.sharedMaterial() == green;
    }

    // A bone stand, made inactive so its fields are set before it is enabled.
    InWorldBodyPartmarket* BoneStand(BoneType type, std::vector<int32_t> prices) {
        engine::GameObject* go = engine::GameObject::Create("BoneStand");
        go->SetActive(false);
        auto* stand = go->AddComponent<InWorldBodyPartmarket>();
        stand->_type = type;
        stand->_prices = std::move(prices);
        stand->_levelText = Label(*go, "Level");
        stand->_priceText = Label(*go, "Price");
        stand->_buttonRenderer = go->AddComponent<engine::MeshRenderer>();
        stand->_greenMaterial = green;
        stand->_redMaterial = red;
        stand->_notEnoughtMoneyPanel = panel;
        engine::GameObject* fx = engine::GameObject::Create("Burst");
        fx->transform().SetParent(&go->transform());
        auto* burst = fx->AddComponent<engine::ParticleSystem>();
        // Keeps the burst still when the stand is enabled, so finding it playing later proves that
        // a purchase started it.
        burst->SetPlayOnAwake(false);
        stand->_succesFx = burst;
        go->SetActive(true);
        return stand;
    }

    std::shared_ptr<engine::Material> green = Look("Green");
    std::shared_ptr<engine::Material> red = Look("Red");
    engine::Collider* ragdollCollider = nullptr;
    engine::Collider* limbCollider = nullptr;
    engine::GameObject* panel = nullptr;
};

// The saved level is the index of the next price. Level 0 shows "LvL. 1" at 50, level 1 shows
// "LvL. 2" at 80, and level 2 is past the end of the two prices. The wallet goes from 200 to 150
// to 70.
TEST_F(ShopStandTest, ABoneStandSellsLevelAfterLevelAtItsPricesUntilItsListEnds) {
    Progress().SetWallet(200);
    InWorldBodyPartmarket* stand = BoneStand(BoneType::Skull, {50, 80});
    EXPECT_EQ(stand->_levelText->text(), "LvL. 1");
    EXPECT_EQ(stand->_priceText->text(), "$ 50");
    EXPECT_TRUE(ShowsGreen(*stand->_buttonRenderer));

    stand->OnTriggerEnter(*ragdollCollider);
    EXPECT_EQ(Progress().Skull(), 1);
    EXPECT_EQ(Progress().Wallet(), 150);
    EXPECT_EQ(stand->_levelText->text(), "LvL. 2");
    EXPECT_EQ(stand->_priceText->text(), "$ 80");
    EXPECT_TRUE(stand->_succesFx->isPlaying());

    stand->OnTriggerEnter(*ragdollCollider);
    EXPECT_EQ(Progress().Skull(), 2);
    EXPECT_EQ(Progress().Wallet(), 70);
    EXPECT_EQ(stand->_levelText->text(), "Coming soon");
    EXPECT_EQ(stand->_priceText->text(), "******");
    // The button is not green although 70 is left: with no price to compare against, being sold
    // out decides the colour.
    EXPECT_FALSE(ShowsGreen(*stand->_buttonRenderer));

    stand->OnTriggerEnter(*ragdollCollider);
    EXPECT_EQ(Progress().Wallet(), 70) << "a sold-out stand takes nothing";
    EXPECT_FALSE(panel->activeSelf()) << "nor says the money is short";
}

// Covers both sides of the price limit. With 49 against a price of 50 nothing changes but the
// panel; with exactly 50 the sale goes through and leaves 0.
TEST_F(ShopStandTest, ABoneStandTakesExactlyTheWalletAndRefusesWhatIsShortShowingThePanel) {
    Progress().SetWallet(49);
    InWorldBodyPartmarket* stand = BoneStand(BoneType::Skull, {50});
    EXPECT_FALSE(ShowsGreen(*stand->_buttonRenderer));
    stand->OnTriggerEnter(*limbCollider);
    EXPECT_FALSE(panel->activeSelf()) << "only the ragdoll's own collider shops";
    stand->OnTriggerEnter(*ragdollCollider);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Progress().Skull(), 0);
    EXPECT_EQ(Progress().Wallet(), 49);

    // Hidden again by hand, so the last check shows that a successful purchase does not bring it
    // up.
    panel->SetActive(false);
    Progress().SetWallet(50); // the button follows the wallet at once
    EXPECT_TRUE(ShowsGreen(*stand->_buttonRenderer));
    stand->OnTriggerEnter(*ragdollCollider);
    EXPECT_EQ(Progress().Skull(), 1);
    EXPECT_EQ(Progress().Wallet(), 0);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ShopStandTest, EachBoneKindRaisesItsOwnLevelInTheRecord) {
    const BoneType kinds[] = {BoneType::Skull, BoneType::RibCage, BoneType::ArmBone, BoneType::LegBone};
    Progress().SetWallet(1000);
    for (BoneType kind : kinds) {
        // Two prices, so the stand still has a level to sell after its first sale. Each of the
        // four stands is entered once and takes 10, which leaves 960 of the 1000.
        InWorldBodyPartmarket* stand = BoneStand(kind, {10, 10});
        stand->OnTriggerEnter(*ragdollCollider);
    }
    Progress().SetArm(1); // the stand follows a level changed elsewhere
    EXPECT_EQ(Progress().Skull(), 1);
    EXPECT_EQ(Progress().RibCage(), 1);
    EXPECT_EQ(Progress().Arm(), 1);
    EXPECT_EQ(Progress().Leg(), 1);
    EXPECT_EQ(Progress().Wallet(), 960);
}

// Neither case gives a usable index into the prices: -3 lies before the list, and kind 7 has no
// level in the record to read. Both must end up sold out, with wallet and level untouched.
TEST_F(ShopStandTest, ANegativeSavedLevelOrAnUnknownBoneKindIsSoldOutWithAWarning) {
    struct Case {
        const char* what;
        BoneType type;
        int32_t savedLevel;
        const char* warning;
    };
    const Case cases[] = {{"negative level", BoneType::RibCage, -3, "the saved RibCage level is -3"},
                          {"unknown kind", static_cast<BoneType>(7), 0, "_type 7 is none of the four bone kinds"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Progress().SetWallet(500);
        // The level has to be in place before the stand is built, because the stand reads it on
        // being enabled. It is also set before capturing starts, so that this change itself adds
        // nothing to the count.
        Progress().SetRibCage(c.savedLevel);
        // Created before the stand, so a warning given while the stand is being enabled is counted
        // as well.
        engine::LogCapture log;
        InWorldBodyPartmarket* stand = BoneStand(c.type, {10, 20});
        stand->OnTriggerEnter(*ragdollCollider);
        Progress().SetWallet(500); // more record changes: still one warning
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.warning));
        EXPECT_EQ(stand->_levelText->text(), "Coming soon");
        EXPECT_EQ(stand->_priceText->text(), "******");
        EXPECT_FALSE(ShowsGreen(*stand->_buttonRenderer));
        EXPECT_EQ(Progress().Wallet(), 500);
        EXPECT_EQ(Progress().RibCage(), c.savedLevel);
    }
}

// With 100 in the wallet a stand that still listened would turn green, and with Leg at 1 it would
// show as sold out. Neither appears until the stand is enabled again and reads the record afresh.
TEST_F(ShopStandTest, ADisabledStandFollowsNothing) {
    Progress().SetWallet(0);
    InWorldBodyPartmarket* stand = BoneStand(BoneType::LegBone, {30});
    stand->gameObject().SetActive(false);
    Progress().SetWallet(100);
    Progress().SetLeg(1);
    EXPECT_EQ(stand->_levelText->text(), "LvL. 1");
    EXPECT_FALSE(ShowsGreen(*stand->_buttonRenderer));
    stand->gameObject().SetActive(true);
    EXPECT_EQ(stand->_levelText->text(), "Coming soon");
}

// Adds a builder for ragdoll stands and reuses the economy, colliders, panel and materials of the
// bone stand tests.
class RagdollStandTest : public ShopStandTest {
protected:
    // Infos 0..count-1 costing 100 x (index + 1); `emptySlot` left out.
    InWorldRagdollMarket* RagdollStand(int count, int emptySlot = -1) {
        engine::GameObject* go = engine::GameObject::Create("RagdollStand");
        go->SetActive(false);
        auto* stand = go->AddComponent<InWorldRagdollMarket>();
        for (int i = 0; i < count; ++i) {
            auto info = std::make_shared<RagdollActorInfo>();
            info->Index = i;
            info->Cost = 100 * (i + 1);
            // An empty slot still takes its place in the list. Dropping it would shift the later
            // infos away from their index and from their demo object.
            stand->_actorsInfo.push_back(i == emptySlot ? engine::AssetRef<RagdollActorInfo>()
                                                        : engine::AssetRef<RagdollActorInfo>(info));
            engine::GameObject* demo = engine::GameObject::Create("Demo" + std::to_string(i));
            demo->transform().SetParent(&go->transform());
            stand->_ragdollsDemo.push_back(demo);
        }
        stand->_priceText = Label(*go, "Price");
        stand->_levelText = Label(*go, "Level");
        stand->_butonRenderer = go->AddComponent<engine::MeshRenderer>();
        stand->_greenMaterial = green;
        stand->_redMaterial = red;
        stand->_notEnoughtMoneyPanel = panel;
        go->SetActive(true);
        return stand;
    }
    // Returns the state of all demos at once, so a comparison also catches a previous demo that
    // was left visible.
    static std::vector<bool> DemosShown(const InWorldRagdollMarket& stand) {
        std::vector<bool> shown;
        for (const auto& demo : stand._ragdollsDemo)
            shown.push_back(demo->activeSelf());
        return shown;
    }
};

// At level 2 the offer is index 3 for 400, which takes the wallet from 10000 to 9600. The offer
// then moves to index 4, the last of five, which is displayed but cannot be bought at this stand.
TEST_F(RagdollStandTest, OffersTheNextRagdollAndSellsAllButTheLast) {
    Progress().SetWallet(10000);
    Progress().SetPlayerLevel(2);
    InWorldRagdollMarket* stand = RagdollStand(5);
    EXPECT_EQ(stand->NextLevel(), 3);
    EXPECT_EQ(DemosShown(*stand), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(stand->_priceText->text(), "$ 400");
    EXPECT_EQ(stand->_levelText->text(), "3");

    stand->OnTriggerEnter(*ragdollCollider);
    EXPECT_EQ(Progress().PlayerLevel(), 3);
    EXPECT_EQ(Progress().Wallet(), 9600);
    EXPECT_EQ(stand->NextLevel(), 4);
    EXPECT_EQ(stand->_priceText->text(), "$ 500") << "the last ragdoll is shown with its price";
    EXPECT_EQ(DemosShown(*stand), (std::vector<bool>{false, false, false, false, true}));

    stand->OnTriggerEnter(*ragdollCollider);
    EXPECT_EQ(Progress().PlayerLevel(), 3) << "but not sold here";
    EXPECT_EQ(Progress().Wallet(), 9600);
    EXPECT_FALSE(panel->activeSelf());

    // The next index would be 5, past the end of the infos, so NextLevel and the price stay at the
    // last valid offer.
    Progress().SetPlayerLevel(4); // bought elsewhere: nothing left to offer, the offer stays
    EXPECT_EQ(stand->NextLevel(), 4);
    EXPECT_EQ(stand->_priceText->text(), "$ 500");
}

// Six infos keep index 4 from being the last one, so the end of the list plays no part in these
// colours.
TEST_F(RagdollStandTest, ShortMoneyShowsThePanelAndTheButtonFollowsTheWalletNotTheLevel) {
    Progress().SetWallet(150);
    InWorldRagdollMarket* stand = RagdollStand(6); // offers index 1 at 200
    EXPECT_FALSE(ShowsGreen(*stand->_butonRenderer));
    stand->OnTriggerEnter(*limbCollider);
    EXPECT_FALSE(panel->activeSelf());
    stand->OnTriggerEnter(*ragdollCollider);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Progress().PlayerLevel(), 0);
    EXPECT_EQ(Progress().Wallet(), 150);

    Progress().SetWallet(200);
    EXPECT_TRUE(ShowsGreen(*stand->_butonRenderer));
    Progress().SetPlayerLevel(3); // offers index 4 at 500, but a level change alone does not recolour
    EXPECT_TRUE(ShowsGreen(*stand->_butonRenderer));
    // Any wallet change makes the stand compare again, now against the 500 of index 4. So one more
    // coin turns the button away from green.
    Progress().SetWallet(201);
    EXPECT_FALSE(ShowsGreen(*stand->_butonRenderer));
}

// At level 0 the stand offers index 1, exactly the empty slot. Enabling, a visit and a wallet
// change all meet it, yet there is a single warning and no sale; the 900 is simply the value set
// by the test.
TEST_F(RagdollStandTest, AnEmptyInfoSlotIsSkippedWithOneWarning) {
    Progress().SetWallet(1000);
    engine::LogCapture log;
    InWorldRagdollMarket* stand = RagdollStand(6, /*emptySlot=*/1);
    stand->OnTriggerEnter(*ragdollCollider);
    Progress().SetWallet(900);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "_actorsInfo[1] is empty"), 1);
    EXPECT_EQ(Progress().PlayerLevel(), 0);
    EXPECT_EQ(Progress().Wallet(), 900);
}

} // namespace
