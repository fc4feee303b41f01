#pragma once

#include "services/Data/ISave.h"

#include <map>
#include <string>
#include <variant>

namespace Quorval::Master {

// A store that keeps its values in memory only: the stand-in when there is no data directory, and the
// store tests hand to the pacing logic. A key holding another kind reads as absent, as in the preferences.
class MemorySave final : public ISave {
public:
    void SetInt(std::string_view key, int32_t value) override { values[std::string(key)] = value; }
    void SetFloat(std::string_view key, float value) override { values[std::string(key)] = value; }
    void SetString(std::string_view key, const std::string& value) override { values[std::string(key)] = value; }
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
        return Get(key, defaultValue);
    }
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override {
        return Get(key, defaultValue);
    }
    [[nodiscard]] std::string GetString(std::string_view key, const std::string& defaultValue) const override {
        return Get(key, defaultValue);
    }
    [[nodiscard]] bool HasKey(std::string_view key) const override { return values.find(key) != values.end(); }

private:
    template <typename T>
    [[nodiscard]] T Get(std::string_view key, const T& defaultValue) const {
        auto it = values.find(key);
        if (it == values.end())
            return defaultValue;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    }

    std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>> values;
};

} // namespace Quorval::Master
