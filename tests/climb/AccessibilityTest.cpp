// What a player can set for a calmer, clearer game and for their own hands: reduced flashing slows
// every blink to a few a second, a hot lava platform shows its spikes, a falling rock marks the
// platform it will pass, what ended a run is told, and steering follows the player's sensitivity,
// calibration and touch areas.
#include "ClimbRig.h"

#include "abilities/LightningBolt.h"
#include "climb/DeathRecap.h"
#include "climb/HazardMarker.h"
#include "climb/InGameInterfaceManager.h"
#include "climb/LandingShadow.h"
#include "climb/LavaPlatform.h"
#include "climb/RunRecap.h"
#include "core/ConstStrings.h"
#include "core/FlashObject.h"
#include "core/GameSettings.h"
#include "runtime/input/Input.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Text.h"

namespace climbtest {
namespace {

// Changes of `shown` over `frames` frames.
template <class F>
int Toggles(rt::Engine& engine, int frames, F shown) {
    // The first sample is taken before any step, so a change in the very first frame counts.
    // Several changes within one frame count as one or none. `shown` is called more than once a
    // frame and must not change anything.
    int toggles = 0;
    bool last = shown();
    for (int i = 0; i < frames; ++i) {
        engine.Step();
        if (shown() != last) ++toggles;
        last = shown();
    }
    return toggles;
}

TEST_F(ClimbRigTest, ReducedFlashingCalmsTheRevivingAvatarAndEveryFlash) {
    // Stored before the rig is built. Die is called once in each of the two passes, and both times
    // a life must be left for the avatar to revive.
    rt::Prefs::SetInt(ConstStrings::Life, 2);
    BuildRig();
    HoldAvatar();
    auto* coin = rt::GameObject::Create("Coin");
    auto* flash = coin->AddComponent<FlashObject>();
    // Longer than the 60 frames, or one second, counted below, so the flash does not end during
    // the count.
    flash->Duration = 2.f;
    auto* look = rt::GameObject::Create("Look", &coin->transform())->AddComponent<rt::MeshRenderer>();
    engine.Step();
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced flashing" : "as designed");
        GameSettings::Set("reduced_flashing", calm ? 1.f : 0.f);
        ASSERT_FALSE(rig.player->m_IsReviving);
        rig.player->Die();  // a stored life: the avatar revives, blinking
        ASSERT_TRUE(rig.player->m_IsReviving);
        const int blinks = Toggles(engine, 60, [&] { return rig.model->activeSelf(); });
        if (calm) EXPECT_LE(blinks, 4) << "twice a second: two hides and two shows";
        else EXPECT_GE(blinks, 9) << "ever faster, from ten toggles a second";
        // Runs the revival to its end; the next pass asserts at its start that none is going on.
        StepUntil([&] { return !rig.player->m_IsReviving; }, 400);
        EXPECT_TRUE(rig.model->activeSelf());
        HoldAvatar();  // revived, it would fall again
        PlaceAvatar(kAvatarStart);

        // The first argument is the state the renderer is left in when the flash is over, here
        // disabled.
        flash->DoFlash(false, look);
        const int flashes = Toggles(engine, 60, [&] { return look->enabled(); });
        if (calm) EXPECT_LE(flashes, 5) << "four toggles a second";
        else EXPECT_GE(flashes, 10) << "from ten toggles a second, rising";
        StepUntil([&] { return !flash->IsFlashing; }, 400);
        EXPECT_FALSE(look->enabled()) << "it still ends as asked";
        // Undoes that final state, so the second pass starts from a visible renderer like the
        // first.
        look->SetEnabled(true);
    }
}

// A lightning bolt's zigzag changes twenty times a second as designed, four times with reduced
// flashing.
TEST_F(ClimbRigTest, ReducedFlashingSlowsTheLightningsFlicker) {
    auto* bolt = rt::GameObject::Create("Bolt");
    auto* look = bolt->AddComponent<rt::MeshRenderer>();
    bolt->AddComponent<LightningBolt>();
    engine.Step();
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced flashing" : "as designed");
        // The same bolt lives through both passes, so it must follow a change of the setting while
        // it flickers, not just when it is created.
        GameSettings::Set("reduced_flashing", calm ? 1.f : 0.f);
        int shapes = 0;
        float last = look->material().GetFloat("_StartSeed");
        for (int i = 0; i < 60; ++i) {
            engine.Step();
            const float now = look->material().GetFloat("_StartSeed");
            // A new seed stands for a new zigzag. Two equal seeds in a row would go unnoticed, so
            // the count can fall short of the real number but not exceed it.
            if (now != last) ++shapes;
            last = now;
        }
        if (calm) EXPECT_LE(shapes, 4);
        else EXPECT_GE(shapes, 15);
    }
}

TEST_F(ClimbRigTest, AHotLavaPlatformShowsItsSpikesExactlyWhileItBurns) {
    BuildRig();
    // Built inactive so that the times and the marker are in place before the components start.
    rt::GameObject* go = ClimbRigTest::Inactive("Lava");
    go->tag = "Platform";
    auto* lava = go->AddComponent<LavaPlatform>();
    lava->LerpTime = 0.5f;
    lava->HotTime = 1.f;
    rt::GameObject::Create("Slab", &go->transform())->AddComponent<rt::MeshRenderer>();
    rt::GameObject* spikes = rt::GameObject::Create("Spikes", &go->transform());
    go->AddComponent<HazardMarker>()->marker = spikes;
    go->SetActive(true);
    engine.Step();
    EXPECT_FALSE(spikes->activeSelf());
    lava->SetIsKiller(true);
    engine.Step();
    EXPECT_TRUE(spikes->activeSelf()) << "deadly from the start of the heat, before it is red";
    // At 60 frames a second, 0.5 s and 1 s make 30 + 60 = 90 frames. The tolerance of 2 also takes
    // in the step already made above.
    const int frames = StepUntil([&] { return !spikes->activeSelf(); }, 300);
    EXPECT_FALSE(lava->IsKiller);
    EXPECT_NEAR(frames, 90, 2) << "the fade of 0.5 s and the heat of 1 s";
}

TEST_F(ClimbRigTest, AFallingRockMarksTheHighestPlatformBelowIt) {
    BuildRig();
    AddPlatform({0.f, 0.f, -12.f});
    AddPlatform({0.f, 6.f, -12.f});
    AddPlatform({0.f, 12.f, 12.f});  // the other side of the tower
    rt::GameObject* rock = rt::GameObject::Create("Rock");
    rt::GameObject* mark = rt::GameObject::Create("Mark", &rock->transform());
    auto* shadow = rock->AddComponent<LandingShadow>();
    shadow->shadow = mark;
    // The mark lies 0.27 above the chosen platform: from y 30 the platform at 6 gives 6.27. From y
    // 5 that platform is above the rock, so the one at 0 gives 0.27. Below both, or a quarter turn
    // round the tower, there is nothing to mark.
    const struct {
        glm::vec3 at;
        bool shown;
        float y;
    } cases[] = {
        {{0.f, 30.f, -12.f}, true, 6.27f},   {{1.f, 5.f, -11.95f}, true, 0.27f}, {{0.f, -1.f, -12.f}, false, 0.f},
        {{12.f, 30.f, 0.f}, false, 0.f},     {{0.f, 30.f, 12.f}, true, 12.27f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rock at " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + ", " + std::to_string(c.at.z));
        rock->transform().SetPosition(c.at);
        engine.Step();
        ASSERT_EQ(mark->activeSelf(), c.shown);
        if (!c.shown) continue;
        const glm::vec3 p = mark->transform().position();
        EXPECT_NEAR(p.y, c.y, 1e-4f);
        // The rock at x 1, z -11.95 is about 11.99 from the axis, yet its mark must lie at 12: it
        // is moved out to the circle, not dropped straight down.
        EXPECT_NEAR(std::hypot(p.x, p.z), 12.f, 1e-3f) << "on the platforms' circle, under the rock";
    }
    // Both heights are over the platform at 6, since the one at 12 is on the other side. The
    // distance, 1 against 22, is thus all that changes the size.
    rock->transform().SetPosition({0.f, 7.f, -12.f});
    engine.Step();
    const float near = mark->transform().localScale().x;
    rock->transform().SetPosition({0.f, 28.f, -12.f});
    engine.Step();
    EXPECT_GT(near, mark->transform().localScale().x) << "larger as the rock nears";
}

TEST_F(ClimbRigTest, TheRecapTellsWhatEndedTheRunAndAtWhatHeight) {
    BuildRig();
    auto* hud = rt::GameObject::Create("HUD")->AddComponent<InGameInterfaceManager>();
    engine.Step();
    // The last two rows are hits that must not be blamed: landing on a platform after a hit clears
    // it, and a hit taken while IsGoingUp is set is not noted at all.
    const struct {
        const char* what;
        std::function<void()> happen;
        const char* line;
    } cases[] = {
        {"nothing hit", [] {}, "You missed a platform at 42.3 ft"},
        {"a rock", [&] { RunRecap::NoteHit(RunRecap::Cause::Rock, *rig.player); }, "A falling rock knocked you off at 42.3 ft"},
        {"lava", [&] { RunRecap::NoteHit(RunRecap::Cause::Lava, *rig.player); }, "Hot lava burned you at 42.3 ft"},
        {"a rock, then a landing", [&] {
             RunRecap::NoteHit(RunRecap::Cause::Rock, *rig.player);
             rig.player->Jump();
         }, "You missed a platform at 42.3 ft"},
        {"a rock during a potion", [&] {
             rig.player->IsGoingUp = true;
             RunRecap::NoteHit(RunRecap::Cause::Rock, *rig.player);
             rig.player->IsGoingUp = false;
         }, "You missed a platform at 42.3 ft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The noted cause is shared state outside the rig and would carry over from the previous
        // row.
        RunRecap::Reset();
        c.happen();
        // Set after the hit, so the line must use the height at the time the screen opens. 42.25
        // is an exact tie in binary; rounding ties to even would print 42.2, while the text must
        // round up to 42.3.
        hud->height = 42.25f;
        rt::GameObject* screen = ClimbRigTest::Inactive("Failed");
        auto* label = screen->AddComponent<rt::Text>();
        screen->AddComponent<DeathRecap>();
        // Activation alone must write the line, as the label is read without a step. The label is
        // added before DeathRecap so that it is there to be found.
        screen->SetActive(true);
        EXPECT_EQ(label->text, c.line);
        rt::Destroy(screen);
        engine.Step();
    }
}

TEST_F(ClimbRigTest, SteeringFollowsThePlayersSensitivityCalibrationAndTouchAreas) {
    // Screen, platform and touch settings come before BuildRig, so the rig picks the mobile
    // controller and lays out its areas from them: half of 1000 is 500, with attack from x 500 and
    // dash from 0.
    rt::Screen::SetSize(1000, 600);
    rt::Platform::Override(rt::RuntimePlatform::Android);
    GameSettings::Set("touch_area_size", 2);  // large: half the screen's width each
    GameSettings::Set("touch_area_side", 1);  // attack on the right
    BuildRig();
    HoldAvatar();
    ASSERT_EQ(&rig.controller(), rig.mobile);
    EXPECT_EQ(rig.mobile->AreaAttackActivation.x, 500.f);
    EXPECT_EQ(rig.mobile->AreaAttackActivation.width, 500.f);
    EXPECT_EQ(rig.mobile->AreaDashActivation.x, 0.f);
    rig.mobile->LeeWayValue = 0.05f;
    rig.mobile->LeftRightSpeedInc = rig.mobile->LeftRightSpeedDec = 6.f;
    // A phone held tipped by 0.3 g and calibrated there steers nothing; tipped further it does.
    rt::Input::SetAcceleration({0.3f, -0.2f, -0.93f});
    engine.Step();
    // Calibrates with what the input reports after a frame, as a player's calibration would,
    // instead of repeating the numbers set above.
    GameSettings::Set("tilt_offset_x", rt::Input::acceleration().x);
    GameSettings::Set("tilt_offset_y", rt::Input::acceleration().y);
    // Clears the speed gathered in the frame before calibration, when the tilt still steered.
    rig.mobile->CurrRotationSpeed = 0.f;
    engine.StepFrames(10);
    EXPECT_EQ(rig.mobile->CurrRotationSpeed, 0.f);
    EXPECT_EQ(rig.mobile->GetDirection(), 0.f);
    rt::Input::SetAcceleration({0.5f, -0.2f, -0.85f});
    engine.Step();
    // The tilt beyond the calibrated rest is 0.5 - 0.3 = 0.2, which at 6 per second over one frame
    // gives 0.02. The leeway of 0.05 acts as a threshold and is not subtracted.
    EXPECT_NEAR(rig.mobile->CurrRotationSpeed, 0.2f * 6.f / 60.f, 1e-5f);
    GameSettings::Set("tilt_sensitivity", 2.f);
    // Speed builds up from frame to frame, so it is zeroed to measure one frame alone: 0.4 * 6 /
    // 60 = 0.04.
    rig.mobile->CurrRotationSpeed = 0.f;
    engine.Step();
    EXPECT_NEAR(rig.mobile->CurrRotationSpeed, 0.4f * 6.f / 60.f, 1e-5f) << "twice as sensitive";
}

TEST_F(ClimbRigTest, TheMouseSteersByThePlayersSensitivity) {
    rt::Screen::SetSize(1000, 600);
    BuildRig();
    HoldAvatar();
    ASSERT_EQ(&rig.controller(), rig.pc);
    rig.pc->LeeWayValue = 0.01f;
    rig.pc->LeftRightSpeedInc = rig.pc->LeftRightSpeedDec = 6.f;
    engine.Step();
    const float x = rig.pc->playerPos.x;
    for (const float k : {1.f, 2.f, 0.5f}) {
        SCOPED_TRACE(k);
        GameSettings::Set("mouse_sensitivity", k);
        // An offset of 100 pixels on a screen 1000 wide is 0.1. One frame then gives 0.01, 0.02
        // and 0.005 for the three sensitivities; even the lowest, 0.05 after scaling, stays above
        // the leeway of 0.01.
        rt::Input::SetMousePosition({x + 100.f, 300.f});
        rig.pc->CurrRotationSpeed = 0.f;
        engine.Step();
        EXPECT_NEAR(rig.pc->CurrRotationSpeed, 0.1f * k * 6.f / 60.f, 1e-5f);
    }
}

}  // namespace
}  // namespace climbtest
