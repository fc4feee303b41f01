#pragma once

#include <cstdint>
#include <string>

namespace Quorval::Master {

// Advertisement kinds as bit flags; masks combine them. There is no zero member.
enum class AdType : int32_t {
    Interstitial = 2,
    Rewarded = 4,
    Banner = 8,
    AppOpen = 16,
};

// "Interstitial", "Rewarded", "Banner", "AppOpen"; a value that is not exactly one kind gives its number.
[[nodiscard]] std::string AdTypeName(AdType type);

// The four kinds in unit order (interstitial, rewarded, banner, app-open).
inline constexpr AdType ALL_AD_TYPES[] = {AdType::Interstitial, AdType::Rewarded, AdType::Banner, AdType::AppOpen};

} // namespace Quorval::Master
