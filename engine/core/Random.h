#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Xorshift128.h"

#include <cstdint>

namespace engine {

// The shared random source of the game (one generator, main thread only). Deterministic: the same seed
// gives the same sequence everywhere. Until InitState is called it runs from seed 0, so the app seeds it at
// start-up (from the clock for play, from a fixed value for tests and recorded runs).
struct Random {
    static void InitState(uint32_t seed);
    // Save and restore the whole generator, e.g. to draw a side sequence without disturbing the main one.
    [[nodiscard]] static Xorshift128 GetState();
    static void SetState(const Xorshift128& state);
    // The underlying generator, for rooms that seed their own generators from it.
    [[nodiscard]] static Xorshift128& Engine();

    // Uniform in [min, max): max is excluded. Returns min when max <= min. Unbiased for any span.
    [[nodiscard]] static int Range(int min, int max);
    // Uniform in [min, max], both ends included (and in [max, min] when given the other way round).
    [[nodiscard]] static float Range(float min, float max);
    // Integers uniform in [min, max], both ends included, the bounds taken in either order; the span is
    // counted in 64 bits, so the whole int32 range works.
    [[nodiscard]] static int32_t RangeInclusive(int32_t min, int32_t max);
    // Uniform in [0, 1], both ends included (24-bit resolution).
    [[nodiscard]] static float Value();

    [[nodiscard]] static Vector3 InsideUnitSphere();
    [[nodiscard]] static Vector3 OnUnitSphere();
    [[nodiscard]] static Vector2 InsideUnitCircle();
    // Uniformly distributed rotation.
    [[nodiscard]] static Quaternion Rotation();
};

} // namespace engine
