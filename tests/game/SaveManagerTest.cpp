/*
 * Checks how the game's records travel between memory and storage. Changing a record raises its
 * change event, and the save layer answers by writing the record out as JSON text. Tests read that
 * text directly, or plant their own text and call Restart, which loads everything into a new set
 * of records. The player's progress also has two lists stored under their own names, one of owned
 * materials and one of the selected material for each ragdoll. In memory the owned list is a row
 * of flags, while the stored form lists the indices that are set.
 */
#include "GameFixture.h"

#include "game/Save/RagdollMaterialsStore.h"

#include <nlohmann/json.hpp>

namespace {

using namespace Tumblewick;
using game_tests::SavedGameTest;
using Flags = std::vector<bool>;

// Comparing parsed values ignores spacing and key order. Text that is empty or broken makes the
// parser throw, so a record that was not written fails the test.
nlohmann::json Parse(const std::string& text) { return nlohmann::json::parse(text); }

using SaveLayer = SavedGameTest;

TEST_F(SaveLayer, FreshInstallWritesProgressAndListsThenARestartFindsEverything) {
    // Fresh install: only the progress record and its two lists are written at start-up.
    EXPECT_EQ(Parse(StoredText("OwnedMaterialsByRagdoll")), Parse(R"([{"RagdollIndex":0,"OwnedIndices":[0]}])"));
    EXPECT_EQ(Parse(StoredText("SelectedMaterialByRagdoll")), Parse(R"([{"RagdollIndex":0,"SelectedIndex":0}])"));
    // Settings have no stored text until one of them changes.
    EXPECT_TRUE(StoredText("SettingsData").empty());

    save->PlayerData->SetWallet(1234);
    save->PlayerData->SetCurrentRagdollIndex(2);
    // Setting index 3 stretches the flags to four entries; together with the default material 0
    // they read true, false, false, true after the restart.
    RagdollMaterialsStore::Instance().SetOwned(2, 3, true);
    (*save->PlayerData->SelectedMaterialByRagdoll())[2] = 3;
    // The selection above was written straight into the map, so the change has to be announced by
    // hand to be saved.
    save->PlayerData->NotifyDataChanged();
    save->SettingsData->SetLookSensivity(0.35f);
    save->TechnicalData->SetFirstRunDone(true);
    save->TutorialData->SetThirdTutorialStep(true);
    save->InAppData->SetRemoveInterstitial(true);

    Restart();
    const PlayerProgressData& p = *save->PlayerData;
    EXPECT_EQ(p.Wallet(), 1234);
    EXPECT_EQ(p.CurrentRagdollIndex(), 2);
    EXPECT_EQ(*(*p.OwnedMaterialsByRagdoll()).at(2), (Flags{true, false, false, true}));
    EXPECT_EQ((*p.SelectedMaterialByRagdoll()).at(2), 3);
    EXPECT_EQ(*(*p.OwnedMaterialsByRagdoll()).at(0), (Flags{true}));
    EXPECT_FLOAT_EQ(save->SettingsData->LookSensivity(), 0.35f);
    EXPECT_TRUE(save->TechnicalData->FirstRunDone());
    EXPECT_TRUE(save->TutorialData->ThirdTutorialStep());
    EXPECT_TRUE(save->InAppData->RemoveInterstitial());
}

// Compares exact text, because the key names and their order are part of the stored format.
// Changing one field writes the whole record, defaults included.
TEST_F(SaveLayer, StoredFormKeepsNamesAndOrderIncludingTheDoubledTechnicalFlags) {
    save->TechnicalData->SetFirstFinishDone(true);
    EXPECT_EQ(StoredText("TechnicalData"),
              R"({"_firstRunDone":false,"_firstFinishDone":true,"FirstRunDone":false,"FirstFinishDone":true})");
    save->SettingsData->SetIsFxMute(true);
    EXPECT_EQ(StoredText("SettingsData"),
              R"({"InverseLook":false,"Vibration":false,"LookSensivity":0.0,"IsFxMute":true,"IsMusicMute":false})");
    // The ordered parser keeps the keys as they stand in the text; the plain one would sort them
    // by name.
    auto player = nlohmann::ordered_json::parse(StoredText("PlayerData"));
    std::vector<std::string> names;
    for (auto& [name, value] : player.items())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Wallet", "TotalMoney", "CurrentRagdollIndex", "PlayerLevel", "Skull",
                                               "RibCage", "Arm", "Leg", "TryCount", "OwnedMaterialsByRagdoll",
                                               "SelectedMaterialByRagdoll", "PendingBonusTier",
                                               "BaseMaterialIdForRevert", "IsBonusApplied", "AppliedBonusTier",
                                               "AfkTries"}));
}

TEST_F(SaveLayer, SettingAnUnchangedWalletStillRaisesAndSaves) {
    // Damages the stored list on purpose. Finding it whole again at the end proves that setting
    // the same wallet value really wrote to storage, and that saving the progress rewrites its
    // lists too.
    file->SaveText("OwnedMaterialsByRagdoll", "[]");
    int walletEvents = 0, dataEvents = 0;
    save->PlayerData->WalletChanged.Add([&](int32_t) { ++walletEvents; });
    save->PlayerData->DataChanged.Add([&] { ++dataEvents; });
    save->PlayerData->SetWallet(save->PlayerData->Wallet());
    EXPECT_EQ(walletEvents, 1);
    EXPECT_EQ(dataEvents, 1);
    EXPECT_EQ(Parse(StoredText("OwnedMaterialsByRagdoll")), Parse(R"([{"RagdollIndex":0,"OwnedIndices":[0]}])"));
}

// The texts are planted in storage behind the live records, so they take effect at the restart. An
// entry that is null or has no OwnedIndices is skipped.
TEST_F(SaveLayer, StoredListsMergeAndTheDefaultMaterialRuleFillsGaps) {
    file->SaveText("PlayerData", R"({"Wallet":50,"CurrentRagdollIndex":1})");
    file->SaveText("OwnedMaterialsByRagdoll", R"([
        {"RagdollIndex":2,"OwnedIndices":[3,1]},
        {"RagdollIndex":4,"OwnedIndices":[]},
        {"RagdollIndex":5,"OwnedIndices":[-3]},
        null,
        {"RagdollIndex":6}])");
    file->SaveText("SelectedMaterialByRagdoll", R"([{"RagdollIndex":2,"SelectedIndex":1}])");
    Restart();
    const auto& owned = *save->PlayerData->OwnedMaterialsByRagdoll();
    const auto& selected = *save->PlayerData->SelectedMaterialByRagdoll();
    EXPECT_EQ(save->PlayerData->Wallet(), 50);
    EXPECT_EQ(*owned.at(1), (Flags{true})); // the current ragdoll, with no entry
    EXPECT_EQ(selected.at(1), 0);
    // Stored as [3,1]: the order does not matter, the gap at 2 reads as not owned, and the default
    // material 0 is added.
    EXPECT_EQ(*owned.at(2), (Flags{true, true, false, true}));
    EXPECT_EQ(selected.at(2), 1);
    // Empty and all-negative lists become one owned default material, with no selection added.
    EXPECT_EQ(*owned.at(4), (Flags{true}));
    EXPECT_EQ(*owned.at(5), (Flags{true}));
    EXPECT_FALSE(selected.contains(4));
    EXPECT_FALSE(owned.contains(6));
    // The rule changed things, so it saved them.
    EXPECT_NE(StoredText("OwnedMaterialsByRagdoll").find(R"({"RagdollIndex":1,"OwnedIndices":[0]})"),
              std::string::npos);
}

// The flags run up to the highest index, so accepting 2000000000 would ask for about two billion
// of them. The bad index is dropped alone, and its neighbour 2 still loads.
TEST_F(SaveLayer, HugeMaterialIndicesAreIgnoredWithAWarning) {
    file->SaveText("OwnedMaterialsByRagdoll", R"([{"RagdollIndex":0,"OwnedIndices":[2,2000000000]}])");
    // Capturing starts before the restart, since the first warning comes from loading.
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(*(*save->PlayerData->OwnedMaterialsByRagdoll()).at(0), (Flags{true, false, true}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "2000000000"), 1);
    RagdollMaterialsStore::Instance().SetOwned(0, 5000, true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "5000"), 1);
    // SetOwned refuses 5000 as well, and the list keeps its three flags.
    EXPECT_EQ((*save->PlayerData->OwnedMaterialsByRagdoll()).at(0)->size(), 3u);
}

TEST_F(SaveLayer, UnreadableRecordLoadsAsMissingWithAWarningAndTheSceneValueStays) {
    file->SaveText("SettingsData", "{not json");
    // Puts 0.7 on the new layer the way a scene would, so a failed load that reset the field would
    // be noticed.
    sceneSetup = [](SaveManager& s) { s.SettingsData->_lookSensivity = 0.7f; };
    engine::LogCapture log;
    Restart();
    EXPECT_FLOAT_EQ(save->SettingsData->LookSensivity(), 0.7f);
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "SettingsData"), 1);
}

TEST_F(SaveLayer, SecondSaveLayerDestroysItselfAndTheFirstKeepsItsRecords) {
    auto first = save->PlayerData;
    engine::GameObject* dup = engine::GameObject::Create("SaveManager (2)");
    auto* second = dup->AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::Instance(), save);
    // The duplicate is looked for after a frame has passed, which gives its destruction time to
    // take effect.
    world->StepFrames(1);
    EXPECT_EQ(world->Find("SaveManager (2)"), nullptr);
    // Compares the record itself and not its values: the first layer must still hold the same
    // object.
    EXPECT_EQ(save->PlayerData, first);
    (void)second;
}

TEST_F(SaveLayer, ResetReplacesTheRecordAndKeepsSavingItsChanges) {
    save->PlayerData->SetWallet(900);
    save->ResetPlayerProgressData();
    EXPECT_EQ(Parse(StoredText("PlayerData"))["Wallet"], 0);
    // The reset has put a new record in place, so this save shows that the layer listens to the
    // new one too.
    save->PlayerData->SetWallet(77);
    EXPECT_EQ(Parse(StoredText("PlayerData"))["Wallet"], 77);
}

TEST_F(SaveLayer, DisabledLayerStopsSaving) {
    save->SetEnabled(false);
    save->PlayerData->SetWallet(5);
    // The value 5 reached the record in memory, but storage still holds the 0 written at start-up.
    EXPECT_EQ(Parse(StoredText("PlayerData"))["Wallet"], 0);
    save->SetEnabled(true);
    save->PlayerData->SetWallet(6);
    EXPECT_EQ(Parse(StoredText("PlayerData"))["Wallet"], 6);
}

} // namespace
