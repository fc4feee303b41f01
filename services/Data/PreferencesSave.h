/*
 * Declares the ISave implementation that sits on engine::Preferences. It is built either from a
 * directory or from a ready-made preferences object, and both ways fill the same owning pointer
 * that the overrides then use.
 */
#pragma once

#include "engine/storage/Preferences.h"
#include "services/Data/ISave.h"

#include <filesystem>
#include <memory>

namespace Quorval::Master {

// The store over the platform's preferences file: every write is committed to disk before it returns.
class PreferencesSave final : public ISave {
public:
    // Opens prefs.db in `dataDir`.
    explicit PreferencesSave(const std::filesystem::path& dataDir);
    // Ownership moves in with the pointer, which must be non-null.
    explicit PreferencesSave(std::unique_ptr<engine::Preferences> preferences);

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, const std::string& value) override;
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override;
    [[nodiscard]] std::string GetString(std::string_view key, const std::string& defaultValue) const override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;

    // Read-only access to the underlying object; the reference is valid only while this
    // PreferencesSave lives.
    [[nodiscard]] const engine::Preferences& Preferences() const { return *preferences; }

private:
    // Sole owner, so the preferences object is destroyed together with this store.
    std::unique_ptr<engine::Preferences> preferences;
};

} // namespace Quorval::Master
