// Camera projection: known points land where a left-handed perspective puts them, points behind
// the camera are flagged, and the screen-to-world inverse agrees with world-to-screen.
#include "runtime/platform/Screen.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace {

// Places cameras at known positions and angles and compares their projections with values worked
// out by hand. A viewport point runs from 0 to 1 across the view with y upward, a screen point is
// the same scaled to pixels, and z in both is the depth along the view direction. The tests build
// cameras through one helper and check vectors through another, with the fixture's engine as their
// shared state.
class CameraTest : public ::testing::Test {
protected:

    rt::Camera* MakeCamera(glm::vec3 pos, glm::vec3 euler, const char* tag = "MainCamera") {
        rt::GameObject* go = rt::GameObject::Create("Camera");
        go->tag = tag;
        go->transform().SetPosition(pos);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<rt::Camera>();
    }

    // gtest builds a new fixture for each test, so each one gets its own engine; the last test
    // needs that to start without a camera.
    rt::Engine engine;
};

void ExpectNear(glm::vec3 got, glm::vec3 want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

TEST_F(CameraTest, KnownPointsProjectLeftHanded) {
    rt::Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Half of a 60 degree vertical field of view: at depth 10 the top edge lies at y = 10 * t,
    // about 5.77. Neither that angle nor the 1280x720 size is set here, so the expected values
    // depend on both defaults.
    const float t = std::tan(glm::radians(30.f));
    const float aspect = 1280.f / 720.f;
    struct Case {
        const char* what;
        glm::vec3 world, viewport;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, 10 * t, 10}, {0.5f, 1.f, 10}},
        {"right edge: +x is on the right", {10 * t * aspect, 0, 10}, {1.f, 0.5f, 10}},
        {"lower left quarter", {-5 * t * aspect * 0.5f, -5 * t * 0.5f, 5}, {0.25f, 0.25f, 5}},
    };
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, 1e-4f, c.what);
        const glm::vec3 s = cam->WorldToScreenPoint(c.world);
        // The tolerance is in pixels here, while depth is compared unscaled.
        ExpectNear(s, {c.viewport.x * 1280.f, c.viewport.y * 720.f, c.viewport.z}, 0.05f, c.what);
    }
}

TEST_F(CameraTest, TurnedAndMovedCamera) {
    // Turned 90 degrees about y it looks along +x, and its right is -z.
    rt::Camera* cam = MakeCamera({1, 2, 3}, {0, 90, 0});
    ExpectNear(cam->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10}, 1e-4f, "ahead");
    // One unit toward -z from the centre point is to the camera's right, so x must pass 0.5.
    EXPECT_GT(cam->WorldToViewportPoint({11, 2, 2}).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint({11, 3, 3}).y, 0.5f);
    // Pitched down 30 degrees (positive x turns forward toward -y), the view centre drops.
    rt::Camera* down = MakeCamera({0, 10, 0}, {30, 0, 0}, "Untagged");
    // Eight units along the pitched forward: y = 10 - 8 * 0.5 = 6 and z is about 6.93.
    const glm::vec3 ahead = glm::vec3(0, 10, 0) + glm::vec3(0, -std::sin(glm::radians(30.f)), std::cos(glm::radians(30.f))) * 8.f;
    ExpectNear(down->WorldToViewportPoint(ahead), {0.5f, 0.5f, 8}, 1e-4f, "pitched");
}

TEST_F(CameraTest, PointsBehindOrBesideTheCameraAreFlagged) {
    rt::Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -10}).z, 0.f);
    EXPECT_LT(cam->WorldToScreenPoint({3, 1, -0.5f}).z, 0.f);
    // Depth is exactly zero here, so a plain perspective divide would give infinity or NaN.
    const glm::vec3 beside = cam->WorldToViewportPoint({1, 0, 0});
    EXPECT_FLOAT_EQ(beside.z, 0.f);
    EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    rt::Screen::SetSize(800, 600);
    rt::Camera* cam = MakeCamera({2, 5, -7}, {20, 35, 0});
    cam->fieldOfView = 45.f;
    for (glm::vec3 screen : {glm::vec3(400, 300, 5), glm::vec3(0, 0, 1), glm::vec3(800, 600, 30), glm::vec3(123, 456, 12.5f)}) {
        const glm::vec3 world = cam->ScreenToWorldPoint(screen);
        ExpectNear(cam->WorldToScreenPoint(world), screen, 0.01f, "round trip");
    }
    const rt::Ray ray = cam->ScreenPointToRay({400, 300});
    ExpectNear(ray.direction, cam->transform().forward(), 1e-4f, "centre ray");
    // Screen y grows upward, so {0, 600} is the upper left corner.
    const rt::Ray corner = cam->ScreenPointToRay({0, 600});
    // Whatever its distance, a point on the ray must project back to the ray's own pixel.
    const glm::vec3 onRay = cam->WorldToScreenPoint(corner.GetPoint(20.f));
    EXPECT_NEAR(onRay.x, 0.f, 0.01f);
    EXPECT_NEAR(onRay.y, 600.f, 0.01f);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraOrTheFirst) {
    EXPECT_EQ(rt::Camera::main(), nullptr);
    rt::Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(rt::Camera::main(), first);
    rt::Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
    EXPECT_EQ(rt::Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(rt::Camera::main(), first);
    tagged->SetEnabled(true);
    // The remaining camera is chosen with the other one's object inactive, which also leaves no
    // fallback for the final check.
    first->gameObject().SetActive(false);
    EXPECT_EQ(rt::Camera::main(), tagged);
    rt::Destroy(&tagged->gameObject());
    // The lookup comes after a full frame, so a destroy put off until then has taken effect.
    engine.Step();
    EXPECT_EQ(rt::Camera::main(), nullptr);
}

}  // namespace
