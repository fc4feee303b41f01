// The shipped hub's HUD and panels, headless: what shows in each phase, and what the panels' controls do to
// the saved records and the live game. Controls are pressed by their path in the scene.
#include "HubFixture.h"
#include "HubRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/ExternalLink.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/RagDoll/Materials/RagdollMaterial.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Save/SaveManager.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using Tumblewick::SaveManager;

// Drives the panels by scene path on the headless world of HubFixture. The helpers look objects up
// afresh on each call, and the checks read both the widgets and the records behind them, so a
// panel that only looks right does not pass.
class HubHud : public scenario_tests::HubFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        // Lets the loaded scene start up before a test touches it; the error check that follows
        // covers these frames as well as the load.
        world->StepFrames(30, scenario_tests::kHubFrame);
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    }
    [[nodiscard]] GameObject* At(const std::string& path) const {
        // The part before the first slash names a root object and the rest is looked up below it:
        // "HudControls/Money" finds HudControls, then Money. A path without a slash, such as
        // "SettingsPanel", yields the root itself.
        const size_t slash = path.find('/');
        GameObject* root = world->Find(path.substr(0, slash));
        if (!root || slash == std::string::npos)
            return root;
        Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    // Presses the button at the path; false when there is none.
    [[nodiscard]] bool Press(const std::string& path) const {
        GameObject* go = At(path);
        Button* button = go ? go->GetComponent<Button>() : nullptr;
        if (!button)
            return false;
        // Calls the button directly, with no pointer event. The true that follows says that a
        // button was found, not that it achieved anything: buying with an empty wallet returns
        // true as well.
        button->Press();
        return true;
    }
    // Asks for the whole chain of parents, so a child of a closed panel is not shown even if its
    // own flag is on. A missing object also counts as not shown, so a false result alone does not
    // prove that the path is right.
    [[nodiscard]] bool Shown(const std::string& path) const {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    [[nodiscard]] std::string TextAt(const std::string& path) const {
        GameObject* go = At(path);
        Text* text = go ? go->GetComponent<Text>() : nullptr;
        // The placeholder cannot match an expected label, so a wrong path shows up in the failure
        // message instead of crashing the test.
        return text ? text->text() : "<no text at " + path + ">";
    }
    // References into the live save records, not copies: a test can set up a state through them
    // and read back what a control wrote.
    static Tumblewick::PlayerProgressData& Progress() { return *SaveManager::Instance()->PlayerData; }
    static Tumblewick::SettingsData& Settings() { return *SaveManager::Instance()->SettingsData; }
    [[nodiscard]] Tumblewick::RagdollManager& Roster() const {
        return *world->FindObjectOfType<Tumblewick::RagdollManager>();
    }
};

constexpr const char* kLobby = "HudControls/LobbyButtons";
constexpr const char* kRagdollButtons = "HudControls/RagdollButtons";

// Follows one whole run through the HUD: lobby, tumble, results, respawn, lobby again. The counter
// is set just short of the bonus so that the same run also covers the lending of a material.
TEST_F(HubHud, TheLobbyButtonsGiveWayToTheRagdollButtonsWhileThePuppetTumblesAndTheWalletShowsThePayout) {
    EXPECT_EQ(TextAt("HudControls/Money"), "$ 0");
    EXPECT_TRUE(Shown(kLobby));
    EXPECT_FALSE(Shown(kRagdollButtons));
    Progress().SetTryCount(9); // this run is the tenth: a bonus material is lent after it

    ASSERT_TRUE(scenario_tests::WalkPuppetIntoGentleStartZone(*world));
    EXPECT_FALSE(Shown(kLobby));
    EXPECT_TRUE(Shown(kRagdollButtons));
    ASSERT_TRUE(scenario_tests::PlayUntilResults(*world));
    ASSERT_TRUE(Press("HUD/ResultsScreen/Root/Close"));
    auto* actor = world->FindObjectOfType<Tumblewick::RagdollActor>();
    // The respawn takes some frames after the results close. The limit of 600 keeps a respawn that
    // never comes from hanging the test; the assertion after the loop reports it.
    for (int frame = 0; frame < 10 * 60 && actor->ActiveRagdoll(); ++frame)
        world->StepFrames(1, scenario_tests::kHubFrame);
    ASSERT_FALSE(actor->ActiveRagdoll());
    // Gives the HUD a moment to follow the respawn before its buttons and labels are read.
    world->StepFrames(2, scenario_tests::kHubFrame);

    EXPECT_TRUE(Shown(kLobby));
    EXPECT_FALSE(Shown(kRagdollButtons));
    // Checked first because "$ 0" was already on the label at the start; only a positive wallet
    // shows that the payout reached it.
    ASSERT_GT(Progress().Wallet(), 0);
    EXPECT_EQ(TextAt("HudControls/Money"), "$ " + std::to_string(Progress().Wallet()));
    // The tenth try completes the round, so the counter starts again at 0 instead of showing
    // 10/10.
    EXPECT_EQ(TextAt("HudControls/TryBonus/Label"), "0/10");
    EXPECT_TRUE(Progress().IsBonusApplied());
    ASSERT_NE(Roster().GetCurrentMaterial(), nullptr);
    // The material is on the live ragdoll, not just noted in the save. It is the one on card 4 of
    // the material panel.
    EXPECT_EQ(Roster().GetCurrentMaterial()->MaterialName(), "Titanium");
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

TEST_F(HubHud, TheRagdollPanelSellsTheNextRagdollAndSwitchesToIt) {
    ASSERT_TRUE(Press("HudControls/LobbyButtons/RagdollsButton"));
    ASSERT_TRUE(Shown("RagdollPanel"));
    // Both arrays follow the roster order, so the index is at once the ragdoll's place, its card
    // and the player level that owns it.
    const char* names[] = {"Puppet", "Tiny", "Lanky", "Chunky", "Heavy", "Giant"};
    const char* prices[] = {"0", "500", "1500", "4000", "10000", "25000"};
    for (int i = 0; i < 6; ++i) {
        const std::string card = std::string("RagdollPanel/Sheet/Grid/Card_") + names[i];
        SCOPED_TRACE(card);
        EXPECT_EQ(TextAt(card + "/Name"), names[i]);
        EXPECT_EQ(TextAt(card + "/Price/Cost"), prices[i]);
        GameObject* icon = At(card + "/Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon->GetComponent<Image>()->sprite(), nullptr);
        // At level 0 only the next ragdoll, Tiny, is for sale. Puppet at 0 is owned and shows
        // neither button nor lock; those from 2 up stay locked until their turn comes.
        EXPECT_EQ(Shown(card + "/Buy"), i == 1);
        EXPECT_EQ(Shown(card + "/Lock"), i > 1);
    }

    ASSERT_TRUE(Press("RagdollPanel/Sheet/Grid/Card_Tiny/Buy")); // 500 with nothing in the wallet
    EXPECT_EQ(Progress().PlayerLevel(), 0);
    Progress().SetWallet(600);
    ASSERT_TRUE(Press("RagdollPanel/Sheet/Grid/Card_Tiny/Buy"));
    EXPECT_EQ(Progress().PlayerLevel(), 1);
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 1);
    // 600 less the price of 500. The purchase also selects the ragdoll, in the save and in the
    // live roster, without a further press.
    EXPECT_EQ(Progress().Wallet(), 100);
    EXPECT_EQ(TextAt("HudControls/Money"), "$ 100");
    EXPECT_EQ(Roster().CurrentIndex(), 1);
    EXPECT_TRUE(Shown("RagdollPanel/Sheet/Grid/Card_Tiny/Frame"));
    EXPECT_FALSE(Shown("RagdollPanel/Sheet/Grid/Card_Puppet/Frame"));
    // The offer moves up by one: at level 1, Lanky at index 2 trades its lock for a buy button.
    EXPECT_TRUE(Shown("RagdollPanel/Sheet/Grid/Card_Lanky/Buy"));

    ASSERT_TRUE(Press("RagdollPanel/Sheet/Grid/Card_Puppet")); // owned: selected and switched back
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 0);
    EXPECT_EQ(Roster().CurrentIndex(), 0);
    ASSERT_TRUE(Press("RagdollPanel/Sheet/Close"));
    EXPECT_FALSE(Shown("RagdollPanel"));
    // Runs the hub with the ragdoll switched back, so that errors which only appear in later
    // frames still reach the log check.
    world->StepFrames(5, scenario_tests::kHubFrame);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

TEST_F(HubHud, TheMaterialPanelPutsAnOwnedMaterialOnTheRagdollAndSavesTheChoice) {
    // Ragdoll 0 gets material 4. This is done before the panel opens, so the test does not depend
    // on cards refreshing while they are on screen.
    Tumblewick::RagdollMaterialsStore::Instance().SetOwned(0, 4, true);
    ASSERT_TRUE(Press("HudControls/LobbyButtons/MaterialsButton"));
    ASSERT_TRUE(Shown("MaterialPanel"));
    for (int id = 0; id < 7; ++id) {
        const std::string card = "MaterialPanel/Sheet/Grid/Card_" + std::to_string(id);
        SCOPED_TRACE(card);
        // Material 0 is open without having been granted; 4 is open because of the line above the
        // panel's opening.
        EXPECT_EQ(Shown(card + "/Lock"), id != 0 && id != 4);
        EXPECT_EQ(Shown(card + "/Frame"), id == 0);
        EXPECT_NE(At(card + "/Icon")->GetComponent<Image>()->sprite(), nullptr);
    }
    EXPECT_EQ(TextAt("MaterialPanel/Sheet/Info/Name"), "Default");

    ASSERT_TRUE(Press("MaterialPanel/Sheet/Grid/Card_2")); // locked: nothing
    // The press did find a button, yet the worn material must stay at 0.
    EXPECT_EQ(Roster().GetCurrentMaterial()->Id(), 0);
    ASSERT_TRUE(Press("MaterialPanel/Sheet/Grid/Card_4"));
    EXPECT_EQ(Roster().GetCurrentMaterial()->Id(), 4);
    // The choice is saved per ragdoll: key 0 is the ragdoll, 4 the material.
    EXPECT_EQ(Progress().SelectedMaterialByRagdoll()->at(0), 4);
    EXPECT_EQ(TextAt("MaterialPanel/Sheet/Info/Name"), "Titanium");
    EXPECT_EQ(TextAt("MaterialPanel/Sheet/Info/Tier"), "Mythical");
    EXPECT_TRUE(Shown("MaterialPanel/Sheet/Grid/Card_4/Frame"));
    EXPECT_FALSE(Shown("MaterialPanel/Sheet/Grid/Card_0/Frame"));
}

TEST_F(HubHud, TheSettingsTogglesAndSliderWriteTheSettingsAndTheSensitivityReachesTheLook) {
    ASSERT_TRUE(Press("HudControls/LobbyButtons/SettingsButton"));
    ASSERT_TRUE(Shown("SettingsPanel"));
    // Read before any press, so the checks ask for a flip and hold whatever the defaults are.
    const bool fx = Settings().IsFxMute(), music = Settings().IsMusicMute(), vibration = Settings().Vibration();
    ASSERT_TRUE(Press("SettingsPanel/Sheet/FxToggle"));
    ASSERT_TRUE(Press("SettingsPanel/Sheet/MusicToggle"));
    ASSERT_TRUE(Press("SettingsPanel/Sheet/VibrationToggle"));
    EXPECT_EQ(Settings().IsFxMute(), !fx);
    EXPECT_EQ(Settings().IsMusicMute(), !music);
    EXPECT_EQ(Settings().Vibration(), !vibration);
    EXPECT_EQ(Shown("SettingsPanel/Sheet/FxToggle/Off"), !fx);
    // The polarity differs from the mute flags. Vibration that was on is now off, so the Off mark
    // shows exactly when the old value was true; for the effects it shows when the old mute was
    // false.
    EXPECT_EQ(Shown("SettingsPanel/Sheet/VibrationToggle/Off"), vibration);

    At("SettingsPanel/Sheet/Sensitivity")->GetComponent<Slider>()->SetValue(0.35f);
    EXPECT_FLOAT_EQ(Settings().LookSensivity(), 0.35f);
    // The camera must have the new value straight away, as no frame is stepped between moving the
    // slider and this check.
    EXPECT_FLOAT_EQ(world->FindObjectOfType<Tumblewick::ExampleCharacterCamera>()->RotationSpeed, 0.35f);
    ASSERT_TRUE(Press("SettingsPanel/Sheet/Close"));
    EXPECT_FALSE(Shown("SettingsPanel"));
}

TEST_F(HubHud, TheDeveloperMenuOwnsEverythingAddsMoneyAndSwitchesTheAdsOff) {
    ASSERT_TRUE(Press("HudControls/LobbyButtons/SettingsButton"));
    ASSERT_TRUE(Press("SettingsPanel/Sheet/DeveloperButton")); // reached from the settings, as test builds do
    ASSERT_TRUE(Shown("DeveloperPanel"));
    ASSERT_TRUE(Press("DeveloperPanel/Sheet/OpenAllCharacters"));
    ASSERT_TRUE(Press("DeveloperPanel/Sheet/OpenMaterials"));
    ASSERT_TRUE(Press("DeveloperPanel/Sheet/GetMoney"));
    ASSERT_TRUE(Press("DeveloperPanel/Sheet/DisableInter"));
    // The level equals the highest index of the six ragdolls, which is what owning them all means
    // here.
    EXPECT_EQ(Progress().PlayerLevel(), 5);
    EXPECT_EQ(Progress().Wallet(), 10000);
    EXPECT_TRUE(SaveManager::Instance()->InAppData->RemoveInterstitial());
    for (int id = 0; id < 7; ++id)
        EXPECT_TRUE(Tumblewick::RagdollMaterialsStore::Instance().IsOwned(0, id)) << id;
    // Ragdoll 1 still lacks material 3, so opening the materials does not hand every one of them
    // to the whole roster.
    EXPECT_FALSE(Tumblewick::RagdollMaterialsStore::Instance().IsOwned(1, 3));
    ASSERT_TRUE(Press("DeveloperPanel/Sheet/Close"));
    EXPECT_FALSE(Shown("DeveloperPanel"));
    // The developer panel lies over the settings, and closing it leaves them open.
    EXPECT_TRUE(Shown("SettingsPanel"));
}

TEST_F(HubHud, TheSettingsCommunityButtonOpensTheChatInviteInTheBrowser) {
    std::vector<std::string> opened;
    // Stands in for the browser: records the address and reports success, so nothing is opened on
    // the machine running the test.
    ExternalLink::SetLauncher([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(Press("HudControls/LobbyButtons/SettingsButton"));
    // The result is kept and asserted only after the launcher is reset. The lambda refers to the
    // local vector, so it must not stay installed if a failed press ends the test early.
    const bool pressed = Press("SettingsPanel/Sheet/CommunityButton");
    ExternalLink::SetLauncher({});
    ASSERT_TRUE(pressed);
    // Exactly one link per press; being an assertion, it also guards the access to the first
    // element below.
    ASSERT_EQ(opened.size(), 1u);
    // A prefix test: rfind limited to position 0 gives 0 only when the text starts with the
    // scheme.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
    EXPECT_TRUE(Shown("SettingsPanel")); // the game stays where it was
}

} // namespace
