#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/storage/SaveFile.h"
#include "game/Save/InAppData.h"
#include "game/Save/PlayerProgressData.h"
#include "game/Save/SharedRecordCodec.h"
#include "game/Save/SettingsData.h"
#include "game/Save/TechnicalData.h"
#include "game/Save/TutorialData.h"

#include <memory>

namespace Tumblewick {

// The save layer: holds the five records, loads them once at creation and writes a record back each time
// it raises DataChanged. Created before every other component so they can read Instance() in Awake.
class SaveManager : public engine::Component {
public:
    static constexpr int ExecutionOrder = -10000;

    // Records, as the designer set them up on the scene's save layer until a stored one replaces them.
    // Shared so a component that took a record at its creation keeps a valid one after a reset.
    std::shared_ptr<Tumblewick::TechnicalData> TechnicalData = std::make_shared<Tumblewick::TechnicalData>();
    std::shared_ptr<PlayerProgressData> PlayerData = std::make_shared<PlayerProgressData>();
    std::shared_ptr<Tumblewick::SettingsData> SettingsData = std::make_shared<Tumblewick::SettingsData>();
    std::shared_ptr<Tumblewick::InAppData> InAppData = std::make_shared<Tumblewick::InAppData>();
    std::shared_ptr<Tumblewick::TutorialData> TutorialData = std::make_shared<Tumblewick::TutorialData>();

    static void RegisterFields(engine::FieldRegistry<SaveManager>& r) {
        r.Field("TechnicalData", &SaveManager::TechnicalData)
            .Field("PlayerData", &SaveManager::PlayerData)
            .Field("SettingsData", &SaveManager::SettingsData)
            .Field("InAppData", &SaveManager::InAppData)
            .Field("TutorialData", &SaveManager::TutorialData);
    }

    // The single instance, or null (also once it has been destroyed).
    [[nodiscard]] static SaveManager* Instance() { return _instance.Get(); }

    // Where the records go. The application sets it at boot; without one, Awake opens save.db in the
    // data directory.
    static void UseSaveFile(std::shared_ptr<engine::SaveFile> file);
    [[nodiscard]] static std::shared_ptr<engine::SaveFile> CurrentSaveFile();

    // The file the records go to (null without one). Changes that belong together (a payout's wallet and
    // lifetime total) are made under an engine::SaveFile::Batch on it, so they reach the disk together.
    [[nodiscard]] engine::SaveFile* File() const { return _file.get(); }

    void SaveTechnicalData();
    void SaveSettingsData();
    void SavePlayerProgressData();
    void SaveInAppData();
    void SaveTutorialData();
    void SaveAllData();

    void LoadTechnicalData();
    void LoadSettingsData();
    void LoadPlayerProgressData();
    void LoadInAppData();
    void LoadTutorialData();
    void ResetPlayerProgressData();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr const char* TechnicalKey = "TechnicalData";
    static constexpr const char* SettingsKey = "SettingsData";
    static constexpr const char* PlayerKey = "PlayerData";
    static constexpr const char* OwnedMaterialsKey = "OwnedMaterialsByRagdoll";
    static constexpr const char* SelectedMaterialKey = "SelectedMaterialByRagdoll";
    static constexpr const char* InAppKey = "InAppData";
    static constexpr const char* TutorialKey = "TutorialData";

private:
    void EnsureDefaultMaterialUnlocked();
    void MergeOwnedMaterials();
    void MergeSelectedMaterials();
    void Subscribe();
    void Unsubscribe();

    static inline engine::Ref<SaveManager> _instance;
    std::shared_ptr<engine::SaveFile> _file;

    // The records whose DataChanged this layer listens to, so it removes exactly those handlers.
    struct Subscribed {
        std::shared_ptr<Tumblewick::TechnicalData> technical;
        std::shared_ptr<PlayerProgressData> progress;
        std::shared_ptr<Tumblewick::SettingsData> settings;
        std::shared_ptr<Tumblewick::InAppData> inApp;
        std::shared_ptr<Tumblewick::TutorialData> tutorial;
    } _subscribed;
};

} // namespace Tumblewick
