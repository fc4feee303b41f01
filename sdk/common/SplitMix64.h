#pragma once

#include <cstdint>

namespace sdk {

// The SDK stand-ins' own generator (splitmix64): a fixed algorithm, so a seed gives the same sequence of
// fills, failures and revenues on every machine and library. Not thread-safe; each SDK draws on its own thread.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : _state(seed) {}

    std::uint64_t NextU64() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1), 53 bits.
    double NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

    // True with the given probability; 0 never, 1 always.
    bool Chance(double probability) { return NextDouble() < probability; }

    // Uniform in [0, count); 0 when count is 0.
    std::uint64_t Below(std::uint64_t count) { return count == 0 ? 0 : NextU64() % count; }

private:
    std::uint64_t _state;
};

} // namespace sdk
