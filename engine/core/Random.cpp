#include "engine/core/Random.h"

#include "engine/core/Mathf.h"

#include <cstdint>
#include <utility>

namespace engine {

namespace {

Xorshift128& Generator() {
    static Xorshift128 generator(0);
    return generator;
}

// Uniform in [0, span) for span >= 1, by Lemire's multiply-and-reject: no modulo bias.
uint32_t UniformBelow(uint32_t span) {
    uint64_t product = static_cast<uint64_t>(Generator().Next()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(Generator().Next()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

} // namespace

void Random::InitState(uint32_t seed) {
    Generator().Seed(seed);
}

Xorshift128 Random::GetState() {
    return Generator();
}

void Random::SetState(const Xorshift128& state) {
    Generator() = state;
}

Xorshift128& Random::Engine() {
    return Generator();
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + UniformBelow(span));
}

int32_t Random::RangeInclusive(int32_t min, int32_t max) {
    if (max < min)
        std::swap(min, max);
    const int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min) + 1;
    // The whole int32 range has 2^32 values: every 32-bit draw is one of them.
    const uint32_t offset = span > UINT32_MAX ? Generator().Next() : UniformBelow(static_cast<uint32_t>(span));
    return static_cast<int32_t>(static_cast<int64_t>(min) + offset);
}

float Random::Range(float min, float max) {
    float t = Value();
    // Weighted form so t = 0 and t = 1 give exactly min and max; the clamp removes rounding spill.
    float value = min * (1.0f - t) + max * t;
    return min <= max ? Mathf::Clamp(value, min, max) : Mathf::Clamp(value, max, min);
}

float Random::Value() {
    return static_cast<float>(Generator().Next() >> 8) / 16777215.0f;
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube: uniform in volume, about two draws on average.
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float sqrMagnitude = p.SqrMagnitude();
        // Points near the centre have no reliable direction.
        if (sqrMagnitude > 1e-4f)
            return p / std::sqrt(sqrMagnitude);
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f)
            return p;
    }
}

Quaternion Random::Rotation() {
    // Shoemake, "Uniform random rotations" (Graphics Gems III).
    float u1 = Value();
    float a = 2.0f * Mathf::PI * Value();
    float b = 2.0f * Mathf::PI * Value();
    float s1 = std::sqrt(1.0f - u1);
    float s2 = std::sqrt(u1);
    return Quaternion(s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)).Normalized();
}

} // namespace engine
