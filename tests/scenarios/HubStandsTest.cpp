// The hub's shop stands and sounds, played in process: the scene's own stands, economy, run flow and sound
// manager, walked into by the shipped input scripts, with the null audio device recording every sound.
#include "HubFixture.h"
#include "HubRun.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/character/CharacterMotor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/UISystem.h"
#include "game/Economy/EconomyManager.h"
#include "game/Economy/InWorldBodyPartmarket.h"
#include "game/Economy/InWorldRagdollMarket.h"
#include "game/Camera/ExampleCharacterCamera.h"
#include "game/RagDoll/RagdollManager.h"
#include "game/Save/RagdollMaterialsStore.h"
#include "game/Sounds/SoundManager.h"
#include "game/UI/MaterialRoulette/HorizontalRoulette.h"

#include <algorithm>
#include <vector>

namespace {

using namespace engine;
using Tumblewick::PlayerProgressData;
using Tumblewick::SaveManager;
using Tumblewick::SettingsData;
using Tumblewick::SoundManager;

class HubStands : public scenario_tests::HubFixture {
protected:
    HubStands() {
        auto owned = std::make_unique<NullAudioDevice>();
        audio = owned.get();
        world->AddSystem<AudioSystem>(std::move(owned));
        input = &world->AddSystem<InputSystem>();
        (void)UISystem::Of(*world);
    }

    // Writes records into the save file before the hub loads, as a player's earlier session left them.
    void Seed(int32_t wallet, bool fxMute = false, bool musicMute = false) const {
        const std::shared_ptr<SaveFile> file = SaveManager::CurrentSaveFile();
        PlayerProgressData progress;
        progress.SetWallet(wallet);
        ASSERT_TRUE(file->Save(SaveManager::PlayerKey, progress));
        SettingsData settings;
        settings.SetVibration(true);
        settings.SetLookSensivity(0.2f);
        settings.SetIsFxMute(fxMute);
        settings.SetIsMusicMute(musicMute);
        ASSERT_TRUE(file->Save(SaveManager::SettingsKey, settings));
    }
    void Play(const std::string& scriptName) {
        std::optional<InputScript> script =
            InputScript::Load(std::string(TW_SOURCE_DIR) + "/tests/data/input/" + scriptName);
        ASSERT_TRUE(script);
        input->PlayScript(std::move(*script));
    }
    void Load() {
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    }
    void Seconds(double s) { world->StepFrames(static_cast<int>(s * 60.0 + 0.5), 1.0 / 60.0); }

    PlayerProgressData& Progress() const { return *SaveManager::Instance()->PlayerData; }
    // Inactive until shown, so found through a stand that shows it.
    GameObject& Panel() const {
        return *world->FindObjectOfType<Tumblewick::InWorldBodyPartmarket>()->_notEnoughtMoneyPanel.Get();
    }
    SoundManager& Sounds() const { return *SoundManager::Instance(); }

    // How often the device was asked to play any of these sources' clips since the last Forget().
    [[nodiscard]] int PlaysOf(const std::vector<const AudioSource*>& sources) const {
        int n = 0;
        for (const auto& play : audio->Plays())
            for (const AudioSource* source : sources)
                n += source && play.clip == source->clip().get();
        return n;
    }
    [[nodiscard]] int FracturePlays() const {
        std::vector<const AudioSource*> sources;
        for (const auto& s : Sounds()._fractureSound)
            sources.push_back(s.Get());
        return PlaysOf(sources);
    }
    [[nodiscard]] int MoneyPlays() const { return PlaysOf({Sounds()._moneySound.Get()}); }
    [[nodiscard]] int ClipPlays(const std::shared_ptr<AudioClip>& clip) const {
        int n = 0;
        for (const auto& play : audio->Plays())
            n += play.clip == clip.get();
        return n;
    }
    // The roulette panel opened and a full-price spin started on it, as its SPIN button does; null (with a
    // failure) when the hub has no roulette.
    Tumblewick::HorizontalRoulette* StartFullSpin() {
        auto* roulette = world->FindObjectOfType<Tumblewick::HorizontalRoulette>(true);
        EXPECT_NE(roulette, nullptr);
        if (!roulette)
            return nullptr;
        roulette->gameObject().SetActive(true);
        Seconds(0.2);
        roulette->StartSpinFull();
        return roulette;
    }
    // A line of the roulette stand's sign, as the world draws it.
    [[nodiscard]] std::string RouletteSign(const std::string& line) const {
        const Transform* label = world->Find("Stand_Roulette")->transform().Find(line);
        return label ? label->gameObject().GetComponent<TextLabel>()->text() : "<no " + line + " label>";
    }

    // After a run the character stands at the slope's respawn point: back to the plaza, facing the slopes
    // as at the start, so the stand scripts walk from where they begin.
    void BackToSpawn() {
        for (int frame = 0; frame < 600 && Tumblewick::RagdollManager::GetActiveRagdollActor()->ActiveRagdoll(); ++frame)
            world->StepFrames(1, 1.0 / 60.0);
        ASSERT_FALSE(Tumblewick::RagdollManager::GetActiveRagdollActor()->ActiveRagdoll()) << "the puppet never came back";
        auto* motor = world->Find("Player")->GetComponent<CharacterMotor>();
        motor->SetPositionAndRotation(world->Find("SpawnPoint")->transform().position(), Quaternion::Identity());
        world->FindObjectOfType<Tumblewick::ExampleCharacterCamera>()->PlanarDirection = Vector3::Forward();
        Seconds(0.5);
    }
    // What HubSkullStand.json does, from now (a script's times count from the start of the run).
    void WalkRightIntoTheSkullStand() {
        input->Post({.type = InputEvent::Type::KeyDown, .key = KeyCode::D});
        Seconds(1.5);
        input->Post({.type = InputEvent::Type::KeyUp, .key = KeyCode::D});
        Seconds(2.0);
    }

    NullAudioDevice* audio = nullptr;
    InputSystem* input = nullptr;
};

// Walking right from the spawn point the puppet enters the skull stand: one level bought at its first price.
TEST_F(HubStands, AWalkIntoTheSkullStandBuysTheFirstLevelAtItsPrice) {
    ASSERT_NO_FATAL_FAILURE(Seed(1000));
    ASSERT_NO_FATAL_FAILURE(Play("HubSkullStand.json"));
    ASSERT_NO_FATAL_FAILURE(Load());
    Seconds(4.0);
    EXPECT_EQ(Progress().Skull(), 1);
    EXPECT_EQ(Progress().Wallet(), 1000 - 150);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_EQ(MoneyPlays(), 1) << "the purchase sounds";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

// Walking left the puppet enters the ragdoll stand: the next ragdoll is bought, the character is back at the
// spawn point with that ragdoll hanging from it, and the stand offers the one after.
TEST_F(HubStands, AWalkIntoTheRagdollStandBuysTheNextRagdollAndItHangsFromTheCharacter) {
    ASSERT_NO_FATAL_FAILURE(Seed(2000));
    ASSERT_NO_FATAL_FAILURE(Play("HubRagdollStand.json"));
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(RouletteSign("Price"), "$ 300") << "a spin's price on the first ragdoll";
    Seconds(4.0);
    EXPECT_EQ(Progress().PlayerLevel(), 1);
    EXPECT_EQ(Progress().CurrentRagdollIndex(), 1);
    EXPECT_EQ(Progress().Wallet(), 2000 - 500);
    EXPECT_EQ(RouletteSign("Price"), "$ 400") << "the roulette's sign follows the ragdoll in use";
    auto* roster = world->FindObjectOfType<Tumblewick::RagdollManager>();
    ASSERT_NE(roster, nullptr);
    ASSERT_NE(roster->CurrentInstance(), nullptr);
    EXPECT_EQ(roster->CurrentInstance()->Name(), "Ragdoll_Tiny");
    Tumblewick::RagdollActor* actor = Tumblewick::RagdollManager::GetActiveRagdollActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_FALSE(actor->ActiveRagdoll()) << "hanging, not loose";
    const Vector3 anchor = world->Find("Anchor")->transform().position();
    EXPECT_LT((actor->transform().position() - anchor).Magnitude(), 0.3f) << "not hanging from the anchor";
    auto* stand = world->FindObjectOfType<Tumblewick::InWorldRagdollMarket>();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->NextLevel(), 2);
    for (size_t i = 0; i < stand->_ragdollsDemo.size(); ++i)
        EXPECT_EQ(stand->_ragdollsDemo[i]->activeSelf(), i == 2) << "demo " << i;
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

// Too little money: nothing is spent, the panel comes up, and its own button closes it.
class HubStandsShortOfMoney : public HubStands, public ::testing::WithParamInterface<const char*> {};

TEST_P(HubStandsShortOfMoney, ShowsThePanelWhichItsButtonCloses) {
    ASSERT_NO_FATAL_FAILURE(Seed(100));
    ASSERT_NO_FATAL_FAILURE(Play(GetParam()));
    ASSERT_NO_FATAL_FAILURE(Load());
    Seconds(4.0);
    EXPECT_EQ(Progress().Wallet(), 100);
    EXPECT_EQ(Progress().Skull(), 0);
    EXPECT_EQ(Progress().PlayerLevel(), 0);
    EXPECT_TRUE(Panel().activeSelf());
    EXPECT_EQ(MoneyPlays(), 0);

    std::optional<InputScript> close =
        InputScript::Parse(R"({"events": [{"time": 0.1, "click": "NotEnoughMoneyPanel/Sheet/Ok"}]})", "close");
    ASSERT_TRUE(close);
    input->PlayScript(std::move(*close));
    Seconds(0.5);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

INSTANTIATE_TEST_SUITE_P(BothStands, HubStandsShortOfMoney,
                         ::testing::Values("HubSkullStand.json", "HubRagdollStand.json"));

// A run of the scene: cracks while the puppet tumbles, the money sound on the payout and on a purchase; the
// music plays throughout.
TEST_F(HubStands, FracturesPayoutsAndPurchasesSoundAndTheMusicPlays) {
    ASSERT_NO_FATAL_FAILURE(Seed(0));
    ASSERT_NO_FATAL_FAILURE(Load());
    Seconds(0.5);
    ASSERT_TRUE(Sounds()._music->isPlaying());
    ASSERT_TRUE(scenario_tests::WalkPuppetIntoGentleStartZone(*world));
    ASSERT_TRUE(scenario_tests::PlayUntilResults(*world));
    EXPECT_GT(FracturePlays(), 0) << "the tumble broke bones in silence";
    EXPECT_EQ(MoneyPlays(), 0) << "nothing is paid before the results are confirmed";
    const int fracturesInRun = FracturePlays();
    Tumblewick::ResultsPanel* results = scenario_tests::HubResultsScreen(*world);
    results->OnCloseClicked();
    Seconds(1.0);
    EXPECT_EQ(MoneyPlays(), 1) << "the payout sounds";
    EXPECT_EQ(FracturePlays(), fracturesInRun) << "no cracks while scoring is off";

    Progress().SetWallet(500);
    ASSERT_NO_FATAL_FAILURE(BackToSpawn());
    WalkRightIntoTheSkullStand();
    EXPECT_EQ(Progress().Skull(), 1);
    EXPECT_EQ(MoneyPlays(), 2) << "the purchase sounds";
    EXPECT_TRUE(Sounds()._music->isPlaying());
    EXPECT_FALSE(Sounds()._music->mute());
}

TEST_F(HubStands, WithEffectsMutedNothingButTheMusicSounds) {
    ASSERT_NO_FATAL_FAILURE(Seed(500, /*fxMute=*/true));
    ASSERT_NO_FATAL_FAILURE(Load());
    Seconds(0.5);
    ASSERT_TRUE(scenario_tests::WalkPuppetIntoGentleStartZone(*world));
    ASSERT_TRUE(scenario_tests::PlayUntilResults(*world));
    scenario_tests::HubResultsScreen(*world)->OnCloseClicked();
    Seconds(1.0);
    ASSERT_NO_FATAL_FAILURE(BackToSpawn());
    WalkRightIntoTheSkullStand();
    EXPECT_EQ(Progress().Skull(), 1) << "the purchase itself still happens";
    EXPECT_EQ(FracturePlays(), 0);
    EXPECT_EQ(MoneyPlays(), 0);
    EXPECT_TRUE(Sounds()._music->isPlaying());
    EXPECT_FALSE(Sounds()._music->mute());
}

// The roulette stand's sign: the spin price of the ragdoll in use and how many of the materials it owns, both
// following the progress record.
TEST_F(HubStands, TheRouletteSignShowsTheSpinPriceAndTheOwnedMaterialsOfTheRagdollInUse) {
    ASSERT_NO_FATAL_FAILURE(Seed(0));
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(RouletteSign("Price"), "$ 300");
    EXPECT_EQ(RouletteSign("Owned"), "1/7") << "the puppet wears the default of the seven";
    Tumblewick::RagdollMaterialsStore::Instance().SetOwnedForCurrent(4, true);
    EXPECT_EQ(RouletteSign("Owned"), "2/7");
    Progress().SetCurrentRagdollIndex(3);
    EXPECT_EQ(RouletteSign("Price"), "$ 1 600");
    EXPECT_EQ(RouletteSign("Owned"), "0/7") << "what the puppet owns is its own";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

// The roulette plays its ticks and its win on a source of its own, under the same effects mute.
class HubRouletteSounds : public HubStands, public ::testing::WithParamInterface<bool> {};

TEST_P(HubRouletteSounds, TicksAndTheWinFollowTheEffectsMute) {
    const bool fxMute = GetParam();
    ASSERT_NO_FATAL_FAILURE(Seed(1000, fxMute));
    ASSERT_NO_FATAL_FAILURE(Load());
    Tumblewick::HorizontalRoulette* roulette = StartFullSpin();
    ASSERT_NE(roulette, nullptr);
    ASSERT_TRUE(roulette->IsSpinning());
    Seconds(roulette->_spinDuration + 1.0);
    ASSERT_FALSE(roulette->IsSpinning());
    EXPECT_EQ(Progress().Wallet(), 1000 - 300) << "the spin itself happens";
    if (fxMute) {
        EXPECT_EQ(ClipPlays(roulette->_tickClip), 0);
        EXPECT_EQ(ClipPlays(roulette->_winBounceClip), 0);
    } else {
        EXPECT_GT(ClipPlays(roulette->_tickClip), 10) << "a tick for each card passing the pointer";
        EXPECT_EQ(ClipPlays(roulette->_winBounceClip), 1);
    }
    EXPECT_TRUE(Sounds()._music->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

INSTANTIATE_TEST_SUITE_P(EffectsOnAndMuted, HubRouletteSounds, ::testing::Bool());

// Closing the game while the strip runs: the spin was paid for, so the save keeps both the price taken and
// the material it lands on.
TEST_F(HubStands, QuittingDuringASpinKeepsTheMaterialThePriceWasTakenFor) {
    ASSERT_NO_FATAL_FAILURE(Seed(1000));
    ASSERT_NO_FATAL_FAILURE(Load());
    Tumblewick::HorizontalRoulette* roulette = StartFullSpin();
    ASSERT_NE(roulette, nullptr);
    Seconds(0.5);
    ASSERT_TRUE(roulette->IsSpinning());
    world.reset(); // the game quits

    PlayerProgressData saved;
    ASSERT_TRUE(save.file().Load(SaveManager::PlayerKey, saved));
    EXPECT_EQ(saved.Wallet(), 1000 - 300);
    ASSERT_TRUE(saved.OwnedMaterialsByRagdoll() && saved.OwnedMaterialsByRagdoll()->contains(0));
    const std::vector<bool>& owned = *saved.OwnedMaterialsByRagdoll()->at(0);
    EXPECT_EQ(std::count(owned.begin(), owned.end(), true), 2) << "the default and the material won";
}

TEST_F(HubStands, TheMusicMuteActsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Seed(0, false, /*musicMute=*/true));
    ASSERT_NO_FATAL_FAILURE(Load());
    Seconds(0.2);
    EXPECT_TRUE(Sounds()._music->mute()) << "a saved mute holds from the start";
    SaveManager::Instance()->SettingsData->SetIsMusicMute(false);
    EXPECT_FALSE(Sounds()._music->mute());
    SaveManager::Instance()->SettingsData->SetIsMusicMute(true);
    EXPECT_TRUE(Sounds()._music->mute());
    EXPECT_TRUE(Sounds()._music->isPlaying()) << "muted, not stopped";
}

// What each stand shows when a later session opens the hub at that point of the game: the next ragdoll (its
// demo alone on the stand, its index and price) or, with every ragdoll owned, nothing left to offer; a bone
// stand at its last level is sold out.
struct SavedStage {
    int32_t playerLevel;
    int32_t boneLevel;
    int offeredDemo; // -1: none
    const char* ragdollLevel;
    const char* ragdollPrice;
    const char* boneLevelText;
    const char* bonePrice; // the skull stand's
};

class HubStandsAtStage : public HubStands, public ::testing::WithParamInterface<SavedStage> {};

TEST_P(HubStandsAtStage, ShowWhatIsLeftToBuy) {
    const SavedStage& stage = GetParam();
    PlayerProgressData progress;
    progress.SetWallet(100000);
    progress.SetPlayerLevel(stage.playerLevel);
    progress.SetCurrentRagdollIndex(stage.playerLevel);
    progress.SetSkull(stage.boneLevel);
    progress.SetRibCage(stage.boneLevel);
    progress.SetArm(stage.boneLevel);
    progress.SetLeg(stage.boneLevel);
    ASSERT_TRUE(SaveManager::CurrentSaveFile()->Save(SaveManager::PlayerKey, progress));
    ASSERT_NO_FATAL_FAILURE(Load());
    Seconds(0.1);

    auto* stand = world->FindObjectOfType<Tumblewick::InWorldRagdollMarket>();
    ASSERT_NE(stand, nullptr);
    for (size_t i = 0; i < stand->_ragdollsDemo.size(); ++i)
        EXPECT_EQ(stand->_ragdollsDemo[i]->activeSelf(), static_cast<int>(i) == stage.offeredDemo) << "demo " << i;
    EXPECT_EQ(stand->_levelText->text(), stage.ragdollLevel);
    EXPECT_EQ(stand->_priceText->text(), stage.ragdollPrice);
    for (auto* bone : world->FindObjectsOfType<Tumblewick::InWorldBodyPartmarket>()) {
        SCOPED_TRACE(bone->gameObject().Name());
        EXPECT_EQ(bone->_levelText->text(), stage.boneLevelText);
        if (bone->_type == Tumblewick::BoneType::Skull) {
            EXPECT_EQ(bone->_priceText->text(), stage.bonePrice);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
}

INSTANTIATE_TEST_SUITE_P(
    FromStartToEnd, HubStandsAtStage,
    ::testing::Values(SavedStage{0, 0, 1, "1", "$ 500", "LvL. 1", "$ 150"},
                      SavedStage{3, 5, 4, "4", "$ 10000", "LvL. 6", "$ 600"},
                      SavedStage{4, 9, 5, "5", "$ 25000", "Coming soon", "******"},
                      SavedStage{5, 9, -1, "Coming soon", "******", "Coming soon", "******"}));

} // namespace
