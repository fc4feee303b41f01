/*
 * Checks the panel on which the player picks a material for the current ragdoll. The fixture links
 * a material catalogue, the road's ragdoll roster and six cards to one MaterialSwitchPanel that
 * starts closed. Opening it reads ownership and the material in use into the cards; pressing a
 * card's button goes through the panel to the roster, the save and the info texts. Since ownership
 * is read on opening, the tests that need an extra material grant it before they call Open.
 */
#include "RoadFixture.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/RagDoll/Materials/DefaultMaterial.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/UI/MaterialSelectPanel/MaterialCard.h"
#include "game/UI/MaterialSelectPanel/MaterialSwitchPanel.h"

#include <memory>
#include <vector>

namespace {

using namespace Tumblewick;
using game_tests::MakeButton;
using game_tests::MakeLabel;
using game_tests::MakeRect;

// The road's hub with a catalogue of four materials (ids 0..3, each with an icon but 2) and a closed
// material panel of six cards over it.
class MaterialPanelTest : public game_tests::RoadTest {
protected:
    MaterialPanelTest() {
        world->BeginBatch();
        holder = engine::GameObject::Create("Materials")->AddComponent<RagdollMaterialsHolder>();
        holder->_materials.emplace();
        // Indexed by material id, so the tier names expected below follow from this order: id 0 is
        // Common and id 3 is Prismatic.
        const Tier tiers[] = {Tier::Common, Tier::Rare, Tier::Epic, Tier::Prismatic};
        for (int id = 0; id < 4; ++id) {
            auto material = std::make_shared<DefaultMaterial>();
            material->_id = id;
            material->_materialName = "Material " + std::to_string(id);
            material->_description = "About " + std::to_string(id);
            material->_tier = tiers[id];
            if (id != 2)
                material->_icon = std::make_shared<engine::Texture2D>(2, 2);
            materials.push_back(material);
            holder->_materials->emplace_back(material);
        }
        engine::RectTransform& panelRect = MakeRect("MaterialPanel", nullptr);
        panel = panelRect.gameObject().AddComponent<MaterialSwitchPanel>();
        panel->_cards.emplace();
        // Two cards more than there are materials, so cards 4 and 5 show what happens past the end
        // of the catalogue.
        for (int i = 0; i < 6; ++i) {
            engine::RectTransform& rt = MakeRect("Card" + std::to_string(i), &panelRect);
            auto* card = rt.gameObject().AddComponent<MaterialCard>();
            card->_iconImage = MakeRect("Icon", &rt).gameObject().AddComponent<engine::Image>();
            card->_lockedMask = &MakeRect("Locked", &rt).gameObject();
            card->_selectedMask = &MakeRect("Selected", &rt).gameObject();
            card->_selectButton = MakeButton("Select", &rt);
            panel->_cards->emplace_back(card);
            cards.push_back(card);
        }
        panel->_materialsHolder = holder;
        panel->_ragdollManager = roster;
        panel->_closeButton = MakeButton("Close", &panelRect);
        panel->_currentIconImage = MakeRect("CurrentIcon", &panelRect).gameObject().AddComponent<engine::Image>();
        panel->_nameText = MakeLabel("Name", &panelRect);
        panel->_tierText = MakeLabel("Tier", &panelRect);
        panel->_descriptionText = MakeLabel("Description", &panelRect);
        // Closed while still inside the batch, so the panel first fills its cards when a test
        // opens it.
        panelRect.gameObject().SetActive(false);
        world->EndBatch();
    }

    // The order matters: the panel marks the material in use, and that is known only once the
    // roster has spawned its ragdoll.
    void Open() {
        Run(kFrame); // the roster spawns the ragdoll with its saved material
        panel->gameObject().SetActive(true);
    }
    [[nodiscard]] bool Locked(int i) const { return cards[i]->_lockedMask->activeSelf(); }
    [[nodiscard]] bool Marked(int i) const { return cards[i]->_selectedMask->activeSelf(); }
    [[nodiscard]] bool Selectable(int i) const { return cards[i]->GetSelectButtonState(); }

    RagdollMaterialsHolder* holder = nullptr;
    std::vector<std::shared_ptr<RagdollMaterial>> materials;
    MaterialSwitchPanel* panel = nullptr;
    std::vector<MaterialCard*> cards;
};

TEST_F(MaterialPanelTest, OwnedMaterialsAreSelectableTheOneInUseMarkedAndCardsBeyondTheCatalogueLocked) {
    RagdollMaterialsStore::Instance().SetOwned(0, 3, true);
    Open();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Material 0 is owned from the start and is the one in use; material 3 was granted above.
        const bool owned = i == 0 || i == 3;
        EXPECT_EQ(Locked(i), !owned);
        EXPECT_EQ(Selectable(i), owned);
        EXPECT_EQ(Marked(i), i == 0);
        // A card gets its own position as id even when no material stands behind it, as with cards
        // 4 and 5.
        EXPECT_EQ(cards[i]->Id(), i);
    }
    EXPECT_TRUE(cards[0]->_iconImage->enabled());
    EXPECT_FALSE(cards[2]->_iconImage->enabled()); // no icon
    EXPECT_FALSE(cards[5]->_iconImage->enabled()); // no material
    EXPECT_EQ(panel->_nameText->text(), "Material 0");
    EXPECT_EQ(panel->_tierText->text(), "Common");
}

TEST_F(MaterialPanelTest, SelectingAnOwnedMaterialAppliesItStoresItAndShowsItsInfo) {
    RagdollMaterialsStore::Instance().SetOwned(0, 3, true);
    Open();
    cards[3]->_selectButton->Press();
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(3));
    EXPECT_EQ(roster->GetCurrentMaterial(), materials[3].get());
    // The choice is saved under the ragdoll's index, here 0, and not as one choice for the whole
    // game.
    EXPECT_EQ(save->PlayerData->SelectedMaterialByRagdoll()->at(0), 3);
    EXPECT_EQ(panel->_nameText->text(), "Material 3");
    EXPECT_EQ(panel->_tierText->text(), "Prismatic");
    EXPECT_EQ(panel->_descriptionText->text(), "About 3");
    EXPECT_TRUE(panel->_currentIconImage->enabled());

    // Two ways past the disabled button: calling the card's click handler, and raising the shared
    // selection event with a locked id. Neither may change the material or the mark.
    cards[1]->OnSelectButtonClicked(); // locked
    MaterialCard::OnMaterialSelected.Raise(1);
    EXPECT_EQ(roster->GetCurrentMaterial(), materials[3].get());
    EXPECT_FALSE(Marked(1));
}

TEST_F(MaterialPanelTest, WithoutARosterSelectingMarksTheCardButAppliesNothingAndTheInfoIsEmpty) {
    RagdollMaterialsStore::Instance().SetOwned(0, 3, true);
    // Cleared before opening, so the panel never sees a roster. The roster itself still exists and
    // spawns its ragdoll, which keeps material 0 to the end.
    panel->_ragdollManager = {};
    Open();
    cards[3]->_selectButton->Press();
    // Marking is the panel's own state and works without a roster; the name and the icon depend on
    // the roster's current material and stay empty.
    EXPECT_TRUE(Marked(3));
    EXPECT_EQ(roster->GetCurrentMaterial(), materials[0].get());
    EXPECT_EQ(panel->_nameText->text(), "");
    EXPECT_FALSE(panel->_currentIconImage->enabled());
}

TEST_F(MaterialPanelTest, AMaterialWonWhileOpenShowsAtTheNextOpeningAndCloseHidesThePanel) {
    Open();
    // Granted while the panel is open: card 1 stays locked until the panel is closed and opened
    // again, because the cards are not refreshed in between.
    RagdollMaterialsStore::Instance().SetOwned(0, 1, true);
    EXPECT_TRUE(Locked(1));
    panel->_closeButton->Press();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    panel->gameObject().SetActive(true);
    EXPECT_FALSE(Locked(1));
}

} // namespace
