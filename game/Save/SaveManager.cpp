/*
 * Loads five records from one save file when the component wakes and writes a record back when it
 * raises DataChanged. Awake picks the file, fills in null records and loads them; OnEnable then
 * attaches the save handlers, which has to come after the loads because a load replaces the record
 * pointers. Player progress takes more steps: its material maps are also kept as entry lists under
 * two keys, which are merged over the loaded record before material 0 is unlocked. Without a file,
 * saves and loads do nothing and the records live in memory only.
 */
#include "game/Save/SaveManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/storage/SaveFile.h"
#include "game/Save/RagdollMaterialEntries.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Tumblewick {
namespace {

// Held in a function-local static, so it exists from the first call on and outlasts any one
// SaveManager.
std::shared_ptr<engine::SaveFile>& ConfiguredFile() {
    static std::shared_ptr<engine::SaveFile> file;
    return file;
}

// Material 0 of one ragdoll's flag array; true when anything changed.
bool EnsureFirstFlag(std::optional<std::vector<bool>>& flags) {
    // Null and empty both become a one-element array. An existing array keeps its other flags:
    // {false, true} turns into {true, true}.
    if (!flags || flags->empty()) {
        flags = std::vector<bool>{true};
        return true;
    }
    if (!(*flags)[0]) {
        (*flags)[0] = true;
        return true;
    }
    return false;
}

template <typename Record>
void StoreRecord(engine::SaveFile* file, const char* key, const Record& record) {
    if (file)
        file->Save(key, record);
}

// Reads into a fresh record and swaps it in only when Load succeeds. With a missing key or a
// failed load, the current record, such as the designer's values, stays untouched.
template <typename Record>
void LoadRecord(engine::SaveFile* file, const char* key, std::shared_ptr<Record>& record) {
    if (!file || !file->HasKey(key))
        return;
    auto fresh = std::make_shared<Record>();
    if (file->Load(key, *fresh))
        record = std::move(fresh);
}

} // namespace

// Awake copies this pointer into _file, so a file set later does not reach a manager that is
// already awake.
void SaveManager::UseSaveFile(std::shared_ptr<engine::SaveFile> file) { ConfiguredFile() = std::move(file); }

std::shared_ptr<engine::SaveFile> SaveManager::CurrentSaveFile() { return ConfiguredFile(); }

void SaveManager::Awake() {
    // A second save layer removes its own object and returns before it touches the file; the first
    // one stays the instance.
    if (_instance) {
        engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    _file = ConfiguredFile();
    if (!_file) {
        // Nobody opened one (a tool, a test scene): use the data directory the environment names.
        if (auto dir = engine::DataDirectory::ResolveForProcess()) {
            // Published as the configured file too, so CurrentSaveFile returns it and a later
            // manager reuses it instead of opening another.
            _file = std::shared_ptr<engine::SaveFile>(engine::SaveFile::Open(*dir));
            ConfiguredFile() = _file;
        } else {
            engine::LogError("[SaveManager] No data directory; progress will not be kept.");
        }
    }
    // The pointers are public and may have been set to null. Later code dereferences them
    // unchecked, and a load that finds nothing leaves them as they are, so each must be filled
    // before the loads. The type is written with its namespace because the member of the same name
    // hides it.
    if (!TechnicalData)
        TechnicalData = std::make_shared<Tumblewick::TechnicalData>();
    if (!PlayerData)
        PlayerData = std::make_shared<PlayerProgressData>();
    if (!SettingsData)
        SettingsData = std::make_shared<Tumblewick::SettingsData>();
    if (!InAppData)
        InAppData = std::make_shared<Tumblewick::InAppData>();
    if (!TutorialData)
        TutorialData = std::make_shared<Tumblewick::TutorialData>();
    LoadTechnicalData();
    LoadSettingsData();
    LoadPlayerProgressData();
    LoadInAppData();
    LoadTutorialData();
}

void SaveManager::OnEnable() { Subscribe(); }
void SaveManager::OnDisable() { Unsubscribe(); }

void SaveManager::Subscribe() {
    // Drops earlier handlers first, so a repeated call does not make one change save twice.
    Unsubscribe();
    // Holds the very records that get handlers, so Unsubscribe still reaches them after a public
    // pointer has moved on to another record.
    _subscribed = {TechnicalData, PlayerData, SettingsData, InAppData, TutorialData};
    PlayerData->DataChanged.Add(this, &SaveManager::SavePlayerProgressData);
    TechnicalData->DataChanged.Add(this, &SaveManager::SaveTechnicalData);
    SettingsData->DataChanged.Add(this, &SaveManager::SaveSettingsData);
    InAppData->DataChanged.Add(this, &SaveManager::SaveInAppData);
    TutorialData->DataChanged.Add(this, &SaveManager::SaveTutorialData);
}

void SaveManager::Unsubscribe() {
    if (_subscribed.progress)
        _subscribed.progress->DataChanged.Remove(this, &SaveManager::SavePlayerProgressData);
    if (_subscribed.technical)
        _subscribed.technical->DataChanged.Remove(this, &SaveManager::SaveTechnicalData);
    if (_subscribed.settings)
        _subscribed.settings->DataChanged.Remove(this, &SaveManager::SaveSettingsData);
    if (_subscribed.inApp)
        _subscribed.inApp->DataChanged.Remove(this, &SaveManager::SaveInAppData);
    if (_subscribed.tutorial)
        _subscribed.tutorial->DataChanged.Remove(this, &SaveManager::SaveTutorialData);
    _subscribed = {};
}

void SaveManager::SaveTechnicalData() { StoreRecord(_file.get(), TechnicalKey, *TechnicalData); }
void SaveManager::SaveSettingsData() { StoreRecord(_file.get(), SettingsKey, *SettingsData); }
void SaveManager::SaveInAppData() { StoreRecord(_file.get(), InAppKey, *InAppData); }
void SaveManager::SaveTutorialData() { StoreRecord(_file.get(), TutorialKey, *TutorialData); }

void SaveManager::SavePlayerProgressData() {
    if (!_file)
        return;
    const PlayerProgressData& data = *PlayerData;
    // The record and its two lists are one save: a crash between them would let older lists replace
    // newer ownership at the next load.
    engine::SaveFile::Batch batch(_file.get());
    _file->Save(PlayerKey, data);
    if (const auto& owned = data.OwnedMaterialsByRagdoll()) {
        std::vector<RagdollMaterialsOwnedEntry> entries;
        for (const auto& [ragdoll, flags] : *owned) {
            // A null array gets no entry, so at the next load this ragdoll keeps what the main
            // record says.
            if (!flags)
                continue;
            RagdollMaterialsOwnedEntry entry;
            entry.RagdollIndex = ragdoll;
            // Creates the list even when no flag is set. Flags {true, false, true} are written as
            // [0, 2], all-false flags as an empty list.
            entry.OwnedIndices.emplace();
            for (size_t i = 0; i < flags->size(); ++i)
                if ((*flags)[i])
                    entry.OwnedIndices->push_back(static_cast<int32_t>(i));
            entries.push_back(std::move(entry));
        }
        _file->Save(OwnedMaterialsKey, entries);
    }
    if (const auto& selected = data.SelectedMaterialByRagdoll()) {
        std::vector<RagdollSelectedMaterialEntry> entries;
        for (const auto& [ragdoll, material] : *selected)
            entries.push_back({ragdoll, material});
        _file->Save(SelectedMaterialKey, entries);
    }
}

// These are five separate saves; only the progress save groups its own writes in a batch.
void SaveManager::SaveAllData() {
    SaveTechnicalData();
    SaveSettingsData();
    SavePlayerProgressData();
    SaveInAppData();
    SaveTutorialData();
}

void SaveManager::LoadTechnicalData() { LoadRecord(_file.get(), TechnicalKey, TechnicalData); }
void SaveManager::LoadSettingsData() { LoadRecord(_file.get(), SettingsKey, SettingsData); }
void SaveManager::LoadInAppData() { LoadRecord(_file.get(), InAppKey, InAppData); }
void SaveManager::LoadTutorialData() { LoadRecord(_file.get(), TutorialKey, TutorialData); }

// The order matters: LoadRecord may replace PlayerData, the lists then override its maps, and the
// unlock comes last because a merge can leave an array empty.
void SaveManager::LoadPlayerProgressData() {
    LoadRecord(_file.get(), PlayerKey, PlayerData);
    MergeOwnedMaterials();
    MergeSelectedMaterials();
    EnsureDefaultMaterialUnlocked();
}

void SaveManager::MergeOwnedMaterials() {
    if (!_file || !_file->HasKey(OwnedMaterialsKey))
        return;
    std::vector<std::optional<RagdollMaterialsOwnedEntry>> entries;
    if (!_file->Load(OwnedMaterialsKey, entries))
        return;
    PlayerProgressData& data = *PlayerData;
    if (!data.OwnedMaterialsByRagdoll())
        data.SetOwnedMaterialsByRagdoll(OwnedMaterialsMap{});
    for (const auto& entry : entries) {
        if (!entry || !entry->OwnedIndices)
            continue;
        // Starts at -1 so that a list without a usable index gives an array of size 0.
        int32_t largest = -1;
        for (int32_t index : *entry->OwnedIndices) {
            if (index > MaxMaterialIndex) {
                engine::LogWarning("[SaveManager] Ignoring material index " + std::to_string(index) + " of ragdoll " +
                                   std::to_string(entry->RagdollIndex) + " in \"" + OwnedMaterialsKey +
                                   "\": above " + std::to_string(MaxMaterialIndex) + ".");
                continue;
            }
            largest = std::max(largest, index);
        }
        // Sized by the largest accepted index. For [0, 3, 2000, -2], 2000 is refused with a
        // warning, largest is 3, and the flags become {true, false, false, true}; -2 is skipped
        // without a warning. The result replaces the ragdoll's whole array, so a later entry for
        // the same ragdoll wins.
        std::vector<bool> flags(static_cast<size_t>(largest + 1), false);
        for (int32_t index : *entry->OwnedIndices)
            if (index >= 0 && index <= MaxMaterialIndex)
                flags[static_cast<size_t>(index)] = true;
        (*data.OwnedMaterialsByRagdoll())[entry->RagdollIndex] = std::move(flags);
    }
}

void SaveManager::MergeSelectedMaterials() {
    if (!_file || !_file->HasKey(SelectedMaterialKey))
        return;
    std::vector<std::optional<RagdollSelectedMaterialEntry>> entries;
    if (!_file->Load(SelectedMaterialKey, entries))
        return;
    PlayerProgressData& data = *PlayerData;
    if (!data.SelectedMaterialByRagdoll())
        data.SetSelectedMaterialByRagdoll(SelectedMaterialsMap{});
    // Null entries are skipped, and the last entry for a ragdoll wins. The selected index is taken
    // as stored, without a range check.
    for (const auto& entry : entries)
        if (entry)
            (*data.SelectedMaterialByRagdoll())[entry->RagdollIndex] = entry->SelectedIndex;
}

void SaveManager::EnsureDefaultMaterialUnlocked() {
    PlayerProgressData& data = *PlayerData;
    bool changed = false;
    if (!data.OwnedMaterialsByRagdoll())
        data.SetOwnedMaterialsByRagdoll(OwnedMaterialsMap{});
    if (!data.SelectedMaterialByRagdoll())
        data.SetSelectedMaterialByRagdoll(SelectedMaterialsMap{});
    OwnedMaterialsMap& owned = *data.OwnedMaterialsByRagdoll();
    SelectedMaterialsMap& selected = *data.SelectedMaterialByRagdoll();

    const int32_t current = data.CurrentRagdollIndex();
    // The lookup inserts a null array when the current ragdoll has no entry, and EnsureFirstFlag
    // turns that into {true}.
    changed |= EnsureFirstFlag(owned[current]);
    if (!selected.contains(current)) {
        selected[current] = 0;
        changed = true;
    }

    std::vector<int32_t> keys;
    keys.reserve(owned.size());
    for (const auto& [ragdoll, flags] : owned)
        keys.push_back(ragdoll);
    for (int32_t ragdoll : keys) {
        auto& flags = owned[ragdoll];
        if (!flags || flags->empty()) {
            flags = std::vector<bool>{true};
            changed = true;
            continue;
        }
        // The |= operator always evaluates its right side, so the flag is set even when changed is
        // already true; a short-circuiting || would skip the call.
        changed |= EnsureFirstFlag(flags);
        if (!selected.contains(ragdoll)) {
            selected[ragdoll] = 0;
            changed = true;
        }
    }
    // Saved by hand because edits inside the maps bypass the record's setters and so raise no
    // DataChanged.
    if (changed)
        SavePlayerProgressData();
}

void SaveManager::ResetPlayerProgressData() {
    // Remembered before the swap, so a disabled manager does not start listening because of a
    // reset.
    const bool listening = _subscribed.progress != nullptr;
    if (listening) {
        _subscribed.progress->DataChanged.Remove(this, &SaveManager::SavePlayerProgressData);
        _subscribed.progress = nullptr;
    }
    // Components that hold the old record keep a valid object, but changes to it are no longer
    // saved.
    PlayerData = std::make_shared<PlayerProgressData>();
    // Keep saving later changes: follow the new record.
    if (listening) {
        _subscribed.progress = PlayerData;
        PlayerData->DataChanged.Add(this, &SaveManager::SavePlayerProgressData);
    }
    // Swapping the pointer raises no event, so the new record is written here.
    SavePlayerProgressData();
}

} // namespace Tumblewick
