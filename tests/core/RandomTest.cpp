/*
 * Checks a seeded generator and the draws built on it: integers, floats, and points or rotations
 * in space. The draws share one static state, so each test that uses Random calls InitState before
 * drawing; the results are then the same in each run, and the statistical limits do not fail now
 * and then by chance.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <vector>

namespace {

using engine::Random;
using engine::Xorshift128;

TEST(Random, GeneratorOutputIsPinned) {
    // Recorded runs and tests depend on this exact sequence; a change here breaks every saved seed.
    Xorshift128 generator(12345);
    for (uint32_t expected : {692788716u, 3673367756u, 558115199u, 1391799970u, 589364589u})
        EXPECT_EQ(generator.Next(), expected);
}

TEST(Random, SameSeedGivesTheSameSequence) {
    // Mixes three kinds of draw, so that one consuming a different number of generator steps would
    // shift all that follow.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Range(-5.0f, 5.0f));
            values.push_back(Random::OnUnitSphere().x);
        }
        return values;
    };
    Random::InitState(77);
    std::vector<float> first = draw();
    Random::InitState(77);
    EXPECT_EQ(draw(), first);
    Random::InitState(78);
    EXPECT_NE(draw(), first);

    Random::InitState(5);
    // The state is copied into a local, so the draw after it does not touch the saved one and
    // SetState can rewind to it.
    Xorshift128 saved = Random::GetState();
    int a = Random::Range(0, 1 << 30);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1 << 30), a);
    EXPECT_EQ(Random::Engine(), Random::GetState());
}

TEST(Random, IntRangeExcludesMaxAndCoversEveryValue) {
    Random::InitState(1);
    int counts[5] = {};
    for (int i = 0; i < 5000; ++i) {
        int v = Random::Range(10, 15);
        ASSERT_GE(v, 10);
        ASSERT_LT(v, 15);
        ++counts[v - 10];
    }
    // 5000 draws over five values give about 1000 each; 850 leaves ample room for the usual
    // spread, which is near 28.
    for (int count : counts)
        EXPECT_GT(count, 850);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(7, 7), 7);
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(1000, 1001), 1000);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 100; ++i) {
        // The span is 4294967295, too wide for int, so computing it as max - min in int would
        // overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, InclusiveIntRangeReachesBothEndsInEitherOrderUpToTheWholeInt32Range) {
    Random::InitState(3);
    const std::pair<int32_t, int32_t> ranges[] = {{1, 4}, {4, 1}, {INT32_MAX - 2, INT32_MAX}, {INT32_MIN, INT32_MIN + 2}};
    for (auto [a, b] : ranges) {
        const int32_t low = std::min(a, b);
        bool seen[3 + 1] = {};
        for (int i = 0; i < 400; ++i) {
            // Unlike Range(7, 3), a reversed pair is put in order: (4, 1) draws from 1 to 4, both
            // included.
            const int32_t v = Random::RangeInclusive(a, b);
            ASSERT_GE(v, low) << a << ".." << b;
            ASSERT_LE(v, std::max(a, b)) << a << ".." << b;
            seen[static_cast<int64_t>(v) - low] = true;
        }
        for (int64_t k = 0; k <= static_cast<int64_t>(std::max(a, b)) - low; ++k)
            EXPECT_TRUE(seen[k]) << low + k << " never drawn from " << a << ".." << b;
    }
    EXPECT_EQ(Random::RangeInclusive(5, 5), 5);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 100; ++i) {
        // The full range holds 2^32 values, one more than the largest unsigned 32-bit number, so a
        // 32-bit count of them would wrap to zero.
        const int32_t v = Random::RangeInclusive(INT32_MIN, INT32_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    Random::InitState(2);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float r = Random::Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        float reversed = Random::Range(3.0f, -3.0f);
        ASSERT_GE(reversed, -3.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // With 20000 draws the smallest is expected near 0.00005, far below this limit.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::Range(0.7f, 0.7f), 0.7f);
}

TEST(Random, GeometricDraws) {
    Random::InitState(3);
    double sumX = 0;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
        engine::Vector3 onSphere = Random::OnUnitSphere();
        ASSERT_NEAR(onSphere.Magnitude(), 1.0f, 1e-5f);
        // The mean of x has a spread of about 0.013 over 2000 points, so the limit of 0.05 below
        // is close to four times that.
        sumX += onSphere.x;
        engine::Quaternion q = Random::Rotation();
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // No side of the sphere favoured.
    EXPECT_LT(std::abs(sumX / 2000.0), 0.05);
}

} // namespace
