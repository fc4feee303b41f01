#pragma once

#include <cstdint>

namespace engine {

// Marsaglia's xorshift128 (2003), 32-bit output, period 2^128 - 1. The algorithm and the seeding are fixed
// here so a seed gives the same sequence on every platform and library version. Meets the standard
// UniformRandomBitGenerator requirements, but prefer engine::Random's mappings: std distributions differ
// between standard libraries.
class Xorshift128 {
public:
    using result_type = uint32_t;

    // The four state words come from the seed by the recurrence s[i+1] = s[i] * 1812433253 + 1.
    explicit Xorshift128(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed) {
        _s[0] = seed;
        for (int i = 1; i < 4; ++i)
            _s[i] = _s[i - 1] * 1812433253u + 1u;
    }

    uint32_t Next() {
        uint32_t t = _s[0] ^ (_s[0] << 11);
        _s[0] = _s[1];
        _s[1] = _s[2];
        _s[2] = _s[3];
        _s[3] = _s[3] ^ (_s[3] >> 19) ^ t ^ (t >> 8);
        return _s[3];
    }

    uint32_t operator()() { return Next(); }
    static constexpr uint32_t min() { return 0; }
    static constexpr uint32_t max() { return UINT32_MAX; }

    friend bool operator==(const Xorshift128& a, const Xorshift128& b) {
        return a._s[0] == b._s[0] && a._s[1] == b._s[1] && a._s[2] == b._s[2] && a._s[3] == b._s[3];
    }

private:
    uint32_t _s[4] = {};
};

} // namespace engine
