#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace Quorval::Master {

// One bit per analytics provider; settings hold masks of them.
enum class AnalyticsProviderType : int32_t {
    None = 0,
    AppMetrica = 1,
    Facebook = 2,
    Firebase = 4,
    Tenjin = 8,
    ByteBrew = 16,
};

// Every bit set: the masks' default.
inline constexpr AnalyticsProviderType ALL_ANALYTICS_PROVIDERS =
    static_cast<AnalyticsProviderType>(std::numeric_limits<int32_t>::max());

// A mask contains a provider when every bit of the provider is set in it.
[[nodiscard]] constexpr bool Contains(AnalyticsProviderType mask, AnalyticsProviderType provider) {
    return (static_cast<int32_t>(mask) & static_cast<int32_t>(provider)) == static_cast<int32_t>(provider);
}

// "None", "AppMetrica", "Facebook", "Firebase", "Tenjin", "ByteBrew"; any other value gives its number.
[[nodiscard]] std::string AnalyticsProviderTypeName(AnalyticsProviderType type);

} // namespace Quorval::Master
