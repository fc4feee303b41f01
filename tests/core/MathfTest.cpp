/*
 * Pins the numeric edge cases of Mathf: ties in rounding, saturation, wrapping of angles, negative
 * input and clamping. Most tests compare single calls with fixed results, while the damping test
 * feeds each result back in as the next start, as a frame loop would.
 */
#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::Mathf;

TEST(Mathf, ApproximatelyIsRelativeWithAFloorNearZero) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: at about a millionth of 1e6 it is near 1, so a gap of
    // 0.5 passes and one of 2 does not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    // Near zero the tolerance is 8 subnormal steps, not 1e-6.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 7.0f));
    // Exactly 8 steps already fails, so the comparison is strict.
    EXPECT_FALSE(Mathf::Approximately(0.0f, Mathf::Epsilon * 8.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
}

TEST(Mathf, RoundingHalvesGoToEven) {
    struct Case {
        float in;
        int out;
    };
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2. The value 0.49999997 catches
    // rounding done as floor(x + 0.5), because that sum rounds up to 1 in float. The last two
    // cases lie outside the int range and must saturate.
    for (Case c : {Case{0.5f, 0},
                   {1.5f, 2},
                   {2.5f, 2},
                   {3.5f, 4},
                   {-0.5f, 0},
                   {-1.5f, -2},
                   {-2.5f, -2},
                   {0.49999997f, 0},
                   {2.6f, 3},
                   {-2.6f, -3},
                   {1e10f, INT_MAX},
                   {-1e10f, INT_MIN}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // Round returns a float and has no int limit to saturate at, so the two huge inputs are
        // left out here.
        if (std::abs(c.in) < 1e9f) {
            EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
        }
    }
    // NaN has no nearest integer, and converting it to int directly would be undefined behaviour;
    // the rule here is 0.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
}

TEST(Mathf, MoveTowardsStopsAtTheTarget) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // A negative step moves away from the target: 5 goes to 4, not 6.
    EXPECT_EQ(Mathf::MoveTowards(5.0f, 10.0f, -1.0f), 4.0f);
    // Across the 0/360 seam the short way.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The step of 30 exceeds the 20 degrees left, so the result is the target as it was passed in,
    // 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, AnglesWrap) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180 inclusive, so a half turn is positive: -540 is 180
    // after wrapping, and 181 becomes -179.
    for (Case c : {Case{0, 90, 90},
                   {350, 10, 20},
                   {10, 350, -20},
                   {0, 180, 180},
                   {0, 181, -179},
                   {720, 0, 0},
                   {-30, 30, 60},
                   {0, -540, 180}}) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;
    }
    // The result is not wrapped: 350 plus half of the 20 degree difference gives 360, not 0. In
    // the next check t is clamped to 1, which gives 350 + 20 = 370.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
}

TEST(Mathf, RepeatAndPingPongHandleNegatives) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 5.0f), 2.0f);
    // The result stays between 0 and the length even for negative input, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 5.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-5.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-7.5f, 5.0f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    // The wave repeats after twice the length: 5 is 1 into the second period of 4, on the rising
    // side.
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 2.0f), 1.0f);
}

TEST(Mathf, InterpolationClampsWhereItShould) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // An empty range would mean dividing by zero; the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int frame = 0; frame < 200; ++frame) {
        // The velocity is passed by reference and carries the motion from frame to frame, so each
        // moving value needs a variable of its own.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    float limited = 0.0f;
    float limitedVelocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
        limited = Mathf::SmoothDamp(limited, 1000.0f, limitedVelocity, 0.1f, 5.0f, 1.0f / 60.0f);
    // One second at no more than 5 units per second.
    EXPECT_LE(limited, 5.0f + 1e-3f);
    // The lower bound shows that the value really moved close to the speed limit; standing still
    // would satisfy the upper one.
    EXPECT_GT(limited, 4.0f);
}

} // namespace
