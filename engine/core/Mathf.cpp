/*
 * Implements the angle, easing, wrapping and rounding helpers that are too long to sit inline. The
 * angle functions all rest on DeltaAngle, which in turn rests on Repeat, so a change to the
 * wrapping reaches every one of them. The int conversions round in double first and then pass
 * through one saturating cast.
 */
#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Round half to even on a double that already holds the float exactly.
double RoundHalfEven(double value) {
    double floor = std::floor(value);
    double fraction = value - floor;
    if (fraction < 0.5)
        return floor;
    if (fraction > 0.5)
        return floor + 1.0;
    // The fraction is exactly 0.5 here: 2.5 has the even floor 2 and stays there, while -2.5 has
    // the odd floor -3 and goes up to -2. Infinity also gets here, since inf - inf is NaN, and
    // comes out unchanged.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

int SaturateToInt(double value) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

bool Mathf::Approximately(float a, float b) {
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Returns target as given, not current + delta, which may be a full turn away: from 350 to 10
    // the delta is 20, so a maxDelta of 30 gives 10 and one of 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20, the short way back.
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Closed-form spring step from Game Programming Gems 4, ch. 1.10; the cubic approximates exp(-x).
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees is what limits the speed; the target is then moved to
    // match, and the real one is kept for the overshoot test.
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // Leftover velocity would carry the next call past the target.
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::Repeat(float t, float length) {
    // For t = -90 and length 360 the floor is -1, giving 270. The clamp catches rounding that
    // would land just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    // One full bounce takes twice the length: t = 5 with length 3 stays 5 in a period of 6 and
    // folds back to 1.
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::Round(float f) {
    return static_cast<float>(RoundHalfEven(static_cast<double>(f)));
}

int Mathf::RoundToInt(float f) {
    return SaturateToInt(RoundHalfEven(static_cast<double>(f)));
}

int Mathf::FloorToInt(float f) {
    return SaturateToInt(std::floor(static_cast<double>(f)));
}

int Mathf::CeilToInt(float f) {
    return SaturateToInt(std::ceil(static_cast<double>(f)));
}

} // namespace engine
