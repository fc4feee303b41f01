/*
 * Drives the settings panel and the developer menu through their handlers and compares the live
 * records, the JSON they leave in the store, and what the widgets or the log show. Both fixtures
 * extend the saved-game fixture and wire component fields by hand inside a world batch. A test
 * first prepares the records, then opens the panel or calls a menu action, because the panel reads
 * the settings when it becomes active. Two plain tests build a bare world without that fixture, to
 * pin what the same calls do with no save behind them.
 */
#include "GameFixture.h"
#include "UiBuilders.h"

#include "engine/ui/Slider.h"
#include "game/Economy/EconomyManager.h"
#include "game/RagDoll/Materials/RagdollMaterialsHolder.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/UI/Settings/DeveloperMod.h"
#include "game/UI/Settings/SettingsPanel.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using namespace Tumblewick;
using game_tests::MakeRect;

class SettingsPanelTest : public game_tests::SavedGameTest {
protected:
    // The panel gets its overlays and slider inside the batch and is switched off before the batch
    // ends. Each test can therefore fill the settings record first and decide itself when the
    // panel opens.
    SettingsPanelTest() {
        world->BeginBatch();
        engine::RectTransform& rt = MakeRect("Settings", nullptr);
        fx = &MakeRect("FxOff", &rt).gameObject();
        music = &MakeRect("MusicOff", &rt).gameObject();
        vibration = &MakeRect("VibrationOff", &rt).gameObject();
        slider = MakeRect("Sensitivity", &rt).gameObject().AddComponent<engine::Slider>();
        // Starts on the opposite of what the panel needs: with whole numbers a range of 0.01 to
        // 0.5 would have no usable steps. The first test checks that opening the panel turns this
        // off.
        slider->SetWholeNumbers(true);
        panel = rt.gameObject().AddComponent<SettingsPanel>();
        panel->_fxMutedOverlay = fx;
        panel->_musicMutedOverlay = music;
        panel->_vibrationOffOverlay = vibration;
        panel->_sensitivitySlider = slider;
        rt.gameObject().SetActive(false);
        world->EndBatch();
    }
    SettingsData& Settings() { return *save->SettingsData; }
    // Parses the stored text afresh on each call, so a check sees what was really written and not
    // the live record. Parsing throws if the text is not valid JSON.
    nlohmann::json Stored() const { return nlohmann::json::parse(StoredText(SaveManager::SettingsKey)); }

    SettingsPanel* panel = nullptr;
    engine::GameObject *fx = nullptr, *music = nullptr, *vibration = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(SettingsPanelTest, EachToggleFlipsItsSavedFlagAndItsOverlayMarksTheOffState) {
    // Vibration has to be on for its overlay to start hidden, since that overlay marks "off" while
    // the other two mark "muted".
    Settings().SetVibration(true);
    Settings().SetLookSensivity(0.2f);
    panel->gameObject().SetActive(true);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(music->activeSelf());
    EXPECT_FALSE(vibration->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    EXPECT_FALSE(slider->wholeNumbers());

    struct Case {
        std::function<void()> toggle;
        const char* key;
        engine::GameObject* overlay;
        // True in all three rows although the flags move in opposite directions: IsFxMute goes
        // from false to true, Vibration from true to false, and both mean the feature is now off.
        bool overlayAfterFirst;
    };
    const Case cases[] = {{[this] { panel->OnFxToggleClicked(); }, "IsFxMute", fx, true},
                          {[this] { panel->OnMusicToggleClicked(); }, "IsMusicMute", music, true},
                          {[this] { panel->OnVibrationToggleClicked(); }, "Vibration", vibration, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool before = Stored().at(c.key).get<bool>();
        c.toggle();
        EXPECT_EQ(Stored().at(c.key).get<bool>(), !before);
        EXPECT_EQ(c.overlay->activeSelf(), c.overlayAfterFirst);
        // The second click must restore both the stored flag and the overlay, which shows that the
        // handler flips the current value instead of setting a fixed one.
        c.toggle();
        EXPECT_EQ(Stored().at(c.key).get<bool>(), before);
        EXPECT_EQ(c.overlay->activeSelf(), !c.overlayAfterFirst);
    }
}

TEST_F(SettingsPanelTest, TheSliderWritesClampedValuesAndShowsAStoredValueClampedWithoutChangingIt) {
    // Below the slider's minimum on purpose. The slider shows 0.01 while the record keeps 0.005,
    // so merely opening the panel must not write the clamped value back.
    Settings().SetLookSensivity(0.005f);
    panel->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(slider->minValue(), 0.01f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.01f);
    EXPECT_FLOAT_EQ(Settings().LookSensivity(), 0.005f);

    // Calls the handler directly with a value the slider itself could not hold, so the clamp from
    // 0.7 to 0.5 is shown to happen in the handler too.
    panel->OnSensitivitySliderChanged(0.7f);
    EXPECT_FLOAT_EQ(Settings().LookSensivity(), 0.5f);
    EXPECT_FLOAT_EQ(Stored().at("LookSensivity").get<float>(), 0.5f);

    slider->SetValue(0.3f); // dragging the slider
    EXPECT_FLOAT_EQ(Settings().LookSensivity(), 0.3f);

    Settings().SetLookSensivity(0.25f); // changed elsewhere: shown without a write-back
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);

    // Once the panel is inactive, moving the slider no longer reaches the record, which stays at
    // the 0.25 set above.
    panel->gameObject().SetActive(false);
    slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(Settings().LookSensivity(), 0.25f);
}

// The range is set up without a settings record, while both handlers must return without touching
// the missing one.
TEST(SettingsPanelWithoutSave, NeitherShowsNorWritesButTheSliderHasItsRange) {
    engine::World world;
    world.BeginBatch();
    engine::RectTransform& rt = MakeRect("Settings", nullptr);
    auto* slider = MakeRect("Sensitivity", &rt).gameObject().AddComponent<engine::Slider>();
    auto* panel = rt.gameObject().AddComponent<SettingsPanel>();
    panel->_sensitivitySlider = slider;
    world.EndBatch();
    EXPECT_FLOAT_EQ(slider->minValue(), 0.01f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 0.5f);
    panel->OnFxToggleClicked();
    panel->OnSensitivitySliderChanged(0.3f);
    EXPECT_EQ(SettingsPanel::Settings(), nullptr);
}

class DeveloperModTest : public game_tests::SavedGameTest {
protected:
    DeveloperModTest() {
        world->BeginBatch();
        economy = engine::GameObject::Create("Economy")->AddComponent<EconomyManager>();
        roster = engine::GameObject::Create("Roster")->AddComponent<RagdollManager>();
        // Five templates have indices 0 to 4, so owning all of them means a player level of 4.
        roster->_ragdollTemplates.resize(5);
        holder = engine::GameObject::Create("Materials")->AddComponent<RagdollMaterialsHolder>();
        // Twelve entries give the material ids 0 to 11; id 12 is the first one outside the
        // catalogue.
        holder->_materials.emplace(12);
        menu = engine::GameObject::Create("Developer")->AddComponent<DeveloperMod>();
        menu->_ragdollManager = roster;
        menu->_materialsHolder = holder;
        menu->_debugLogs = true;
        world->EndBatch();
    }
    PlayerProgressData& Progress() { return *save->PlayerData; }

    engine::LogCapture log;
    EconomyManager* economy = nullptr;
    RagdollManager* roster = nullptr;
    RagdollMaterialsHolder* holder = nullptr;
    DeveloperMod* menu = nullptr;
};

TEST_F(DeveloperModTest, OpenAllCharactersOwnsEveryRagdollOfTheRoster) {
    int levelEvents = 0;
    Progress().PlayerLevelChanged.Add([&] { ++levelEvents; });
    menu->OpenAllCharacters();
    EXPECT_EQ(Progress().PlayerLevel(), 4);
    EXPECT_EQ(levelEvents, 1);
    EXPECT_EQ(nlohmann::json::parse(StoredText(SaveManager::PlayerKey)).at("PlayerLevel"), 4);
    EXPECT_TRUE(log.Contains("[DeveloperMod] OpenAllCharacters: PlayerLevel \u2192 4"));

    // An empty roster must give level 0, not the -1 that size minus one would yield.
    roster->_ragdollTemplates.clear();
    menu->OpenAllCharacters();
    EXPECT_EQ(Progress().PlayerLevel(), 0);
}

TEST_F(DeveloperModTest, OpenMaterialsOwnsEveryCatalogueIdForTheCurrentRagdollOnly) {
    RagdollMaterialsStore& store = RagdollMaterialsStore::Instance();
    // Owned beforehand for another ragdoll, to show that unlocking ragdoll 1 neither clears nor
    // extends what ragdoll 2 has.
    store.SetOwned(2, 5, true);
    Progress().SetCurrentRagdollIndex(1);
    menu->OpenMaterials();
    for (int id = 0; id < 12; ++id)
        EXPECT_TRUE(store.IsOwned(1, id)) << id;
    EXPECT_FALSE(store.IsOwned(1, 12));
    EXPECT_FALSE(store.IsOwned(0, 3));
    EXPECT_TRUE(store.IsOwned(2, 5));
    EXPECT_FALSE(store.IsOwned(2, 4));
    EXPECT_TRUE(log.Contains("[DeveloperMod] OpenMaterials: unlocked 0..11 for ragdoll 1"));
}

TEST_F(DeveloperModTest, GetMoneyAddsThroughTheEconomyAndDisableInterSetsTheNoAdsFlag) {
    menu->GetMoney(5000);
    // A zero amount leaves the wallet at 5000 but is still logged like any other.
    menu->GetMoney(0);
    EXPECT_EQ(Progress().Wallet(), 5000);
    EXPECT_TRUE(log.Contains("[DeveloperMod] GetMoney: +5000"));
    EXPECT_TRUE(log.Contains("[DeveloperMod] GetMoney: +0"));

    int writes = 0;
    save->InAppData->DataChanged.Add([&] { ++writes; });
    menu->DisableInter();
    // Setting a flag that is already set still raises DataChanged, hence two writes for two calls.
    menu->DisableInter();
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(nlohmann::json::parse(StoredText(SaveManager::InAppKey)).at("RemoveInterstitial"), true);
}

TEST(DeveloperModWithoutReferences, EveryActionEndsSilently) {
    engine::World world;
    world.BeginBatch();
    auto* menu = engine::GameObject::Create("Developer")->AddComponent<DeveloperMod>();
    world.EndBatch();
    // Capturing starts after the setup, so the empty log speaks for the four actions alone.
    engine::LogCapture log;
    menu->OpenAllCharacters();
    menu->OpenMaterials();
    menu->GetMoney(10);
    menu->DisableInter();
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
