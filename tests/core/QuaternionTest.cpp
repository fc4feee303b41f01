/*
 * Pins down the rotation conventions of Quaternion: which way positive angles turn, the order in
 * which Euler angles and products apply, and what degenerate input gives. Expected values are axis
 * directions worked out by hand or rotations composed from AngleAxis, so the sign convention fixed
 * by the first test underlies the later ones. EXPECT_EQ on two quaternions goes through
 * operator==, which is tolerant of tiny differences but tells q from -q; SameRotation is used
 * where only the resulting turn matters. The tests share no state and can run in any order.
 */
#include "engine/core/Quaternion.h"

#include "engine/core/Mathf.h"
#include "tests/core/MathExpect.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vector3;

TEST(Quaternion, RotatesVectorsClockwiseAboutTheAxisInTheLeftHandedWorld) {
    struct Case {
        Quaternion rotation;
        Vector3 in, out;
    };
    // Y is up and Z is forward, so +90 about Up takes (0, 0, 1) to (1, 0, 0). The axis (0, 5, 0)
    // shows that AngleAxis must not depend on axis length: a half turn about Y negates x and z,
    // taking (1, 2, 3) to (-1, 2, -3). A zero axis gives no rotation at all.
    for (Case c : {
             Case{Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Forward(), Vector3::Right()},
             Case{Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Right(), Vector3::Back()},
             Case{Quaternion::AngleAxis(90, Vector3::Right()), Vector3::Forward(), Vector3::Down()},
             Case{Quaternion::AngleAxis(90, Vector3::Right()), Vector3::Up(), Vector3::Forward()},
             Case{Quaternion::AngleAxis(90, Vector3::Forward()), Vector3::Right(), Vector3::Up()},
             Case{Quaternion::AngleAxis(180, Vector3(0, 5, 0)), Vector3(1, 2, 3), Vector3(-1, 2, -3)},
             Case{Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
             Case{Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
             Case{Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
             Case{Quaternion::Identity(), Vector3(1, 2, 3), Vector3(1, 2, 3)},
             Case{Quaternion::AngleAxis(90, Vector3::Zero()), Vector3(1, 2, 3), Vector3(1, 2, 3)},
         }) {
        EXPECT_TRUE(Near(c.rotation * c.in, c.out));
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first, so this turns 50 about Z, then 30 about X, then 40 about Y.
    // Euler takes its arguments in x, y, z order, which is not the order of application.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) *
                          Quaternion::AngleAxis(30, Vector3::Right()) *
                          Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_TRUE(SameRotation(q, composed, 1e-3f));
    Vector3 v(0.3f, -1.2f, 2.0f);
    // Turning v by one factor at a time checks that the two multiplication operators agree: (a *
    // b) * v must equal a * (b * v).
    Vector3 stepwise =
        Quaternion::AngleAxis(40, Vector3::Up()) *
        (Quaternion::AngleAxis(30, Vector3::Right()) * (Quaternion::AngleAxis(50, Vector3::Forward()) * v));
    EXPECT_TRUE(Near(q * v, stepwise));
    EXPECT_EQ(Quaternion::Euler(Vector3(30, 40, 50)), q);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in, out;
    };
    // Angles come back in [0, 360), so -30 returns as 330 and 720 as 0. An X of 120 becomes 180 -
    // 120 = 60 with Y and Z each shifted by 180. At the poles Y and Z turn about the same line and
    // only their combination survives: 30 - 20 = 10 at X = 90, but 0 + 40 = 40 at X = -90.
    for (Case c : {
             Case{{0, 0, 0}, {0, 0, 0}},
             Case{{10, 20, 30}, {10, 20, 30}},
             Case{{-30, 0, 0}, {330, 0, 0}},
             Case{{0, -90, 0}, {0, 270, 0}},
             Case{{45, 135, 225}, {45, 135, 225}},
             Case{{89, 10, 20}, {89, 10, 20}},
             Case{{300, 359, 1}, {300, 359, 1}},
             Case{{0, 720, 0}, {0, 0, 0}},
             // X beyond 90 comes back as the equivalent triple with X in range.
             Case{{120, 0, 0}, {60, 180, 180}},
             Case{{180, 0, 0}, {0, 180, 180}},
             // Poles: Z folds into Y.
             Case{{90, 30, 0}, {90, 30, 0}},
             Case{{90, 30, 20}, {90, 10, 0}},
             Case{{-90, 0, 40}, {270, 40, 0}},
         }) {
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 angles = q.EulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(angles[axis], 0.0f);
            EXPECT_LT(angles[axis], 360.0f);
            // DeltaAngle measures the short way round, so 359.99 against an expected 0 counts as
            // 0.01 off and not as almost a full turn.
            float delta = engine::Mathf::DeltaAngle(angles[axis], c.out[axis]);
            EXPECT_NEAR(delta, 0.0f, 2e-2f) << "axis " << axis << " of (" << c.in.x << ", " << c.in.y << ", "
                                            << c.in.z << ") gave " << angles[axis];
        }
        // The triple may differ from the input, but it must rebuild the same rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q));
    }
}

TEST(Quaternion, TinyNegativeAnglesWrapBelow360) {
    // Floats just below 360 are about 0.00003 apart, so -1e-6 + 360 rounds to exactly 360. Adding
    // a full turn is therefore not enough to keep the result below 360.
    Vector3 angles = Quaternion::Euler(0, -1e-6f, 0).EulerAngles();
    EXPECT_LT(angles.y, 360.0f);
}

TEST(Quaternion, AngleAxisRoundTrip) {
    float angle = 0;
    Vector3 axis;
    // The axis comes back at unit length, (0, 0, -3) as (0, 0, -1), and the angle stays positive
    // because the sign is carried by the axis.
    Quaternion::AngleAxis(70, Vector3(0, 0, -3)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::Back()));
    // No turn has no axis of its own, so the result is fixed by convention: angle 0 about Right.
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
}

TEST(Quaternion, LookRotationPointsForwardAlongTheDirection) {
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Right()) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    // A zero direction cannot be looked along and falls back to no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());

    Vector3 direction = Vector3(1, -2, 3).Normalized();
    // The up argument is only a hint, since Y is not perpendicular to this direction. The
    // resulting up must be tilted until it is perpendicular, yet stay in the upper half, and Right
    // must stay level so that the view has no roll.
    Quaternion look = Quaternion::LookRotation(direction, Vector3::Up());
    EXPECT_TRUE(Near(look * Vector3::Forward(), direction));
    Vector3 up = look * Vector3::Up();
    EXPECT_NEAR(Vector3::Dot(up, direction), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR((look * Vector3::Right()).y, 0.0f, 1e-5f);

    // Up parallel to forward still looks the right way.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Down()) * Vector3::Forward(), Vector3::Down()));
    // The classic matrix-to-quaternion branch for a 180 degree turn.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Back()) * Vector3::Forward(), Vector3::Back()));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionIntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // Up to Down and Right to Left are opposite pairs: their cross product is zero and gives no
    // axis, so any perpendicular one will do. The last pair is parallel and differs only in
    // length.
    for (Case c : {Case{Vector3::Forward(), Vector3::Right()}, Case{Vector3(1, 2, 3), Vector3(-3, 1, 0.5f)},
                   Case{Vector3::Up(), Vector3::Down()}, Case{Vector3::Right(), Vector3::Left()},
                   Case{Vector3(0, 0, 2), Vector3(0, 0, 5)}}) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // A rotation keeps length, so both sides are normalized before comparing.
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
    }
    // Many rotations take Forward to Right; this one must be the shortest, with no extra twist
    // about the target.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()),
                             Quaternion::AngleAxis(90, Vector3::Up())));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(Quaternion, InverseUndoesTheRotationAndComposesInOrder) {
    Quaternion q = Quaternion::Euler(12, -70, 33);
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::Identity());
    Quaternion a = Quaternion::AngleAxis(90, Vector3::Up());
    Quaternion b = Quaternion::AngleAxis(90, Vector3::Right());
    // b first: Forward -> Down, then about Up: Down stays Down.
    EXPECT_TRUE(Near((a * b) * Vector3::Forward(), Vector3::Down()));
    // a first: Forward -> Right, then about Right: Right stays Right.
    EXPECT_TRUE(Near((b * a) * Vector3::Forward(), Vector3::Right()));
}

TEST(Quaternion, EqualityAndAngle) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating all four components describes the same turn, so Angle must report 0 although
    // operator== sees two different values.
    Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_NE(q, negated);
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(50, Vector3::Up())), 50.0f,
                1e-2f);
    // These two angles bracket the tolerance of operator==. The y component is the sine of half
    // the angle: about 0.0087 for 1 degree, which counts as different, and about 0.00009 for 0.01
    // degrees, which counts as equal.
    EXPECT_NE(Quaternion::Identity(), Quaternion::AngleAxis(1, Vector3::Up()));
    EXPECT_EQ(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::Up()));
}

TEST(Quaternion, InterpolationTakesTheShortArc) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::AngleAxis(90, Vector3::Up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(from, to, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up())));
    // Slerp clamps its fraction to 1 and ends at the target, while SlerpUnclamped goes on along
    // the arc, so a fraction of 2 turns 90 into 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 3.0f), to));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(from, to, 2.0f), Quaternion::AngleAxis(180, Vector3::Up())));
    // Halfway is the one inner fraction where a linear blend must match Slerp, by symmetry.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
    // The same end rotation written as -q must not send the path the long way round.
    Quaternion negatedTo{-to.x, -to.y, -to.z, -to.w};
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(from, negatedTo, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
    EXPECT_TRUE(
        SameRotation(Quaternion::Lerp(from, negatedTo, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
    // Nearly equal rotations take the linear path without dividing by a tiny sine.
    Quaternion close = Quaternion::AngleAxis(0.001f, Vector3::Up());
    Quaternion mid = Quaternion::Slerp(from, close, 0.5f);
    // A turn about Y has x and z of 0, so these two squares are the whole squared length. A NaN
    // would fail here too.
    EXPECT_NEAR(mid.w * mid.w + mid.y * mid.y, 1.0f, 1e-6f);
}

TEST(Quaternion, RotateTowardsStepsByDegreesAndStops) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::AngleAxis(90, Vector3::Up());
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::AngleAxis(30, Vector3::Up())));
    // A step longer than the 90 degrees left must land on the target and not overshoot; the next
    // line covers ends with no arc between them.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(Quaternion, NormalizedHandlesZero) {
    // Length 0 cannot be divided out, so the result is defined as the identity.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
    Quaternion q = Quaternion(0, 2, 0, 2).Normalized();
    EXPECT_FLOAT_EQ(Quaternion::Dot(q, q), 1.0f);
}

} // namespace
