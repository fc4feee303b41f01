/*
 * Checks the camera's projection to pixels and back, the choice of the main camera and the
 * guarding of the clip planes. The tests start from the shared fixture's camera and 400 x 300
 * viewport, which the expected pixel values rely on.
 */
#include "RenderFixture.h"

#include "engine/core/Mathf.h"

namespace {

using namespace engine;
using render_test::RenderFixture;

using CameraTest = RenderFixture;

TEST_F(CameraTest, ProjectsWorldPointsToPixelsFromTheBottomLeft) {
    // The origin lies on the view axis, so it lands mid-viewport at 400 / 2 and 300 / 2; z is the
    // distance from the camera, 10 units.
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 150.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);

    // The top edge of a 60 degree frustum at distance 10 is tan(30) * 10 up.
    const float top = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    EXPECT_NEAR(camera->WorldToScreenPoint({0, top, 0}).y, 300.0f, 1e-2f);
    // Right is +X in the left-handed world, seen from behind the camera.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 200.0f);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    // Moving and turning the camera makes the way back depend on its transform too, not just on
    // the projection.
    cameraObject->transform().SetPosition({3, 2, -7});
    cameraObject->transform().SetRotation(Quaternion::Euler(20, -35, 0));
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-4, 0.5f, 6}}) {
        Vector3 screen = camera->WorldToScreenPoint(p);
        Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    // The untagged camera is still enabled here, yet it does not step in as a substitute.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, RefusesClipPlanesThatWouldBreakTheProjection) {
    LogCapture log;
    camera->SetNearClipPlane(0.0f);
    // 0.1 is positive but lies in front of the near plane, which is still 0.3 because the call
    // before was refused.
    camera->SetFarClipPlane(0.1f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 1000.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

} // namespace
