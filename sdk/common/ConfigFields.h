#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace sdk {

// One tunable field of an SDK stand-in's configuration, read from a JSON file member and from an
// environment variable. Bad values are reported with the source and field named and the current value kept.
template <typename Config>
struct ConfigField {
    const char* json;  // member name in the JSON file
    const char* env;   // environment variable
    std::variant<double Config::*, std::int64_t Config::*, std::uint64_t Config::*, bool Config::*,
                 std::string Config::*>
        member;
    double min = 0; // inclusive range for double and int64 fields
    double max = 0;
};

namespace config_detail {
// Each returns the value or nullopt after logging "<tag> <where>: expected ..., got ...; keeping <current>".
std::optional<double> Number(std::string_view tag, std::string_view where, const nlohmann::json& value,
                             double min, double max, double current);
std::optional<std::int64_t> Integer(std::string_view tag, std::string_view where, const nlohmann::json& value,
                                    double min, double max, std::int64_t current);
std::optional<std::uint64_t> Unsigned(std::string_view tag, std::string_view where,
                                      const nlohmann::json& value, std::uint64_t current);
std::optional<bool> Boolean(std::string_view tag, std::string_view where, const nlohmann::json& value,
                            bool current);
std::optional<std::string> Text(std::string_view tag, std::string_view where, const nlohmann::json& value);
// An environment value as JSON: a number, true or false, or else a string.
nlohmann::json FromEnvText(std::string_view text);
void UnknownMember(std::string_view tag, std::string_view file, std::string_view member);

template <typename Config>
void Apply(std::string_view tag, std::string_view where, const nlohmann::json& value,
           const ConfigField<Config>& field, Config& config) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(config.*member)>;
            auto& target = config.*member;
            if constexpr (std::is_same_v<T, double>) {
                if (auto v = Number(tag, where, value, field.min, field.max, target))
                    target = *v;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                if (auto v = Integer(tag, where, value, field.min, field.max, target))
                    target = *v;
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                if (auto v = Unsigned(tag, where, value, target))
                    target = *v;
            } else if constexpr (std::is_same_v<T, bool>) {
                if (auto v = Boolean(tag, where, value, target))
                    target = *v;
            } else {
                if (auto v = Text(tag, where, value))
                    target = *v;
            }
        },
        field.member);
}
} // namespace config_detail

// A delay multiplied by a latency scale, rounded, never negative.
[[nodiscard]] std::int64_t ScaledDelay(std::int64_t ms, double scale);

// Reads a JSON object from a file; logs an error naming the file and returns nullopt when it is missing,
// unreadable, not JSON or not an object.
std::optional<nlohmann::json> ReadJsonObjectFile(std::string_view tag, const std::filesystem::path& file);

// Sets the fields the object names; reports members no field knows (a typo is an error, not a silent default).
template <typename Config>
void ApplyJsonFields(std::string_view tag, const std::string& file, const nlohmann::json& object,
                     std::span<const ConfigField<Config>> fields, Config& config) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const ConfigField<Config>* found = nullptr;
        for (const ConfigField<Config>& field : fields)
            if (it.key() == field.json)
                found = &field;
        if (!found) {
            config_detail::UnknownMember(tag, file, it.key());
            continue;
        }
        config_detail::Apply(tag, file + ": field '" + it.key() + "'", it.value(), *found, config);
    }
}

// Sets the fields whose environment variable is set (and not empty).
template <typename Config>
void ApplyEnvFields(std::string_view tag, std::span<const ConfigField<Config>> fields, Config& config) {
    for (const ConfigField<Config>& field : fields) {
        const char* text = std::getenv(field.env);
        if (!text || !*text)
            continue;
        bool isText = std::holds_alternative<std::string Config::*>(field.member);
        nlohmann::json value = isText ? nlohmann::json(std::string(text)) : config_detail::FromEnvText(text);
        config_detail::Apply(tag, std::string("environment ") + field.env, value, field, config);
    }
}

template <typename Config>
void LoadConfigFile(std::string_view tag, const std::filesystem::path& file,
                    std::span<const ConfigField<Config>> fields, Config& config) {
    if (std::optional<nlohmann::json> object = ReadJsonObjectFile(tag, file))
        ApplyJsonFields<Config>(tag, file.string(), *object, fields, config);
}

// Defaults, then the file named by `fileVariable` (when set), then the fields' variables.
template <typename Config>
[[nodiscard]] Config ConfigFromEnvironment(std::string_view tag, const char* fileVariable,
                                           std::span<const ConfigField<Config>> fields) {
    Config config;
    if (const char* file = std::getenv(fileVariable); file && *file)
        LoadConfigFile<Config>(tag, file, fields, config);
    ApplyEnvFields<Config>(tag, fields, config);
    return config;
}

} // namespace sdk
