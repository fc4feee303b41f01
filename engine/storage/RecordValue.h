#pragma once

#include "engine/storage/RecordDecodeContext.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

using RecordJson = nlohmann::ordered_json;

// Text for a float that reads back as exactly the same float, as short as possible ("0.1", not
// "0.100000001490116"). Non-finite values are written as the strings "NaN", "Infinity", "-Infinity".
[[nodiscard]] RecordJson EncodeFloat(float value);
[[nodiscard]] RecordJson EncodeDouble(double value);
// Accepts any JSON number and the three non-finite strings; false for anything else.
[[nodiscard]] bool DecodeDouble(const RecordJson& json, double& out);
// Path segment "[text]" for a list index or map key.
[[nodiscard]] std::string Bracketed(std::string_view text);
// Strict decimal: optional '-', digits only, within int32.
[[nodiscard]] bool ParseInt32(std::string_view text, int32_t& out);

// A type that declares its stored properties with a static Properties() returning a RecordSchema.
template <typename T>
concept StoredRecord = requires(const T& record, RecordJson& json) {
    T::Properties().Write(record, json);
};

// How one stored value type maps to JSON. Decode returns false (with a reason in the context) when the
// JSON cannot become that type; `out` may then hold a partial value, so callers decode into a temporary.
template <typename T>
struct RecordValue;

template <>
struct RecordValue<bool> {
    static RecordJson Encode(bool value) { return value; }
    static bool Decode(const RecordJson& json, bool& out, RecordDecodeContext& context) {
        if (!json.is_boolean())
            return context.Fail("expected true or false");
        out = json.get<bool>();
        return true;
    }
};

// int32 and int64: JSON integers only; a fraction or a value out of range is refused, never truncated.
template <typename T>
requires(std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) struct RecordValue<T> {
    static RecordJson Encode(T value) { return value; }
    static bool Decode(const RecordJson& json, T& out, RecordDecodeContext& context) {
        if (json.is_number_unsigned()) {
            uint64_t value = json.get<uint64_t>();
            if (value > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                return context.Fail("integer out of range");
            out = static_cast<T>(value);
            return true;
        }
        if (!json.is_number_integer())
            return context.Fail("expected an integer");
        int64_t value = json.get<int64_t>();
        if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
            return context.Fail("integer out of range");
        out = static_cast<T>(value);
        return true;
    }
};

template <>
struct RecordValue<double> {
    static RecordJson Encode(double value) { return EncodeDouble(value); }
    static bool Decode(const RecordJson& json, double& out, RecordDecodeContext& context) {
        if (!DecodeDouble(json, out))
            return context.Fail("expected a number");
        return true;
    }
};

template <>
struct RecordValue<float> {
    static RecordJson Encode(float value) { return EncodeFloat(value); }
    static bool Decode(const RecordJson& json, float& out, RecordDecodeContext& context) {
        double value = 0.0;
        if (!DecodeDouble(json, value))
            return context.Fail("expected a number");
        out = static_cast<float>(value);
        return true;
    }
};

template <>
struct RecordValue<std::string> {
    static RecordJson Encode(const std::string& value) { return value; }
    static bool Decode(const RecordJson& json, std::string& out, RecordDecodeContext& context) {
        if (!json.is_string())
            return context.Fail("expected a string");
        out = json.get_ref<const std::string&>();
        return true;
    }
};

// Absent values (a map the record has not created yet) are stored as null.
template <typename T>
struct RecordValue<std::optional<T>> {
    static RecordJson Encode(const std::optional<T>& value) {
        return value ? RecordValue<T>::Encode(*value) : RecordJson(nullptr);
    }
    static bool Decode(const RecordJson& json, std::optional<T>& out, RecordDecodeContext& context) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        T value{};
        if (!RecordValue<T>::Decode(json, value, context))
            return false;
        out = std::move(value);
        return true;
    }
};

// Lists keep their order; one bad element refuses the whole list.
template <typename T>
struct RecordValue<std::vector<T>> {
    static RecordJson Encode(const std::vector<T>& values) {
        RecordJson json = RecordJson::array();
        for (const auto& value : values)
            json.push_back(RecordValue<T>::Encode(static_cast<const T&>(value)));
        return json;
    }
    static bool Decode(const RecordJson& json, std::vector<T>& out, RecordDecodeContext& context) {
        if (!json.is_array())
            return context.Fail("expected a list");
        out.clear();
        out.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            T value{};
            RecordDecodeContext::Scope scope(context, Bracketed(std::to_string(i)));
            if (!RecordValue<T>::Decode(json[i], value, context))
                return false;
            out.push_back(std::move(value));
        }
        return true;
    }
};

// Maps are stored as objects; integer keys are written in decimal and read back strictly.
template <typename K, typename T>
requires(std::is_same_v<K, int32_t> || std::is_same_v<K, std::string>) struct RecordValue<std::map<K, T>> {
    static RecordJson Encode(const std::map<K, T>& values) {
        RecordJson json = RecordJson::object();
        for (const auto& [key, value] : values) {
            if constexpr (std::is_same_v<K, int32_t>)
                json[std::to_string(key)] = RecordValue<T>::Encode(value);
            else
                json[key] = RecordValue<T>::Encode(value);
        }
        return json;
    }
    static bool Decode(const RecordJson& json, std::map<K, T>& out, RecordDecodeContext& context) {
        if (!json.is_object())
            return context.Fail("expected an object");
        out.clear();
        for (const auto& [text, element] : json.items()) {
            RecordDecodeContext::Scope scope(context, Bracketed(text));
            K key{};
            if constexpr (std::is_same_v<K, int32_t>) {
                if (!ParseInt32(text, key))
                    return context.Fail("map key is not an integer");
            } else {
                key = text;
            }
            T value{};
            if (!RecordValue<T>::Decode(element, value, context))
                return false;
            out[key] = std::move(value);
        }
        return true;
    }
};

// Plain structs and whole records: the type's own schema.
template <StoredRecord T>
struct RecordValue<T> {
    static RecordJson Encode(const T& record) {
        RecordJson json = RecordJson::object();
        T::Properties().Write(record, json);
        return json;
    }
    static bool Decode(const RecordJson& json, T& out, RecordDecodeContext& context) {
        if (!json.is_object())
            return context.Fail("expected an object");
        T::Properties().Read(json, out, context);
        return true;
    }
};

} // namespace engine
