// Tower steering: the rotation speed model, the clamp, the turning thresholds of the two
// controllers, pause and stopped rotation, and the phone's touch areas.
#include "ClimbRig.h"

#include "core/ConstStrings.h"

#include "runtime/input/Input.h"

#include <cmath>
#include <string>

namespace climbtest {
namespace {

// Signed degrees the tower has turned about its up axis since `before`.
float TurnedSince(const Rig& rig, float before) {
    float d = std::fmod(rig.towerYaw() - before + 540.f, 360.f) - 180.f;
    return d;
}

// One frame of the speed model, driven by tilt (the phone controller reads the acceleration's x
// as is). Factors 6 and 12 make the numbers readable: a push of 0.5 for 1/60 s adds 0.05 along the
// speed's way and 0.1 against it; no input decays by 12/60 = 0.2.
TEST_F(ClimbRigTest, SpeedAcceleratesAlongItsWayBrakesTwiceAsFastAgainstItAndDecaysWithoutInput) {
    struct Case {
        float speed, tilt, expected;
        int faces;  // +1 the avatar faces +x afterwards, -1 it faces -x, 0 it keeps its facing
    };
    const Case cases[] = {
        {1.f, 0.5f, 1.05f, +1},    {1.f, -0.5f, 0.9f, +1},    {-1.f, -0.5f, -1.05f, -1}, {-1.f, 0.5f, -0.9f, -1},
        // A standing tower pushed right takes the braking factor, pushed left the accelerating one.
        {0.f, 0.5f, 0.1f, 0},      {0.f, -0.5f, -0.05f, 0},
        // Inside the dead zone (0.1) is no input; the decay may cross zero by one step.
        {1.f, 0.1f, 0.8f, +1},     {-1.f, -0.05f, -0.8f, -1}, {0.f, 0.f, 0.f, 0},       {0.1f, 0.f, -0.1f, 0},
        {0.3f, 0.f, 0.1f, 0},
        // The clamp at LeftRightSpeedMax.
        {19.9f, 30.f, 20.f, +1},   {-19.9f, -30.f, -20.f, -1},
    };
    rt::Platform::Override(rt::RuntimePlatform::Android);
    BuildRig();
    HoldAvatar();
    ControllerBase& c = rig.controller();
    ASSERT_EQ(&c, rig.mobile);
    c.LeeWayValue = 0.1f;
    c.LeftRightSpeedInc = 6.f;
    c.LeftRightSpeedDec = 12.f;
    engine.Step();
    float facing = 0.f;  // unknown until a case sets it
    for (const Case& k : cases) {
        SCOPED_TRACE("speed " + std::to_string(k.speed) + ", tilt " + std::to_string(k.tilt));
        c.CurrRotationSpeed = k.speed;
        rt::Input::SetAcceleration({k.tilt, 0.f, -1.f});
        engine.Step();
        EXPECT_NEAR(c.CurrRotationSpeed, k.expected, 1e-5f);
        const glm::vec3 forward = rig.avatar().transform().forward();
        if (k.faces != 0) facing = static_cast<float>(k.faces);
        if (facing != 0.f) {
            EXPECT_NEAR(forward.x, facing, 1e-4f);
            EXPECT_NEAR(forward.z, 0.f, 1e-4f);
        }
    }
}

// With the default dead zone of 10 a full tilt is no input at all; an input beyond it drives the
// speed to exactly +-20 degrees per frame and no further, and the tower turns that much each frame.
TEST_F(ClimbRigTest, TheDefaultsIgnoreTiltAndClampTheSpeedAtTwentyDegreesPerFrame) {
    rt::Platform::Override(rt::RuntimePlatform::Android);
    BuildRig();
    HoldAvatar();
    ControllerBase& c = rig.controller();
    rt::Input::SetAcceleration({1.f, 0.f, -1.f});
    engine.StepSeconds(1.f);
    EXPECT_EQ(c.CurrRotationSpeed, 0.f);
    EXPECT_NEAR(rig.towerYaw(), 0.f, 1e-4f);

    for (float input : {60.f, -60.f}) {
        SCOPED_TRACE("input " + std::to_string(input));
        rt::Input::SetAcceleration({input, 0.f, -1.f});
        float most = 0.f;
        for (int i = 0; i < 90; ++i) {
            engine.Step();
            most = std::max(most, std::abs(c.CurrRotationSpeed));
        }
        EXPECT_EQ(most, 20.f);
        EXPECT_EQ(c.CurrRotationSpeed, std::copysign(20.f, input));
        const float before = rig.towerYaw();
        engine.Step();
        EXPECT_NEAR(TurnedSince(rig, before), std::copysign(20.f, input), 1e-3f) << "per frame, not per second";
    }
}

// The tower turns only while the speed's magnitude is above the controller's threshold: 0.1 on the
// desktop controller, 0.15 on the phone's. Factors of 0 hold the speed where it is set.
TEST_F(ClimbRigTest, ASpeedOfPointTwelveTurnsTheTowerOnDesktopButNotOnThePhone) {
    struct Case {
        bool phone;
        float speed;
        bool turns;
    };
    const Case cases[] = {
        {false, 0.12f, true}, {false, -0.12f, true}, {false, 0.1f, false}, {false, 0.05f, false},
        {true, 0.12f, false}, {true, 0.15f, false},  {true, 0.16f, true},  {true, -0.16f, true},
    };
    BuildRig();
    HoldAvatar();
    for (ControllerBase* c : {static_cast<ControllerBase*>(rig.pc), static_cast<ControllerBase*>(rig.mobile)}) {
        c->LeftRightSpeedInc = 0.f;
        c->LeftRightSpeedDec = 0.f;
    }
    engine.Step();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.phone ? "phone " : "desktop ") + std::to_string(k.speed));
        ControllerBase* on = k.phone ? static_cast<ControllerBase*>(rig.mobile) : rig.pc;
        ControllerBase* off = k.phone ? static_cast<ControllerBase*>(rig.pc) : rig.mobile;
        off->SetEnabled(false);
        on->SetEnabled(true);
        on->CurrRotationSpeed = k.speed;
        const float before = rig.towerYaw();
        engine.StepFrames(30);
        EXPECT_NEAR(TurnedSince(rig, before), k.turns ? 30.f * k.speed : 0.f, 1e-3f);
    }
}

// Paused (time stands still) the speed keeps its value and the tower stands; with stopRotation the
// speed model runs on but the tower does not turn. Either way turning resumes afterwards.
TEST_F(ClimbRigTest, NoTurningWhilePausedOrWithRotationStopped) {
    struct Case {
        bool pause;
        float speedAfter;  // after 30 frames from 5, no input, decay 2 per second
    };
    const Case cases[] = {{true, 5.f}, {false, 4.f}};
    BuildRig();
    HoldAvatar();
    ControllerBase& c = rig.controller();
    engine.Step();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pause ? "paused" : "stopRotation");
        c.CurrRotationSpeed = 5.f;
        if (k.pause) {
            PauseButton::IsPaused = true;
            rt::Time::SetTimeScale(0.f);
        } else {
            c.stopRotation = true;
        }
        const float before = rig.towerYaw();
        engine.StepFrames(30);
        EXPECT_NEAR(TurnedSince(rig, before), 0.f, 1e-4f);
        EXPECT_NEAR(c.CurrRotationSpeed, k.speedAfter, 1e-4f);

        PauseButton::IsPaused = false;
        rt::Time::SetTimeScale(1.f);
        c.stopRotation = false;
        const float resumed = rig.towerYaw();
        engine.Step();
        EXPECT_NEAR(TurnedSince(rig, resumed), k.speedAfter - 2.f / 60.f, 1e-3f);
    }
}

// Touches on a 1000 x 500 screen: the left 40 % attacks and the right 40 % dashes, between 20 % and
// 80 % of the height; edges count toward the lower-left. Only a touch's first frame triggers.
TEST_F(ClimbRigTest, TouchAreasOfThePhoneController) {
    struct Case {
        glm::vec2 at;
        bool dash, attack;
    };
    const Case cases[] = {
        {{100.f, 250.f}, false, true}, {{900.f, 250.f}, true, false},  {{0.f, 100.f}, false, true},
        {{399.f, 399.f}, false, true}, {{600.f, 100.f}, true, false},  {{999.f, 399.f}, true, false},
        // The middle 20 % of the width.
        {{400.f, 250.f}, false, false}, {{500.f, 250.f}, false, false}, {{599.f, 250.f}, false, false},
        // The bottom and top 20 % of the height.
        {{100.f, 99.f}, false, false}, {{100.f, 400.f}, false, false}, {{900.f, 0.f}, false, false},
        {{900.f, 499.f}, false, false},
    };
    rt::Screen::SetSize(1000, 500);
    rt::Platform::Override(rt::RuntimePlatform::Android);
    BuildRig();
    HoldAvatar();
    ControllerBase& c = rig.controller();
    ASSERT_EQ(&c, rig.mobile);
    engine.Step();
    for (const Case& k : cases) {
        SCOPED_TRACE("touch at " + std::to_string(k.at.x) + ", " + std::to_string(k.at.y));
        rt::Input::FingerDown(0, k.at);
        engine.Step();
        EXPECT_EQ(c.ActivateDashInput(), k.dash);
        EXPECT_EQ(c.ActivateAttackInput(), k.attack);
        EXPECT_FALSE(c.DeactivateDashInput());
        engine.Step();
        EXPECT_FALSE(c.ActivateDashInput()) << "held, not begun";
        EXPECT_FALSE(c.ActivateAttackInput()) << "held, not begun";
        rt::Input::FingerUp(0, k.at);
        engine.Step();
        EXPECT_TRUE(c.DeactivateDashInput());
        engine.Step();
        EXPECT_FALSE(c.DeactivateDashInput());
    }

    // While the avatar is being revived neither area answers.
    rt::Prefs::SetInt(ConstStrings::Life, 1);
    rig.player->Die();
    ASSERT_TRUE(rig.player->m_IsReviving);
    for (const Case& k : {cases[0], cases[1]}) {
        rt::Input::FingerDown(0, k.at);
        engine.Step();
        EXPECT_FALSE(c.ActivateDashInput());
        EXPECT_FALSE(c.ActivateAttackInput());
        rt::Input::FingerUp(0, k.at);
        engine.StepFrames(2);
    }
}

}  // namespace
}  // namespace climbtest
