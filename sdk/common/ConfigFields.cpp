/*
 * Checks and converts configuration values for the templates in ConfigFields.h. File members and
 * environment text both become JSON values, and the converter for the field's type returns either
 * the value or, after a warning, nullopt, on which the caller leaves the field as it was.
 * Malformed JSON is reported through the log, not by an exception.
 */
#include "sdk/common/ConfigFields.h"

#include "engine/core/Log.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>

namespace sdk {
namespace config_detail {
namespace {

// Environment text can hold bytes that are not UTF-8; the default dump would throw on them, so
// they are replaced.
std::string Shown(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Bad(std::string_view tag, std::string_view where, std::string_view expected, const nlohmann::json& got,
         std::string_view kept) {
    engine::LogWarning(fmt::format("{} {}: expected {}, got {}; keeping {}", tag, where, expected, Shown(got), kept));
}

} // namespace

std::optional<double> Number(std::string_view tag, std::string_view where, const nlohmann::json& value,
                             double min, double max, double current) {
    if (value.is_number()) {
        double v = value.get<double>();
        if (std::isfinite(v) && v >= min && v <= max)
            return v;
    }
    Bad(tag, where, fmt::format("a number from {} to {}", min, max), value, fmt::format("{}", current));
    return std::nullopt;
}

std::optional<std::int64_t> Integer(std::string_view tag, std::string_view where, const nlohmann::json& value,
                                    double min, double max, std::int64_t current) {
    // Goes by how the number is written, not by its value: 800 is accepted, while 800.0 or 8e2 is
    // refused as floating point.
    if (value.is_number_integer()) {
        double v = value.get<double>();
        if (v >= min && v <= max)
            return value.get<std::int64_t>();
    }
    Bad(tag, where, fmt::format("a whole number from {} to {}", min, max), value, fmt::format("{}", current));
    return std::nullopt;
}

std::optional<std::uint64_t> Unsigned(std::string_view tag, std::string_view where,
                                      const nlohmann::json& value, std::uint64_t current) {
    // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, so -1 is
    // refused, not wrapped to a huge value.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    Bad(tag, where, "a whole number of 0 or more", value, fmt::format("{}", current));
    return std::nullopt;
}

std::optional<bool> Boolean(std::string_view tag, std::string_view where, const nlohmann::json& value,
                            bool current) {
    if (value.is_boolean())
        return value.get<bool>();
    // 0 and 1 are taken too, so an environment variable set to 1 switches a field on.
    if (value.is_number_integer() && (value.get<std::int64_t>() == 0 || value.get<std::int64_t>() == 1))
        return value.get<std::int64_t>() == 1;
    Bad(tag, where, "true or false", value, current ? "true" : "false");
    return std::nullopt;
}

std::optional<std::string> Text(std::string_view tag, std::string_view where, const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    Bad(tag, where, "a string", value, "the current value");
    return std::nullopt;
}

nlohmann::json FromEnvText(std::string_view text) {
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    // Text that isn't a number stays a string, so `fast` given for a latency reaches the number
    // check and is shown in its warning. `[1]` parses but isn't a number, so it stays text as
    // well.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_number())
        return parsed;
    return nlohmann::json(std::string(text));
}

void UnknownMember(std::string_view tag, std::string_view file, std::string_view member) {
    engine::LogWarning(fmt::format("{} {}: unknown field '{}', ignored", tag, file, member));
}

} // namespace config_detail

std::int64_t ScaledDelay(std::int64_t ms, double scale) {
    // 5 ms at a scale of 0.5 is 2.5 and rounds to 3; a negative or NaN product fails the
    // comparison and gives 0.
    double scaled = std::round(static_cast<double>(ms) * scale);
    return scaled > 0 ? static_cast<std::int64_t>(scaled) : 0;
}

std::optional<nlohmann::json> ReadJsonObjectFile(std::string_view tag, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::LogError(fmt::format("{} {}: cannot open the configuration file; using defaults", tag,
                                     file.string()));
        return std::nullopt;
    }
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    // An empty file ends up here as well. On nullopt LoadConfigFile leaves the configuration
    // unchanged.
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::LogError(fmt::format("{} {}: not a JSON object; using defaults", tag, file.string()));
        return std::nullopt;
    }
    return parsed;
}

} // namespace sdk
