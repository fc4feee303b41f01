/*
 * Converts and blends 8-bit colours by computing in float and rounding back to bytes.
 */
#include "engine/core/Color32.h"

#include "engine/core/Mathf.h"

namespace engine {

namespace {

uint8_t ToByte(float unit) {
    // Clamping first keeps the cast from wrapping; 0.5 gives 127.5, then 128.
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(unit) * 255.0f));
}

uint8_t LerpByte(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::LerpUnclamped(from, to, t)));
}

} // namespace

Color32 Color32::FromColor(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color32 Color32::Lerp(Color32 from, Color32 to, float t) {
    // LerpByte does no clamping, so an unlimited t could overflow its byte.
    t = Mathf::Clamp01(t);
    return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
            LerpByte(from.a, to.a, t)};
}

} // namespace engine
