/*
 * Checks the arithmetic, angles, stepping, projection and damping of the vector types. The == used
 * by most checks is itself approximate, so the first test pins down its tolerance, and the others
 * rely on it. The remaining tests fix the conventions that callers depend on: a left-handed world,
 * angles in degrees, and defined results for zero or tiny vectors.
 */
#include "engine/core/Vector4.h"

#include "tests/core/MathExpect.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

TEST(Vector, EqualityIsApproximateOnSquaredDistance) {
    // A gap of 0.000005 squares to 2.5e-11 and counts as equal, while 0.00002 squares to 4e-10 and
    // does not. The limit lies between the two.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1.000005f, 2, 3));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1.00002f, 2, 3));
    EXPECT_EQ(Vector2(1, 2), Vector2(1, 2.000005f));
    EXPECT_NE(Vector2(1, 2), Vector2(1, 2.00002f));
    EXPECT_EQ(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.000005f));
    EXPECT_NE(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.00002f));
}

TEST(Vector, ArithmeticAndIndexing) {
    Vector3 v(1, 2, 3);
    // Step by step: (2, 3, 4), then (4, 6, 8), then (4, 6, 0), then (2, 3, 0).
    v += Vector3::One();
    v *= 2.0f;
    v -= Vector3(0, 0, 8);
    v /= 2.0f;
    EXPECT_EQ(v, Vector3(2, 3, 0));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(-v, Vector3(-2, -3, 0));
    v[2] = 7.0f;
    EXPECT_EQ(v[0] + v[1] + v[2], 12.0f);
    Vector4 h(Vector3(1, 2, 3), 1.0f);
    EXPECT_EQ(h[3], 1.0f);
    EXPECT_EQ(h.ToVector3(), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3(Vector2(4, 5), 6).ToVector2(), Vector2(4, 5));
    EXPECT_EQ(Vector3(Vector2(4, 5)).z, 0.0f);
}

TEST(Vector, NormalisingATinyVectorGivesZero) {
    EXPECT_EQ(Vector3(0, 3, 4).Normalized(), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(Vector3(0, 3, 4).Magnitude(), 5.0f);
    // At a length of 1e-6 the result is zero and not a unit vector, so callers cannot count on a
    // length of 1.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(1e-6f, 0).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).Normalized(), Vector4::Zero());
    Vector2 v(3, 4);
    v.Normalize();
    EXPECT_EQ(v, Vector2(0.6f, 0.8f));
}

TEST(Vector, CrossFollowsTheLeftHandedWorld) {
    // Forward x Right points up here: x is right, y up, z forward.
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(Vector, AnglesInDegrees) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3(0, 0, -2)), 180.0f);
    // A zero vector has no direction, and the angle is then defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
    // The sign depends on the axis: about Up, turning from forward to the right is positive. In
    // 2D, turning from right to up is positive.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::Right(), Vector2(1, 1)), 45.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f);
}

TEST(Vector, StepsAndClampsNeverOvershoot) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0));
    // Only 1 unit is left and the step is 3, so the result is the target itself.
    EXPECT_EQ(Vector3::MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3.0f), Vector3(10, 0, 0));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::Zero(), Vector2(0, 10), 20.0f), Vector2(0, 10));
    EXPECT_EQ(Vector4::MoveTowards(Vector4::Zero(), Vector4(0, 0, 0, 10), 4.0f), Vector4(0, 0, 0, 4));
    // The length is 50, so every component is scaled by 5 / 50 and the direction stays.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5.0f), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 4), 10.0f), Vector3(0, 3, 4));
    // Lerp limits the factor 2 to 1 and stops at the end point, while LerpUnclamped goes on past
    // it.
    EXPECT_EQ(Vector3::Lerp(Vector3::Zero(), Vector3::One(), 2.0f), Vector3::One());
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::Zero(), Vector3::One(), 2.0f), Vector3(2, 2, 2));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(3, 5, -1));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
}

TEST(Vector, Projections) {
    Vector3 v(3, 4, 5);
    // The axis need not have unit length: dot 8 divided by squared length 4 gives 2, and 2 * (0,
    // 2, 0) = (0, 4, 0).
    EXPECT_EQ(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3(0, 2, 0)), Vector3(3, 0, 5));
    // With a zero axis nothing is projected, so ProjectOnPlane returns v unchanged.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(Vector, SmoothDampReachesTheTargetAlongAStraightLine) {
    Vector3 position;
    Vector3 velocity;
    Vector3 target(10, 0, 5);
    for (int frame = 0; frame < 300; ++frame) {
        // velocity is carried from one call to the next, so it must live outside the loop. The
        // target is about 11.2 units away and the speed limit is 4, so the trip takes at least 2.8
        // s of the 5 s simulated.
        position = Vector3::SmoothDamp(position, target, velocity, 0.2f, 4.0f, 1.0f / 60.0f);
        // The target has x = 2z, so this ratio holds only if the speed limit acts on the whole
        // vector and not on each axis alone.
        ASSERT_NEAR(position.x, position.z * 2.0f, 1e-3f);
        ASSERT_LE(position.x, 10.0f);
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
}

} // namespace
