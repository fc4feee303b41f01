/*
 * Checks the material roulette from its arithmetic up to whole spins. The first tests call the
 * odds and speed-curve functions directly. The fixture then builds a panel with a strip of
 * repeated cards under a pointer, and its tests press the buttons, run frames until the spin ends
 * and compare the card under the pointer with the reported win, the wallet, the material store and
 * the roster. The panel has to be opened after the roster has spawned its ragdoll. A fake
 * advertisement service keeps the half-price spin waiting until the test answers.
 */
#include "RoadFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/UI/MaterialRoulette/HorizontalRoulette.h"
#include "game/UI/MaterialRoulette/RouletteItemView.h"
#include "game/UI/MaterialRoulette/RouletteOdds.h"
#include "game/UI/MaterialRoulette/RouletteSpinProfile.h"
#include "TestServices.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Tumblewick;
using game_tests::MakeButton;
using game_tests::MakeLabel;
using game_tests::MakeRect;

// Each item's materialId equals its place in the list, which lets the tests use a won material id
// as an index into weights, counts and materials.
std::vector<RouletteItemData> ItemsWithWeights(const std::vector<float>& weights) {
    std::vector<RouletteItemData> items;
    int32_t id = 0;
    for (float weight : weights) {
        RouletteItemData item;
        item.name = "Item" + std::to_string(id);
        item.weight = weight;
        item.materialId = id++;
        items.push_back(item);
    }
    return items;
}

TEST(RouletteOdds, WeightsBecomePercentsOrShares) {
    struct Case {
        std::vector<float> weights;
        std::vector<float> percents;
        float total;
        bool asPercent;
    };
    // Weights of at most 1.0001 are shares and get scaled to 100: {1, 1, 0.5} add up to 2.5, so
    // the items show 40, 40 and 20. If they add up to 0, the items share equally. Percents are
    // kept as entered, each limited to 0..100, even when their total is not 100: {150, 10} becomes
    // {100, 10} with a total of 110.
    const Case cases[] = {
        {{50, 30, 20}, {50, 30, 20}, 100, true},
        {{1, 1, 0.5f}, {40, 40, 20}, 100, false},
        {{1, 1, 2}, {1, 1, 2}, 4, true}, // one weight above 1.0001 makes the whole list percents
        {{0, 0, 0, 0}, {25, 25, 25, 25}, 100, false},
        {{60, 60}, {60, 60}, 120, true},
        {{1.0001f, 1}, {50.0025f, 49.9975f}, 100, false},
        {{-5, 3}, {0, 3}, 3, true},
        {{150, 10}, {100, 10}, 110, true},
    };
    for (const Case& c : cases) {
        std::vector<RouletteItemData> items;
        for (float w : c.weights)
            items.push_back(RouletteItemData{.weight = w});
        // Works in place: the totals are returned, while each item's share is written to its
        // displayPercent, which the loop below reads.
        const RouletteOdds::Totals totals = RouletteOdds::NormalizeWeights(items);
        EXPECT_NEAR(totals.totalPercent, c.total, 1e-3) << c.weights.front();
        EXPECT_EQ(totals.inputAsPercent, c.asPercent) << c.weights.front();
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_NEAR(items[i].displayPercent, c.percents[i], 1e-3) << c.weights.front() << " item " << i;
    }
}

TEST(RouletteOdds, PickSkipsEmptyItemsButTheTopOfTheRangeFallsToTheLast) {
    std::vector<RouletteItemData> items = ItemsWithWeights({0, 50, 50, 0});
    (void)RouletteOdds::NormalizeWeights(items);
    // The running totals are 0, 50, 100 and 100, and the first item whose total is greater than r
    // is picked. That skips the empty first item at r = 0 and gives item 2 at exactly 50. At 100
    // no total is greater, so the last item is returned although its weight is 0; an empty list
    // gives 0.
    EXPECT_EQ(RouletteOdds::PickIndex(items, 0.0f), 1);
    EXPECT_EQ(RouletteOdds::PickIndex(items, 49.99f), 1);
    EXPECT_EQ(RouletteOdds::PickIndex(items, 50.0f), 2);
    EXPECT_EQ(RouletteOdds::PickIndex(items, 100.0f), 3); // r equal to the total: the last item
    EXPECT_EQ(RouletteOdds::PickIndex({}, 3.0f), 0);
}

TEST(RouletteOdds, MaterialIdsPricesAndCopies) {
    struct IdCase {
        int32_t materialId;
        const char* extra;
        int32_t expected;
    };
    // A materialId of 0 or more wins. Otherwise extra has to be a non-negative number with nothing
    // around it: "7" gives 7, while "-2", "x7", "7 " and an empty text give the fallback 5.
    for (const IdCase& c : {IdCase{3, "7", 3}, IdCase{-1, "7", 7}, IdCase{-1, "-2", 5}, IdCase{-1, "x7", 5},
                            IdCase{-1, "7 ", 5}, IdCase{-1, "", 5}})
        EXPECT_EQ(RouletteOdds::MaterialIdOf(RouletteItemData{.extra = c.extra, .materialId = c.materialId}, 5),
                  c.expected)
            << c.extra;

    struct AbbrCase {
        int64_t value;
        const char* text;
    };
    // One decimal, rounded, and dropped when it is zero. The unit is chosen before rounding:
    // 999950 is 999.95 thousand, which rounds to "1000K" and does not move on to "1M".
    for (const AbbrCase& c : {AbbrCase{999, "999"}, AbbrCase{1500, "1.5K"}, AbbrCase{2000000, "2M"},
                              AbbrCase{999950, "1000K"}, AbbrCase{3200, "3.2K"}, AbbrCase{1250000000, "1.3B"},
                              AbbrCase{-1500, "-1.5K"}, AbbrCase{0, "0"}})
        EXPECT_EQ(RouletteOdds::Abbr(c.value), c.text) << c.value;

    // An odd price rounds down, 75 / 2 = 37, and a negative price becomes 0.
    EXPECT_EQ(RouletteOdds::HalfPrice(75), 37);
    EXPECT_EQ(RouletteOdds::HalfPrice(300), 150);
    EXPECT_EQ(RouletteOdds::HalfPrice(-10), 0);

    bool satisfied = false;
    // The third argument lets the strip grow for the rotations in the second. Three copies grow to
    // 11 for three rotations, but stay 3 when growing is off. A single copy is raised to 3 even
    // for no rotations. For 500 rotations growth ends at 203 copies, and satisfied turns false to
    // tell the caller that this is still too few.
    EXPECT_EQ(RouletteOdds::CopiesFor(3, 3, true, satisfied), 11); // the defaults
    EXPECT_TRUE(satisfied);
    EXPECT_EQ(RouletteOdds::MiddleCopy(11), 5);
    EXPECT_EQ(RouletteOdds::MiddleCopy(3), 1);
    EXPECT_EQ(RouletteOdds::CopiesFor(3, 3, false, satisfied), 3);
    EXPECT_EQ(RouletteOdds::CopiesFor(1, 0, true, satisfied), 3);
    EXPECT_EQ(RouletteOdds::CopiesFor(3, 500, true, satisfied), 203);
    EXPECT_FALSE(satisfied);
}

TEST(RouletteSpinProfile, EasesInAndOutAndIntegratesToAboutPointEightFour) {
    using namespace RouletteSpinProfile;
    // The speed starts at 0, is at its full value of 1 halfway through and is back to 0 at the
    // end. With both fractions at 0 there is no ramp, so the speed is 1 from the first moment.
    EXPECT_FLOAT_EQ(Evaluate(0.0f, AccelFraction, DecelFraction), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(0.5f, AccelFraction, DecelFraction), 1.0f);
    EXPECT_NEAR(Evaluate(1.0f, AccelFraction, DecelFraction), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Evaluate(0.0f, 0.0f, 0.0f), 1.0f);
    // The area under the curve is the distance covered relative to a spin at full speed
    // throughout. It is below 1 because of the two ramps.
    EXPECT_NEAR(Integral(AccelFraction, DecelFraction), 0.84f, 0.005f);
}

// The road's hub with a catalogue of four materials (ids 0..3) and a closed roulette panel: a 500-unit
// viewport with the pointer at its centre, a strip of 100 x 150 cards 10 units apart, and frames of 1/50 s.
class MaterialRouletteTest : public game_tests::RoadTest {
protected:
    MaterialRouletteTest() {
        // The layout group sizes the cards by the preferred width and height given here.
        // "_percentText" names the id of the child's Text, which is how the card gets its label.
        cardTemplate = game_tests::TemplateFrom("RouletteCard.json", R"({"root": {"name": "Card",
            "transform": {"type": "RectTransform", "sizeDelta": [100, 150]},
            "components": [{"type": "Image"}, {"type": "LayoutElement", "fields": {"_preferredWidth": 100,
                            "_preferredHeight": 150}},
                           {"type": "RouletteItemView", "fields": {"_percentText": "percent"}}],
            "children": [{"name": "Percent", "transform": {"type": "RectTransform"},
                          "components": [{"type": "Text", "id": "percent"}]}]}})");
        config = std::make_shared<MaterialRouletteConfig>();
        // Ragdoll 0 is the one in use in these tests, so a full spin costs 300 and a half-price
        // one 150.
        config->_spinCostByRagdollIndex = {300, 400};

        world->BeginBatch();
        holder = engine::GameObject::Create("Materials")->AddComponent<RagdollMaterialsHolder>();
        holder->_materials.emplace();
        for (int id = 0; id < 4; ++id) {
            auto material = std::make_shared<DefaultMaterial>();
            material->_id = id;
            materials.push_back(material);
            holder->_materials->emplace_back(material);
        }
        engine::RectTransform& panelRect = MakeRect("RoulettePanel", nullptr);
        panelRect.SetSizeDelta({600, 400});
        panelRect.gameObject().AddComponent<engine::Canvas>();
        viewport = &MakeRect("Viewport", &panelRect);
        viewport->SetSizeDelta({500, 200});
        content = &MakeRect("Content", viewport);
        // Anchored and pivoted at the left edge, so anchoredPosition.x is the distance of the
        // strip's start from the viewport's left edge, and moving the strip left lowers it.
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({0, 150});
        auto* layout = content->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
        layout->SetSpacing(10);
        // The group sets the cards' size from their preferred size and does not stretch them over
        // spare room, so each stays 100 wide. The fitter below widens the strip, which starts at
        // 0, to hold them.
        layout->SetChildControlWidth(true);
        layout->SetChildControlHeight(true);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);
        content->gameObject().AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        engine::RectTransform& pointer = MakeRect("Pointer", viewport);

        roulette = panelRect.gameObject().AddComponent<HorizontalRoulette>();
        roulette->_materialsHolder = holder;
        roulette->_ragdollManager = roster;
        roulette->_config = engine::AssetRef<MaterialRouletteConfig>(config);
        roulette->_viewport = viewport;
        roulette->_content = content;
        roulette->_pointer = &pointer;
        roulette->_itemTemplate = engine::AssetRef<engine::JsonTemplate>(cardTemplate);
        roulette->_spinButton = spin = MakeButton("Spin", &panelRect);
        roulette->_spinAdsButton = spinAds = MakeButton("SpinAds", &panelRect);
        roulette->_closeButton = close = MakeButton("Close", &panelRect);
        roulette->_fullPriceText = fullPrice = MakeLabel("FullPrice", &panelRect);
        roulette->_halfPriceText = halfPrice = MakeLabel("HalfPrice", &panelRect);
        roulette->_paidMask = &MakeRect("PaidMask", &panelRect).gameObject();
        roulette->_adsMask = &MakeRect("AdsMask", &panelRect).gameObject();
        // Four equal shares, so each item has a chance of 25 %.
        roulette->_items = ItemsWithWeights({1, 1, 1, 1});
        // Short enough that the limit of 2 s given to RunUntil in the tests leaves a full second
        // to spare.
        roulette->_spinDuration = 1.0f;
        // Closed inside the batch, so the strip is built when a test calls Open, after it has set
        // the wallet.
        panelRect.gameObject().SetActive(false);
        world->EndBatch();
        // Collects the won ids in order, so the tests can check both which material came up and
        // that a spin reported just one result.
        roulette->OnResult.Add([this](const RouletteItemData& item) { won.push_back(item.materialId); });
    }

    // The world goes first: a spin still running at the end lands, and its result handler uses `won`.
    ~MaterialRouletteTest() override { Stop(); }

    void Open() {
        Run(kFrame); // the roster spawns the ragdoll
        roulette->gameObject().SetActive(true);
    }
    // Needs money as well as rest: the full-price button is also off when the wallet is below the
    // spin cost, so a test that expects true has to leave at least 300.
    [[nodiscard]] bool ControlsIdle() const {
        return spin->IsInteractable() && spinAds->IsInteractable() && close->IsInteractable();
    }
    // The strip repeats the items, so the remainder turns a place in the strip into a place in the
    // list: with four items, card 23 is item 3.
    [[nodiscard]] int32_t NearestLocal() const {
        return roulette->GetNearestGlobalIndex() % static_cast<int32_t>(roulette->Items().size());
    }
    [[nodiscard]] int32_t NearestMaterial() const { return roulette->Items()[NearestLocal()].materialId; }
    // The horizontal distance between the pointer and the centre of the card nearest it.
    [[nodiscard]] float PointerOffset() const {
        const auto& card = static_cast<const engine::RectTransform&>(
            roulette->Views()[roulette->GetNearestGlobalIndex()]->gameObject().transform());
        // The centre is taken from the card's own rect and then moved to world space, so the
        // result does not depend on the card's pivot or on the strip's position. It is positive
        // when the card lies to the right of the pointer.
        const engine::Vector2 centre = card.rect().center();
        return card.TransformPoint({centre.x, centre.y, 0}).x - roulette->_pointer->position().x;
    }

    std::shared_ptr<engine::JsonTemplate> cardTemplate;
    std::shared_ptr<MaterialRouletteConfig> config;
    RagdollMaterialsHolder* holder = nullptr;
    std::vector<std::shared_ptr<RagdollMaterial>> materials;
    engine::RectTransform* viewport = nullptr;
    engine::RectTransform* content = nullptr;
    HorizontalRoulette* roulette = nullptr;
    engine::Button* spin = nullptr;
    engine::Button* spinAds = nullptr;
    engine::Button* close = nullptr;
    engine::Text* fullPrice = nullptr;
    engine::Text* halfPrice = nullptr;
    std::vector<int32_t> won;
    game_tests::FakeRewardedAds ads;
};

TEST_F(MaterialRouletteTest, OpeningBuildsElevenCopiesAndCentresTheInitialCardOfTheMiddleCopy) {
    Open();
    ASSERT_EQ(roulette->Views().size(), 44u); // 3 rotations need 11 copies of the 4 items
    // With 11 copies the middle one is copy 5, after 20 cards, so the pointer starts at card 23.
    // That leaves copies on both sides of it.
    EXPECT_EQ(roulette->GetNearestGlobalIndex(), 4 * 5 + 3); // initial index 4 clamped to the last item
    EXPECT_NEAR(PointerOffset(), 0.0f, 0.01f);
    EXPECT_EQ(fullPrice->text(), "300");
    EXPECT_EQ(halfPrice->text(), "150");
    for (const engine::Ref<RouletteItemView>& view : roulette->Views())
        EXPECT_EQ(view->_percentText->text(), "25%");
}

TEST_F(MaterialRouletteTest, AFullSpinChargesLandsOnTheRolledItemAndGivesItsMaterial) {
    Progress().SetWallet(1000);
    Open();
    const int32_t start = roulette->GetNearestGlobalIndex();
    const float startX = content->anchoredPosition().x;
    spin->Press();
    // The price is taken at the press, not when the spin ends.
    EXPECT_EQ(Progress().Wallet(), 700);
    EXPECT_TRUE(roulette->IsSpinning());
    EXPECT_FALSE(spin->IsInteractable() || spinAds->IsInteractable() || close->IsInteractable());
    Run(0.5);
    EXPECT_LT(content->anchoredPosition().x, startX - 100.0f); // the strip moves left under the pointer
    ASSERT_TRUE(RunUntil([&] { return !roulette->IsSpinning(); }, 2.0));
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(NearestMaterial(), won[0]);
    EXPECT_NEAR(PointerOffset(), 0.0f, 0.01f);
    // Three full rotations from the starting card to the first card of the won item at or after it.
    const int32_t steps = (NearestLocal() - start % 4 + 4) % 4;
    // An example: from card 23, which is item 3, a win of item 1 lies (1 - 3 + 4) % 4 = 2 cards
    // further on. With three rotations of four cards the spin ends at 23 + 2 + 12 = 37.
    EXPECT_EQ(roulette->LastWinIndex(), start + steps + 3 * 4);
    EXPECT_TRUE(RagdollMaterialsStore::Instance().IsOwnedForCurrent(won[0]));
    EXPECT_EQ(roster->GetCurrentMaterial(), materials[won[0]].get());
    EXPECT_TRUE(ControlsIdle());
}

// A spin covers at least 12 cards. From card 23 a second spin would pass the end of the 44 cards,
// at 47 or beyond, unless the strip went back to a middle copy in between.
TEST_F(MaterialRouletteTest, SpinsInARowStayInsideTheStrip) {
    Progress().SetWallet(100000);
    Open();
    for (int i = 0; i < 12; ++i) {
        spin->Press();
        ASSERT_TRUE(RunUntil([&] { return !roulette->IsSpinning(); }, 2.0)) << i;
        ASSERT_EQ(won.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(NearestMaterial(), won.back()) << i;
        // At least two cards remain to the right of the winning one. From the middle copy the
        // farthest end is 23 + 3 + 12 = 38.
        EXPECT_LT(roulette->LastWinIndex(), 44 - 2) << i;
    }
    EXPECT_EQ(Progress().Wallet(), 100000 - 12 * 300);
}

TEST_F(MaterialRouletteTest, NotEnoughMoneySpendsNothing) {
    // One short of the price: the full-price button is off and its mask shows, while the
    // advertisement button stays usable because the wallet covers half the price.
    Progress().SetWallet(299);
    Open();
    EXPECT_FALSE(spin->IsInteractable());
    EXPECT_TRUE(spinAds->IsInteractable());
    EXPECT_TRUE(roulette->_paidMask->activeSelf());
    EXPECT_FALSE(roulette->_adsMask->activeSelf());
    roulette->StartSpinFull(); // a press that gets through anyway
    EXPECT_FALSE(roulette->IsSpinning());
    EXPECT_EQ(Progress().Wallet(), 299);
    // Having exactly the price is enough to start the spin.
    Progress().SetWallet(300);
    economy->AddMoney(0);
    roulette->StartSpinFull();
    EXPECT_TRUE(roulette->IsSpinning());
}

TEST_F(MaterialRouletteTest, TheHalfPriceSpinChargesHalfOnlyAfterTheAdvertisementSucceeded) {
    Progress().SetWallet(1000);
    Open();
    spinAds->Press();
    ASSERT_EQ(ads.placements, std::vector<std::string>{"material_roulette_half_spin"});
    EXPECT_TRUE(roulette->IsAwaitingRewardedAd());
    EXPECT_FALSE(spin->IsInteractable() || spinAds->IsInteractable() || close->IsInteractable());
    EXPECT_TRUE(roulette->_adsMask->activeSelf());
    // Nothing is charged while the advertisement is still running, although the controls are
    // already locked.
    EXPECT_EQ(Progress().Wallet(), 1000);
    ads.Answer(true);
    // The charge comes with the successful answer: 1000 - 300 / 2 = 850.
    EXPECT_EQ(Progress().Wallet(), 850);
    EXPECT_TRUE(roulette->IsSpinning());
    ASSERT_TRUE(RunUntil([&] { return !roulette->IsSpinning(); }, 2.0));
    EXPECT_EQ(won.size(), 1u);

    // A failed advertisement ends the wait, frees the controls and leaves the 850 in the wallet.
    spinAds->Press();
    ads.Answer(false, 1);
    EXPECT_FALSE(roulette->IsSpinning());
    EXPECT_TRUE(ControlsIdle());
    // Now the service turns the request down at once, so no answer will follow. The panel may not
    // stay in its waiting state, or its buttons would be locked for good.
    ads.refuse = true;
    spinAds->Press();
    EXPECT_FALSE(roulette->IsAwaitingRewardedAd());
    EXPECT_TRUE(ControlsIdle());
    EXPECT_EQ(Progress().Wallet(), 850);
}

TEST_F(MaterialRouletteTest, ALateAdvertisementSuccessOnAHiddenPanelRunsNoSpin) {
    Progress().SetWallet(1000);
    Open();
    spinAds->Press();
    // Hiding the panel drops the wait for the advertisement. The answer that follows may neither
    // charge nor spin, since the player has left.
    roulette->gameObject().SetActive(false);
    ads.Answer(true);
    EXPECT_FALSE(roulette->IsSpinning());
    EXPECT_EQ(Progress().Wallet(), 1000);
    roulette->gameObject().SetActive(true);
    ads.Answer(true); // the old answer again, now that the panel is open: still not this showing's
    EXPECT_FALSE(roulette->IsSpinning());
    EXPECT_EQ(Progress().Wallet(), 1000);
    // The abandoned wait leaves no lock behind for the new showing.
    EXPECT_TRUE(ControlsIdle());
}

TEST_F(MaterialRouletteTest, HidingThePanelMidSpinGrantsThePrizeAtOnce) {
    Progress().SetWallet(1000);
    Open();
    spin->Press();
    // Less than a third of the spin, which lasts 1 s, so the strip is still moving when the panel
    // is hidden.
    Run(0.3);
    roulette->gameObject().SetActive(false);
    EXPECT_FALSE(roulette->IsSpinning());
    // The player has already paid, so hiding finishes the spin at once: one result, the material
    // owned and applied, and no second charge.
    ASSERT_EQ(won.size(), 1u);
    EXPECT_TRUE(RagdollMaterialsStore::Instance().IsOwnedForCurrent(won[0]));
    EXPECT_EQ(roster->GetCurrentMaterial(), materials[won[0]].get());
    EXPECT_EQ(Progress().Wallet(), 700);
    roulette->gameObject().SetActive(true);
    EXPECT_TRUE(ControlsIdle());
    // No spinning state is left over from the hidden panel, so a new spin starts and takes the
    // next 300 from the 700.
    spin->Press();
    EXPECT_TRUE(roulette->IsSpinning());
    EXPECT_EQ(Progress().Wallet(), 400);
}

TEST_F(MaterialRouletteTest, CloseIsRefusedWhileSpinning) {
    Progress().SetWallet(1000);
    Open();
    // Both calls go round the buttons, which are locked during a spin, to show that ClosePanel
    // itself refuses.
    roulette->StartSpinFull();
    roulette->ClosePanel();
    EXPECT_TRUE(roulette->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !roulette->IsSpinning(); }, 2.0));
    close->Press();
    EXPECT_FALSE(roulette->gameObject().activeSelf());
}

TEST_F(MaterialRouletteTest, SetItemsWithAnotherCountRebuildsTheStrip) {
    Progress().SetWallet(1000);
    Open();
    roulette->SetItems(ItemsWithWeights({50, 30, 20}));
    // Three items in 11 copies make 33 cards. The initial index 4 is clamped to the last item, 2,
    // so the pointer is at card 3 x 5 + 2 = 17.
    EXPECT_EQ(roulette->Views().size(), 33u);
    EXPECT_EQ(roulette->GetNearestGlobalIndex(), 3 * 5 + 2);
    roulette->SetItems(ItemsWithWeights({1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(roulette->Views().size(), 66u);
    Run(kFrame); // the replaced cards go at the end of the frame
    // Just the newest strip is left: the 44 cards from opening and the 33 from the first SetItems
    // are gone.
    EXPECT_EQ(content->childCount(), 66);
    // A spin on the rebuilt strip checks that the positions used for landing belong to the new
    // cards and not to the replaced ones.
    spin->Press();
    ASSERT_TRUE(RunUntil([&] { return !roulette->IsSpinning(); }, 2.0));
    EXPECT_EQ(NearestMaterial(), won.at(0));
}

// The fixture's cards are 100 x 150 and the viewport fills 92 % of its height less 24 units with them.
TEST_F(MaterialRouletteTest, TheAdaptivePassFitsTheCardsToTheViewportAndCentresTheNearestOne) {
    struct Case {
        float viewportHeight;
        float minScale;
        float cardWidth;
    };
    // The scale is (0.92 x height - 24) / 150, kept between the smallest scale and 1. At a height
    // of 200 that is 160 / 150, so the card keeps its full width of 100. At 100 it is 68 / 150 =
    // 0.453: a smallest scale of 0.55 raises it to a width of 55, one of 0.4 lets it through.
    const Case cases[] = {
        {200, 0.55f, 100},    // room for the whole card: never larger than designed
        {100, 0.55f, 55},     // 68 / 150 of the card is below the smallest scale
        {100, 0.4f, 45.333f}, // 68 / 150
        {40, 0.1f, 10}, // 12.8 / 150 of the card is below the smallest scale
        {100, 1.5f, 100}, // a smallest scale past its range counts as 1
    };
    Open();
    for (const Case& c : cases) {
        roulette->_minAdaptiveScale = c.minScale;
        viewport->SetSizeDelta({500, c.viewportHeight});
        // Pushes the strip 37 units off centre, so that the last expectation can pass only if the
        // adaptive pass centres a card again.
        content->SetAnchoredPosition({content->anchoredPosition().x + 37.0f, content->anchoredPosition().y});
        roulette->OnRectTransformDimensionsChange();
        // The pass does its work during the next frame, so the sizes are read after running one.
        Run(kFrame);
        const auto& card = static_cast<const engine::RectTransform&>(roulette->Views()[0]->gameObject().transform());
        EXPECT_NEAR(card.rect().width, c.cardWidth, 0.01f) << c.viewportHeight << " " << c.minScale;
        // Width and height share one scale, so the card keeps its designed ratio of 150 / 100 =
        // 1.5.
        EXPECT_NEAR(card.rect().height, c.cardWidth * 1.5f, 0.02f) << c.viewportHeight << " " << c.minScale;
        EXPECT_NEAR(PointerOffset(), 0.0f, 0.01f) << c.viewportHeight << " " << c.minScale;
    }
}

TEST_F(MaterialRouletteTest, DebugLinesNameTheWonItemAndAMissingAdLayer) {
    engine::LogCapture log;
    roulette->_debugLogs = true;
    Progress().SetWallet(10000);
    Open();
    const auto icon = std::make_shared<engine::Texture2D>(1, 1, "FrogIcon");
    struct Case {
        const char* name;
        bool withIcon;
        std::string shown; // empty: the won item's place in the list
    };
    // The log line uses the item's name, then the icon's name, and last "Item#" with its place in
    // the list. The items of a case are alike, so the expected text does not depend on which of
    // them wins, except in the last case.
    for (const Case& c : {Case{"Glass", true, "Glass"}, Case{"", true, "FrogIcon"}, Case{"", false, ""}}) {
        std::vector<RouletteItemData> items = ItemsWithWeights({1, 1, 1, 1});
        for (RouletteItemData& item : items) {
            item.name = c.name;
            item.icon = c.withIcon ? icon : nullptr;
        }
        roulette->SetItems(items);
        // Cleared before each spin, so that the count of 1 belongs to this spin alone.
        log.Clear();
        spin->Press();
        ASSERT_TRUE(RunUntil([&] { return !roulette->IsSpinning(); }, 2.0));
        const int32_t local = roulette->LastWinIndex() % 4;
        const std::string shown = c.shown.empty() ? "Item#" + std::to_string(local) : c.shown;
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "[Roulette] Result: global=" +
                                                        std::to_string(roulette->LastWinIndex()) + ", local=" +
                                                        std::to_string(local) + ", item=" + shown + ", chance=25%"),
                  1)
            << shown;
    }

    // Without the game's ad layer no advertisement is asked for and the panel stays usable.
    Tumblewick::RewardedVideo::SetProvider({});
    // Read here because the three spins above have already been paid for; the failed request may
    // not take more.
    const int32_t wallet = Progress().Wallet();
    log.Clear();
    spinAds->Press();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "[Roulette] AdsManager unavailable, cannot start half-price rewarded spin."),
              1);
    // Counts every warning, so the missing ad layer is reported once and nothing else is
    // complained about.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_FALSE(roulette->IsAwaitingRewardedAd());
    EXPECT_FALSE(roulette->IsSpinning());
    EXPECT_TRUE(ControlsIdle());
    EXPECT_EQ(Progress().Wallet(), wallet);
}

// A designer's scene file names the panel's and the cards' settings as below.
TEST_F(MaterialRouletteTest, PanelAndCardSettingsLoadUnderTheirDesignerNames) {
    const auto panel = game_tests::TemplateFrom("Roulette.json", R"({"root": {"name": "Roulette",
        "transform": {"type": "RectTransform"},
        "components": [{"type": "AudioSource", "id": "sfx"},
            {"type": "HorizontalRoulette", "fields": {"sfx": "sfx", "defaultCardColor": [0.5, 0.5, 0.5, 1],
                "fullRotations": 2, "spinDuration": 2.5, "copies": 5, "initialLocalIndex": 1, "playTick": false,
                "winBounceScale": 1.3, "winBounceDuration": 0.4, "winBounceSortingOrder": 7,
                "adaptCardToViewport": false, "adaptViewportPadding": 12, "minAdaptiveScale": 0.6,
                "adaptVerticalFill": 0.8, "debugLogs": true,
                "items": [{"name": "Glass", "weight": 30, "extra": "4", "materialId": 1}]}}],
        "children": [{"name": "Card", "transform": {"type": "RectTransform"},
            "components": [{"type": "Image", "id": "face"},
                           {"type": "RouletteItemView", "fields": {"icon": "picture", "background": "face"}}],
            "children": [{"name": "Picture", "transform": {"type": "RectTransform"},
                          "components": [{"type": "Image", "id": "picture"}]}]}]}})");
    ASSERT_TRUE(panel);
    // A separate roulette made from the template; the fixture's own panel plays no part here.
    engine::GameObject* object = engine::Instantiate(*panel);
    ASSERT_TRUE(object);
    const HorizontalRoulette* loaded = object->GetComponent<HorizontalRoulette>();
    ASSERT_TRUE(loaded);
    // The text "sfx" in the file is the id of the AudioSource beside the roulette, and loading
    // turns it into a reference to that component.
    EXPECT_EQ(loaded->_sfx.Get(), object->GetComponent<engine::AudioSource>());
    EXPECT_FLOAT_EQ(loaded->_defaultCardColor.r, 0.5f);
    EXPECT_EQ(loaded->_fullRotations, 2);
    EXPECT_FLOAT_EQ(loaded->_spinDuration, 2.5f);
    EXPECT_EQ(loaded->_copies, 5);
    EXPECT_EQ(loaded->_initialLocalIndex, 1);
    EXPECT_FALSE(loaded->_playTick);
    EXPECT_FLOAT_EQ(loaded->_winBounceScale, 1.3f);
    EXPECT_FLOAT_EQ(loaded->_winBounceDuration, 0.4f);
    EXPECT_EQ(loaded->_winBounceSortingOrder, 7);
    EXPECT_FALSE(loaded->_adaptCardToViewport);
    EXPECT_FLOAT_EQ(loaded->_adaptViewportPadding, 12.0f);
    EXPECT_FLOAT_EQ(loaded->_minAdaptiveScale, 0.6f);
    EXPECT_FLOAT_EQ(loaded->_adaptVerticalFill, 0.8f);
    EXPECT_TRUE(loaded->_debugLogs);
    ASSERT_EQ(loaded->Items().size(), 1u);
    EXPECT_EQ(loaded->Items()[0].extra, "4");
    const RouletteItemView* card = object->GetComponentInChildren<RouletteItemView>();
    ASSERT_TRUE(card);
    // The two ids must not be mixed up: "face" is the Image on the card itself and "picture" the
    // one on its child.
    EXPECT_EQ(card->_background.Get(), card->gameObject().GetComponent<engine::Image>());
    ASSERT_EQ(card->gameObject().transform().childCount(), 1);
    EXPECT_EQ(card->_icon.Get(), card->gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::Image>());
}

// With a fixed seed the draws are the same every run; the bound (6 sigma of a binomial count) would hold
// for any seed, so the check cannot flake.
TEST_F(MaterialRouletteTest, WinFrequenciesFollowTheWeights) {
    struct Case {
        std::vector<float> weights;
        std::vector<double> chances;
    };
    // The chance is the weight divided by the sum of the weights, whatever that sum is: 2 out of 4
    // gives 0.5, and 60 out of 120 gives 0.5 as well.
    const Case cases[] = {
        {{50, 30, 20}, {0.5, 0.3, 0.2}},
        {{1, 1, 2}, {0.25, 0.25, 0.5}}, // percents that add up to 4
        {{60, 60}, {0.5, 0.5}},
        {{1, 1, 0.5f}, {0.4, 0.4, 0.2}},
    };
    constexpr int Rolls = 20000;
    engine::Random::InitState(2027);
    Open();
    for (const Case& c : cases) {
        roulette->SetItems(ItemsWithWeights(c.weights));
        std::vector<int> counts(c.weights.size());
        // Calls the draw itself, without a spin, so 20000 rolls cost no money and no frames.
        for (int i = 0; i < Rolls; ++i)
            ++counts[roulette->Items()[roulette->RollWeightedIndex()].materialId];
        for (size_t id = 0; id < counts.size(); ++id) {
            const double p = c.chances[id];
            // For a chance of 0.5 this is the square root of 20000 x 0.25 = 5000, about 70.7, so
            // the count has to lie within about 424 of 10000.
            const double sigma = std::sqrt(Rolls * p * (1 - p));
            EXPECT_NEAR(counts[id], Rolls * p, 6 * sigma) << c.weights.front() << " item " << id;
        }
    }
}

} // namespace
