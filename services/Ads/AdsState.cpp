#include "services/Ads/AdsState.h"

#include "engine/core/Format.h"

namespace Quorval::Master {
namespace {

// Base 2 as the scripting runtime writes an int: two's complement for negative values, "0" for zero.
std::string Binary(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    if (bits == 0)
        return "0";
    std::string out;
    while (bits != 0) {
        out.insert(out.begin(), static_cast<char>('0' + (bits & 1u)));
        bits >>= 1;
    }
    return out;
}

} // namespace

std::string AdsState::ToString() const {
    return engine::Format("time = {0} | pause time = {1} | inter time = {2} | inter cd = {3} | no ads = {4}", Time,
                          LastPausedTime, LastInterstitialTime, InterstitialCooldown, Binary(NoAdsReasons));
}

} // namespace Quorval::Master
