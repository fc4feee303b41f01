/*
 * Checks Matrix4x4 against results worked out by other means: single elements, quaternion
 * arithmetic, products with the inverse, and known points sent through a projection. Together they
 * fix the conventions that callers depend on, namely column-major storage, column vectors, a view
 * along negative z for projections, and LookAt as a pose.
 */
#include "engine/core/Matrix4x4.h"

#include "tests/core/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f) {
    // Compares in storage order and stops at the first difference. The reported index maps to row
    // i % 4 and column i / 4, so element 13 is row 1, column 3.
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.m[i] - b.m[i]) > tolerance)
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, StorageIsColumnMajorForGl) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    // The arguments are row, then column: (0, 3) is element 0 + 3 * 4 = 12.
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    // A default-constructed matrix is zero, not identity, so it can't serve as a neutral start for
    // a product.
    EXPECT_EQ(Matrix4x4().m[0], 0.0f);
    EXPECT_EQ(Matrix4x4::Identity() * t, t);
}

TEST(Matrix4x4, TrsMatchesScaleThenRotateThenMove) {
    Vector3 position(3, -1, 7);
    Quaternion rotation = Quaternion::Euler(20, 130, -40);
    Vector3 scale(2, 0.5f, 3);
    Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-4, 0.5f, 2)}) {
        // Scale comes first, then rotation, then the move; with a non-uniform scale like this one,
        // swapping the first two gives other points.
        Vector3 expected = rotation * Vector3::Scale(p, scale) + position;
        EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected, 1e-4f));
        EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected, 1e-4f));
        // Directions take no translation, so the position is missing from the expected value.
        EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(p, scale), 1e-4f));
    }
    EXPECT_TRUE(NearMatrix(trs, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) *
                                    Matrix4x4::Scale(scale)));
    EXPECT_TRUE(SameRotation(trs.Rotation(), rotation));
    EXPECT_EQ(trs.GetPosition(), position);
    // Rotation and translation leave the determinant alone, so it is the product of the scales: 2
    // * 0.5 * 3 = 3.
    EXPECT_NEAR(trs.Determinant(), 3.0f, 1e-4f);
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
    Matrix4x4 trs =
        Matrix4x4::TRS(Vector3(5, 6, -7), Quaternion::Euler(33, -12, 71), Vector3(1.5f, 2, 0.25f));
    EXPECT_TRUE(NearMatrix(trs.Inverse() * trs, Matrix4x4::Identity()));
    EXPECT_TRUE(NearMatrix(trs * trs.Inverse(), Matrix4x4::Identity()));
    Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    EXPECT_TRUE(NearMatrix(projection.Inverse() * projection, Matrix4x4::Identity(), 1e-4f));
    // Singular: no inverse, the zero matrix instead of infinities.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).Inverse(), Matrix4x4::Zero());
    EXPECT_EQ(trs.Transpose().Transpose(), trs);
    EXPECT_EQ(trs.Transpose()(0, 3), trs(3, 0));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToGlClipDepth) {
    // fov 90: focal length 1.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, 1.0f, 10.0f);
    EXPECT_NEAR(p(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(p(1, 1), 1.0f, 1e-6f);
    // With near 1 and far 10 this is -(10 + 1) / (10 - 1), and the next element is -2 * 10 * 1 /
    // (10 - 1).
    EXPECT_NEAR(p(2, 2), -11.0f / 9.0f, 1e-6f);
    EXPECT_NEAR(p(2, 3), -20.0f / 9.0f, 1e-6f);
    // This element copies -z into w, and MultiplyPoint then divides by it. At z = -10 the depth is
    // (110 - 20) / 9 = 10, and 10 / 10 gives 1.
    EXPECT_EQ(p(3, 2), -1.0f);
    EXPECT_EQ(p(3, 3), 0.0f);
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1)));
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(0, 0, -10)), Vector3(0, 0, 1)));
    // The edge of the view at the near plane lands on the clip edge.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3(2, 1, -1)), Vector3(1, 1, -1)));

    Matrix4x4 o = Matrix4x4::Ortho(0, 200, 0, 100, -1, 1);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(200, 100, 0)), Vector3(1, 1, 0)));
    // Here too depth is flipped: z = 1 lies nearest the viewer and lands on -1.
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(0, 0, 1)), Vector3(-1, -1, -1)));
}

TEST(Matrix4x4, LookAtIsThePoseFacingTheTarget) {
    Matrix4x4 pose = Matrix4x4::LookAt(Vector3(1, 0, 0), Vector3(1, 0, 5), Vector3::Up());
    // Facing along +z needs no rotation, so only the move to the eye point remains. A view matrix
    // would hold the opposite translation.
    EXPECT_EQ(pose, Matrix4x4::Translate(Vector3(1, 0, 0)));
    Matrix4x4 side = Matrix4x4::LookAt(Vector3::Zero(), Vector3(4, 0, 0), Vector3::Up());
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::Forward()), Vector3::Right()));
}

} // namespace
