// Following the climb: the camera rises with the best height and never comes down, leans toward
// the steering and eases back; MoveUpWithPlayer keeps its object's offset to the best height.
#include "ClimbRig.h"

#include "climb/MoveUpWithPlayer.h"

#include "runtime/input/Input.h"

#include <string>
#include <vector>

namespace climbtest {
namespace {

TEST_F(ClimbRigTest, TheCameraRisesWithTheBestHeightAndNeverComesDown) {
    BuildRig();
    HoldAvatar();
    engine.Step();
    const glm::vec3 start = rig.camera->transform().position();

    PlaceAvatar({kAvatarStart.x, 10.f, kAvatarStart.z});
    engine.Step();
    EXPECT_EQ(rig.camera->transform().position().y, 10.f);

    PlaceAvatar({kAvatarStart.x, -15.f, kAvatarStart.z});
    engine.StepFrames(30);
    EXPECT_EQ(rig.camera->transform().position().y, 10.f);
    EXPECT_LT(rig.camera->WorldToViewportPoint(rig.avatar().transform().position()).y, 0.f)
        << "the avatar has left the bottom of the view";

    PlaceAvatar({kAvatarStart.x, 12.5f, kAvatarStart.z});
    engine.Step();
    EXPECT_EQ(rig.camera->transform().position().y, 12.5f);
    EXPECT_EQ(rig.camera->transform().position().z, start.z);

    // A camera placed above the best height waits there for the climb.
    rig.camera->transform().SetPosition({start.x, 16.f, start.z});
    PlaceAvatar({kAvatarStart.x, 14.f, kAvatarStart.z});
    engine.Step();
    EXPECT_EQ(rig.camera->transform().position().y, 16.f);
    PlaceAvatar({kAvatarStart.x, 17.f, kAvatarStart.z});
    engine.Step();
    EXPECT_EQ(rig.camera->transform().position().y, 17.f);
}

// On a 1000-pixel-wide screen the camera leans 0.9 units toward the steering, easing at 10 per
// second (a sixth of the way in the first frame), and eases back to where it started without
// input. Phone tilt gives the direction: its x when the device is tipped, none when it is flat.
TEST_F(ClimbRigTest, TheCameraLeansTowardTheSteeringAndEasesBackWithoutIt) {
    struct Phase {
        float tiltX;
        float firstFrameX;  // after one frame of the phase
        float settledX;     // after two seconds
    };
    const float centre = 3.f;
    const Phase phases[] = {
        {0.5f, centre + 0.15f, centre + 0.9f},
        {-0.5f, centre + 0.9f - 1.8f / 6.f, centre - 0.9f},
        {0.f, centre - 0.9f + 0.9f / 6.f, centre},
    };
    rt::Screen::SetSize(1000, 600);
    rt::Platform::Override(rt::RuntimePlatform::Android);
    BuildRig();
    HoldAvatar();
    rig.camera->transform().SetPosition(kCameraStart + glm::vec3(centre, 0.f, 0.f));
    engine.Step();
    EXPECT_NEAR(rig.follow->horizontalOffset, 0.9f, 1e-5f);
    for (const Phase& p : phases) {
        SCOPED_TRACE("tilt " + std::to_string(p.tiltX));
        // The phone counts a tip as input by the y axis (Android), then steers by the sign of x.
        rt::Input::SetAcceleration({p.tiltX, p.tiltX == 0.f ? 0.f : -0.5f, -1.f});
        engine.Step();
        EXPECT_NEAR(rig.camera->transform().position().x, p.firstFrameX, 1e-4f);
        engine.StepSeconds(2.f);
        EXPECT_NEAR(rig.camera->transform().position().x, p.settledX, 1e-4f);
        EXPECT_EQ(rig.camera->transform().position().y, kCameraStart.y);
        EXPECT_EQ(rig.camera->transform().position().z, kCameraStart.z);
    }
}

// A follower keeps its height offset to the best height as the avatar climbs, and keeps its height
// when the avatar falls. Without MaintainOffset it only catches up once the best height passes it;
// inactive, it stays. Heights are relative to the best height when the follower starts.
TEST_F(ClimbRigTest, MoveUpWithPlayerKeepsItsOffsetToTheBestHeight) {
    struct Case {
        bool maintainOffset, isActive;
        float startOffset;
        std::vector<float> avatar;    // the avatar's heights, one after another
        std::vector<float> follower;  // the follower's height after each
    };
    const std::vector<Case> cases = {
        {true, true, 15.f, {5.f, 12.5f, 3.f, 20.f}, {20.f, 27.5f, 27.5f, 35.f}},
        {true, true, -14.f, {5.f, 0.f, 9.f}, {-9.f, -9.f, -5.f}},
        {false, true, 15.f, {5.f, 20.f, 10.f, 26.f}, {15.f, 20.f, 20.f, 26.f}},
        {true, false, 15.f, {5.f, 20.f}, {15.f, 15.f}},
    };
    BuildRig();
    HoldAvatar();
    engine.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.startOffset) + (c.maintainOffset ? " kept" : "") +
                     (c.isActive ? "" : " inactive"));
        const float base = PlayerHeightReader::PlayerMaxHeight();
        PlaceAvatar({kAvatarStart.x, base, kAvatarStart.z});
        rt::GameObject* go = Inactive("Spawner");
        go->transform().SetPosition({4.f, base + c.startOffset, 2.f});
        auto* follower = go->AddComponent<MoveUpWithPlayer>();
        follower->MaintainOffset = c.maintainOffset;
        follower->isActive = c.isActive;
        go->SetActive(true);
        engine.Step();
        for (size_t i = 0; i < c.avatar.size(); ++i) {
            PlaceAvatar({kAvatarStart.x, base + c.avatar[i], kAvatarStart.z});
            engine.StepFrames(2);
            const glm::vec3 at = go->transform().position();
            EXPECT_NEAR(at.y, base + c.follower[i], 1e-4f) << "step " << i;
            EXPECT_EQ(at.x, 4.f);
            EXPECT_EQ(at.z, 2.f);
        }
        rt::Destroy(go);
    }

    // It only ever lifts its object: one moved higher by other means stays there.
    rt::GameObject* go = rt::GameObject::Create("Spawner");
    const float base = PlayerHeightReader::PlayerMaxHeight();
    go->transform().SetPosition({0.f, base + 15.f, 0.f});
    go->AddComponent<MoveUpWithPlayer>();
    engine.Step();
    go->transform().SetPosition({0.f, base + 25.f, 0.f});
    PlaceAvatar({kAvatarStart.x, base + 4.f, kAvatarStart.z});
    engine.StepFrames(2);
    EXPECT_EQ(go->transform().position().y, base + 25.f);
    PlaceAvatar({kAvatarStart.x, base + 12.f, kAvatarStart.z});
    engine.StepFrames(2);
    EXPECT_EQ(go->transform().position().y, base + 27.f);
}

}  // namespace
}  // namespace climbtest
