/*
 * Passes each ISave call straight to the engine's preferences object, which this class owns. Reads
 * hand the caller's default down with the key and return what comes back, while setters drop the
 * result, so a caller can't tell from the call whether the write succeeded.
 */
#include "services/Data/PreferencesSave.h"

namespace Quorval::Master {

PreferencesSave::PreferencesSave(const std::filesystem::path& dataDir)
    : preferences(engine::Preferences::Open(dataDir)) {}

// Takes over an existing preferences object. It must not be null, because the methods dereference
// it without a check.
PreferencesSave::PreferencesSave(std::unique_ptr<engine::Preferences> preferences_)
    : preferences(std::move(preferences_)) {}

// A failed write is logged by the preferences store and retried with its next write.
void PreferencesSave::SetInt(std::string_view key, int32_t value) { (void)preferences->SetInt(key, value); }

// ISave's setters return void, so the result is cast away on purpose.
void PreferencesSave::SetFloat(std::string_view key, float value) { (void)preferences->SetFloat(key, value); }

void PreferencesSave::SetString(std::string_view key, const std::string& value) {
    (void)preferences->SetString(key, value);
}

int32_t PreferencesSave::GetInt(std::string_view key, int32_t defaultValue) const {
    return preferences->GetInt(key, defaultValue);
}

float PreferencesSave::GetFloat(std::string_view key, float defaultValue) const {
    return preferences->GetFloat(key, defaultValue);
}

std::string PreferencesSave::GetString(std::string_view key, const std::string& defaultValue) const {
    return preferences->GetString(key, defaultValue);
}

bool PreferencesSave::HasKey(std::string_view key) const { return preferences->HasKey(key); }

} // namespace Quorval::Master
