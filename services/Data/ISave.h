#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorval::Master {

// The services layer's key-value store. Reads of a missing key give the caller's default; the store never
// reports errors to its callers. Main thread only.
class ISave {
public:
    virtual ~ISave() = default;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, const std::string& value) = 0;
    [[nodiscard]] virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key, const std::string& defaultValue) const = 0;
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
};

} // namespace Quorval::Master
