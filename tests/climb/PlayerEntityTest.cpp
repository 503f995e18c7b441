// The avatar: the jump from a landing, the push-off and its clip, immunity during a potion flight,
// the end of a run, and the revive with a stored life.
#include "ClimbRig.h"

#include "climb/AnimationController.h"
#include "climb/InGameInterfaceManager.h"
#include "climb/LavaPlatform.h"
#include "core/ConstStrings.h"

#include "runtime/anim/Animation.h"
#include "runtime/input/Input.h"

#include <climits>
#include <ostream>
#include <string>

namespace climbtest {
namespace {

// Landing on a platform keeps the horizontal speed and replaces the vertical one by exactly
// JumpForce, however fast the avatar came down (the fast ones cross the slab within one physics
// step). Gravity is off so the speed at the landing is the speed set, and stays what the jump left.
TEST_F(ClimbRigTest, LandingFromAnyDownwardSpeedLeavesTheAvatarRisingAtExactlyJumpForce) {
    struct Case {
        glm::vec3 fall;
        float jumpForce;
    };
    const Case cases[] = {
        {{0.f, -0.5f, 0.f}, 8.f},    {{1.5f, -9.81f, -0.5f}, 8.f},  {{0.f, -40.f, 0.f}, 18.f},
        {{-2.f, -150.f, 1.f}, 18.f}, {{0.f, -400.f, 0.f}, 500.f},
    };
    BuildRig();
    rt::Physics::SetGravity(glm::vec3(0.f));
    AddPlatform(kAvatarStart);
    engine.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE("falling at " + std::to_string(c.fall.y));
        rig.player->JumpForce = c.jumpForce;
        // High enough that the platform has turned live before the avatar reaches it.
        PlaceAvatar(kAvatarStart + glm::vec3(0.f, 2.f - 0.1f * c.fall.y, 0.f));
        rig.body->SetVelocity(c.fall);
        const int frames = StepUntil([&] { return rig.body->velocity().y > 0.f; }, 400);
        ASSERT_LT(frames, 400) << "the avatar never landed";
        const glm::vec3 v = rig.body->velocity();
        EXPECT_EQ(v.y, c.jumpForce);
        EXPECT_EQ(v.x, c.fall.x);
        EXPECT_EQ(v.z, c.fall.z);
    }
}

// For 0.1 s after a jump the avatar counts as pushing off, not falling, even when it is moving down;
// the model snaps to "jump" (0.02 s cross-fade) and eases back to "falling" (0.2 s) afterwards.
TEST_F(ClimbRigTest, ForATenthOfASecondAfterAJumpTheAvatarPushesOffEvenWhileMovingDown) {
    BuildRig();
    auto* anim = rig.model->AddComponent<rt::Animation>();
    anim->playAutomatically = false;
    for (const char* name : {"falling", "float", "flyingidle", "idle", "jump", "death_DURING"}) anim->AddClip(Clip(name));
    rig.model->AddComponent<AnimationController>();
    engine.StepFrames(20);
    ASSERT_TRUE(rig.player->IsFalling());
    ASSERT_TRUE(anim->IsPlaying("falling"));

    rig.player->Jump();
    rig.body->SetVelocity({0.f, -3.f, 0.f});
    engine.Step();
    EXPECT_LT(rig.body->velocity().y, 0.f);
    EXPECT_FALSE(rig.player->IsFalling());
    EXPECT_TRUE(rig.player->IsPushingGround());
    EXPECT_GT(anim->State("jump")->weight, 0.8f) << "most of a 0.02 s fade in one frame";
    engine.Step();
    EXPECT_EQ(anim->State("jump")->weight, 1.f);
    EXPECT_FALSE(anim->IsPlaying("falling"));

    const int frames = 2 + StepUntil([&] { return rig.player->IsFalling(); }, 20);
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 7) << "falling again once 0.1 s have passed";
    EXPECT_FALSE(rig.player->IsPushingGround());
    ASSERT_TRUE(anim->IsPlaying("falling"));
    EXPECT_LT(anim->State("falling")->weight, 0.1f) << "one frame of a 0.2 s fade";
}

// During a potion flight a hit does nothing and a fall off the screen does not end the run; once
// the flight is over the same fall ends it at once.
TEST_F(ClimbRigTest, HitsAndFallsOffTheScreenAreIgnoredDuringAPotionFlight) {
    BuildRig();
    rt::GameObject* hud = rt::GameObject::Create("HUD");
    hud->AddComponent<InGameInterfaceManager>();
    rig.player->GoingUpAcceleration = 0.f;  // hover: the flight is only its immunity here
    rig.player->PotionTimer = Timer(Timer::TimerType::Scalable, 2.f);
    engine.Step();
    CoinTracker::NumCoins = 10.f;  // after the HUD's start of the run, which clears them

    rig.player->SetPotionActive(true);
    engine.StepFrames(6);
    rig.player->HitByAnObstacle();
    EXPECT_FALSE(rig.player->IsDoomed);
    EXPECT_FALSE(rig.player->m_IsReviving);
    EXPECT_TRUE(rig.capsule->enabled());
    EXPECT_EQ(CoinTracker::NumCoins, 10.f);

    PlaceAvatar(kAvatarStart + glm::vec3(0.f, -30.f, 0.f));
    engine.StepSeconds(1.5f);  // well past the 0.65 s the detector waits
    ASSERT_TRUE(rig.player->IsGoingUp);
    EXPECT_FALSE(rig.player->isDead());
    EXPECT_TRUE(rig.avatar().activeSelf());
    EXPECT_FALSE(rig.failScreen->activeSelf());

    const int frames = StepUntil([&] { return rig.player->m_IsDead; }, 60);
    EXPECT_FALSE(rig.player->IsGoingUp);
    EXPECT_LE(frames, 40) << "the flight ends after its 2 s thrust and the fall then counts";
    EXPECT_TRUE(rig.failScreen->activeSelf());
}

// A fall off the screen with no stored life to spend (none left, a stored count below zero, or the
// level already won) ends the run: the avatar goes, the tower stops answering the mouse, and the
// matching end screen shows.
struct EndCase {
    int storedLives;
    bool levelComplete;
    int livesAfter;  // a count below zero is repaired to none
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.storedLives << " stored lives, level " << (c.levelComplete ? "won" : "open");
}

class RunEndTest : public ClimbRigTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RunEndTest, AFallWithNoLifeToSpendEndsTheRun) {
    const EndCase c = GetParam();
    rt::Prefs::SetInt(ConstStrings::Life, c.storedLives);
    BuildRig();
    LevelEndTrigger::LevelComplete = c.levelComplete;  // won during the run: a run starts unwon
    rig.pc->LeeWayValue = 0.01f;
    rig.pc->LeftRightSpeedInc = 60.f;
    engine.Step();  // the pointer steers once it moves in the scene
    rt::Input::SetMousePosition({static_cast<float>(rt::Screen::width() - 1), 100.f});
    engine.StepFrames(5);
    const float turning = rig.towerYaw();
    engine.Step();
    ASSERT_NE(rig.towerYaw(), turning) << "the mouse turns the tower while the run lasts";

    PlaceAvatar(kAvatarStart + glm::vec3(0.f, -30.f, 0.f));
    const int frames = StepUntil([&] { return rig.player->m_IsDead; }, 120);
    EXPECT_GE(frames, 38);
    EXPECT_LE(frames, 40) << "0.65 s below the bottom of the view";
    EXPECT_FALSE(rig.avatar().activeSelf());
    EXPECT_FALSE(rig.controller().enabled());
    EXPECT_EQ(rig.winScreen->activeSelf(), c.levelComplete);
    EXPECT_EQ(rig.failScreen->activeSelf(), !c.levelComplete);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life), c.livesAfter) << "no life is spent";

    const float stopped = rig.towerYaw();
    engine.StepFrames(30);
    EXPECT_EQ(rig.towerYaw(), stopped);
}

INSTANTIATE_TEST_SUITE_P(Climb, RunEndTest,
                         ::testing::Values(EndCase{0, false, 0}, EndCase{0, true, 0}, EndCase{2, true, 2},
                                           EndCase{-1, false, 0}, EndCase{INT_MIN, false, 0}),
                         [](const auto& info) {
                             const long long lives = info.param.storedLives;
                             return "Lives" + (lives < 0 ? "Minus" + std::to_string(-lives) : std::to_string(lives)) +
                                    (info.param.levelComplete ? "LevelWon" : "LevelOpen");
                         });

// With two stored lives a fall off the screen spends one: the second life icon goes, the avatar
// glides to the camera's spawn point in 0.5 s, blinks ever faster, and 3 s later falls again with
// its collisions and controls back.
TEST_F(ClimbRigTest, WithTwoStoredLivesAFallRevivesTheAvatarAtTheSpawnPoint) {
    rt::Prefs::SetInt(ConstStrings::Life, 2);
    BuildRig();
    rig.follow->SetEnabled(false);  // the camera stands still, so the spawn point does
    rt::GameObject* hud = Inactive("HUD");
    auto* interface = hud->AddComponent<InGameInterfaceManager>();
    rt::GameObject* icon1 = rt::GameObject::Create("Life1", &hud->transform());
    rt::GameObject* icon2 = rt::GameObject::Create("Life2", &hud->transform());
    interface->lives = {icon1, icon2};
    hud->SetActive(true);
    engine.Step();

    PlaceAvatar(kAvatarStart + glm::vec3(0.f, -30.f, 0.f));
    ASSERT_LT(StepUntil([&] { return rig.player->m_IsReviving; }, 60), 60);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life), 1);
    EXPECT_FALSE(rig.player->m_IsDead);
    EXPECT_TRUE(rig.avatar().activeSelf());
    EXPECT_FALSE(rig.failScreen->activeSelf());
    EXPECT_TRUE(icon1->activeSelf());
    EXPECT_FALSE(icon2->activeSelf());

    const glm::vec3 spawn = rig.spawnPoint->transform().position();
    auto toSpawn = [&] { return glm::distance(rig.avatar().transform().position(), spawn); };
    const float start = toSpawn();
    int hiddenFrames = 0, shows = 0, firstHidden = 0;
    bool wasShown = rig.model->activeSelf();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            const bool shown = rig.model->activeSelf();
            hiddenFrames += !shown;
            shows += shown && !wasShown;
            if (shows == 0) firstHidden = hiddenFrames;
            wasShown = shown;
        }
    };
    step(15);
    EXPECT_NEAR(toSpawn(), start * 0.5f, start * 0.02f) << "half way after 0.25 s";
    step(16);
    EXPECT_LT(toSpawn(), start / 30.f + 0.01f) << "there after 0.5 s, to within one frame's step";
    const glm::vec3 held = rig.avatar().transform().position();

    rt::Input::SetKey(rt::Key::Space, true);
    step(1);
    EXPECT_FALSE(rig.pc->ActivateDashInput()) << "no dash while reviving";
    rt::Input::SetKey(rt::Key::Space, false);
    step(170);
    EXPECT_TRUE(rig.player->m_IsReviving);
    EXPECT_TRUE(rig.body->isKinematic);
    EXPECT_EQ(rig.avatar().transform().position(), held) << "held at the spawn point";
    step(20);  // 3.5 s after the fall, and a few frames
    EXPECT_FALSE(rig.player->m_IsReviving);
    EXPECT_FALSE(rig.player->isDead());
    EXPECT_FALSE(rig.body->isKinematic);
    EXPECT_TRUE(rig.body->useGravity);
    EXPECT_TRUE(rig.capsule->enabled());
    EXPECT_TRUE(rig.model->activeSelf());

    EXPECT_GE(firstHidden, 5);
    EXPECT_LE(firstHidden, 7) << "the first blink hides the model for 0.1 s";
    EXPECT_GE(shows, 25) << "blinking ever faster over 3.5 s";
    EXPECT_GT(hiddenFrames, 40);

    const int showsBefore = shows;
    step(20);
    EXPECT_EQ(shows, showsBefore) << "the blinking has stopped";
    EXPECT_TRUE(rig.model->activeSelf());
    EXPECT_LT(rig.body->velocity().y, 0.f) << "falling again";
    rt::Input::SetKey(rt::Key::Space, true);
    step(1);
    EXPECT_TRUE(rig.pc->ActivateDashInput()) << "the controls are back";
}

// A reviving avatar is carried, not falling: it glides up through the platforms on its way to the
// spawn point unnoticed, even through a hot one, and they stay off while it waits there.
TEST_F(ClimbRigTest, ARevivingAvatarGlidesThroughPlatformsUnnoticed) {
    rt::Prefs::SetInt(ConstStrings::Life, 1);
    BuildRig();
    rig.follow->SetEnabled(false);
    rt::GameObject::Create("HUD")->AddComponent<InGameInterfaceManager>();
    auto* lava = AddPlatform<LavaPlatform>(kAvatarStart + glm::vec3(0.f, -12.f, 0.f));
    AddPlatform(kAvatarStart + glm::vec3(0.f, -6.f, 0.f));
    engine.Step();
    CoinTracker::NumCoins = 10.f;  // after the HUD's start of the run, which clears them
    lava->SetIsKiller(true);
    PlaceAvatar(kAvatarStart + glm::vec3(0.f, -30.f, 0.f));
    ASSERT_LT(StepUntil([&] { return rig.player->m_IsReviving; }, 60), 60);
    const float jumpedAt = rig.player->pushingGround.timeActivated;
    for (int i = 0; i < 120; ++i) {
        engine.Step();
        ASSERT_FALSE(rig.player->IsDoomed) << "frame " << i;
        EXPECT_FALSE(rig.platforms->IsUp()) << "frame " << i;
    }
    EXPECT_GT(AvatarY(), kAvatarStart.y) << "the glide went up past both platforms";
    EXPECT_TRUE(lava->IsKiller);
    EXPECT_EQ(CoinTracker::NumCoins, 10.f);
    EXPECT_EQ(rig.player->pushingGround.timeActivated, jumpedAt) << "no landing on the way";
}

}  // namespace
}  // namespace climbtest
