/*
 * Gives the math tests readable comparisons for vectors and rotations. The two checks return an
 * AssertionResult for use inside EXPECT_TRUE, so a failure shows both values instead of just
 * "false", while the PrintTo overloads do the same for plain EXPECT_EQ.
 */
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of their types.
inline void PrintTo(Vector3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
} // namespace engine

// Component-wise closeness with a tolerance that shows the failing values.
inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected,
                                       float tolerance = 1e-5f) {
    // The limit is inclusive and applies to each axis by itself, not to the distance. A NaN fails
    // these comparisons and is reported as a mismatch.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same rotation: q and -q count as equal.
inline ::testing::AssertionResult SameRotation(engine::Quaternion actual, engine::Quaternion expected,
                                               float degrees = 1e-2f) {
    // The angle is in degrees, so the tolerance is too, unlike the per-component one above.
    float angle = engine::Quaternion::Angle(actual, expected);
    if (angle <= degrees)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") is " << angle
           << " degrees from (" << expected.x << ", " << expected.y << ", " << expected.z << ", "
           << expected.w << ")";
}
