// The dash: which level's component survives, the enabled flag, payment, the cool-down, the two
// ways of starting, the speeds of a dash with and without steering and the turn left after it,
// and the potion's block. The rig's avatar is a dynamic body, so speeds are read off its velocity.
#include "AbilityRig.h"

#include "abilities/DashActivator.h"
#include "climb/PauseButton.h"
#include "runtime/particles/ParticleSystem.h"

#include <optional>
#include <string>

namespace abilitytest {
namespace {

using rt::Key;

// Each level's component reads the stored level when it is created and removes itself unless it
// is that level's; the survivor is the one the controllers and the Dash Button find, and the
// others never run at all.
TEST_F(AbilityTest, OnlyTheStoredLevelsDashComponentSurvives) {
    struct Case {
        std::optional<int> stored;
        int survivor;
    };
    for (const Case& k : {Case{std::nullopt, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE("stored level " + (k.stored ? std::to_string(*k.stored) : std::string("none")));
        if (k.stored) rt::Prefs::SetInt(ConstStrings::CurrDashLevel, *k.stored);
        rt::GameObject* tower = Inactive("Tower");
        for (int level = 1; level <= 3; ++level) tower->AddComponent<DashAbility>()->level = level;
        tower->SetActive(true);
        engine.Step();
        const auto left = tower->GetComponents<DashAbility>();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0]->level, k.survivor);
        EXPECT_EQ(tower->components().size(), 1u) << "the others are gone by the end of the first frame";
        rt::Destroy(tower);
        engine.Step();
    }
    rt::Prefs::SetInt(ConstStrings::CurrDashLevel, 2);
    BuildAbilityRig();
    AddDashLevels();
    engine.Step();
    ASSERT_NE(Dash(), nullptr);
    EXPECT_EQ(Dash()->level, 2);
    EXPECT_EQ(DashActivator::playerDashAbility(), Dash());
    EXPECT_TRUE(Dash()->Player) << "the survivor has had its set-up";
}

// Without the enabled flag the level-1 button is hidden before the first frame and the dash input
// of the tower controller (a touch in the phone's dash area) starts nothing; the "Jump" button
// still starts a paid dash. Once the flag is set, the same touch dashes.
TEST_F(AbilityTest, TheEnabledFlagGovernsTheControllersDashButNotTheJumpButton) {
    rt::Screen::SetSize(1000, 500);
    rt::Platform::Override(rt::RuntimePlatform::Android);
    BuildAbilityRig();
    AddDashLevels();
    SetGold(0.f, 0.f);
    engine.StepSeconds(1.2f);  // past the cool-down that has never been armed
    EXPECT_FALSE(dashButton->activeSelf()) << "hidden from the start, and unaffordable since";

    SetGold(0.f, 100.f);
    const glm::vec2 dashArea{900.f, 250.f};
    rt::Input::FingerDown(0, dashArea);
    engine.Step();
    EXPECT_FALSE(Dash()->IsActivated()) << "the dash is not enabled";
    rt::Input::FingerUp(0, dashArea);
    engine.Step();
    EXPECT_EQ(Wallet(), 100.f);
    EXPECT_TRUE(dashButton->activeSelf()) << "affordable: offered";

    Press(Key::Space, true);
    engine.Step();
    EXPECT_TRUE(Dash()->IsActivated()) << "the Jump button dashes all the same";
    EXPECT_EQ(Wallet(), 97.f);
    Press(Key::Space, false);
    engine.StepSeconds(4.f);
    ASSERT_FALSE(Dash()->IsActivated());

    Dash()->ActivateDash();
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::DashEnabled), 1);
    rt::Input::FingerDown(0, dashArea);
    engine.Step();
    EXPECT_TRUE(Dash()->IsActivated());
    EXPECT_EQ(Wallet(), 94.f);
}

// A dash pays from the run's coins first and takes only the rest from the wallet; without enough
// gold in both there is no dash, no charge and no sound.
TEST_F(AbilityTest, ADashIsPaidFromTheRunsCoinsThenTheWallet) {
    struct Case {
        float run, wallet;
        bool dashes;
        float runAfter, walletAfter;
    };
    const Case cases[] = {
        {2.f, 10.f, true, 0.f, 9.f},
        {5.f, 10.f, true, 2.f, 10.f},
        {0.f, 3.f, true, 0.f, 0.f},
        {1.f, 1.f, false, 1.f, 1.f},
    };
    BuildAbilityRig();
    AddDashLevels();
    engine.StepSeconds(1.2f);
    for (const Case& k : cases) {
        SCOPED_TRACE("run " + std::to_string(k.run) + ", wallet " + std::to_string(k.wallet));
        SetGold(k.run, k.wallet);
        const int sounds = Played("Dash");
        Press(Key::Space, true);
        engine.Step();
        Press(Key::Space, false);
        EXPECT_EQ(Dash()->IsActivated(), k.dashes);
        EXPECT_EQ(CoinTracker::NumCoins, k.runAfter);
        EXPECT_EQ(Wallet(), k.walletAfter);
        EXPECT_EQ(Played("Dash"), sounds + (k.dashes ? 1 : 0));
        engine.StepSeconds(4.f);  // the dash and its cool-down
    }
}

// No dash starts, and nothing is charged, during a dash, during the cool-down or while paused; a
// release during a dash does not shorten it, and one after it leaves the avatar's fall alone.
TEST_F(AbilityTest, PressesThatCannotDashChargeNothingAndAReleaseNeverShortensADash) {
    BuildAbilityRig();
    AddDashLevels([](DashAbility& d) {
        d.dashTimer.delayTime = 0.5f;
        d.dashCoolDown.delayTime = 1.f;
    });
    engine.StepSeconds(1.2f);
    SetGold(0.f, 100.f);
    Press(Key::Space, true);
    engine.Step();
    ASSERT_TRUE(Dash()->IsActivated());
    EXPECT_EQ(Wallet(), 97.f);
    engine.StepSeconds(0.2f);
    Press(Key::Space, false);
    engine.Step();
    EXPECT_TRUE(Dash()->IsActivated()) << "let go 0.2 s into the dash";
    Tap(Key::Space);
    EXPECT_EQ(Wallet(), 97.f) << "a press during the dash";
    EXPECT_NEAR(rig.body->velocity().y, 10.f, 1e-3f) << "a button dash rises at dashUpForce";
    EXPECT_TRUE(Dash()->IsActivated());
    engine.StepSeconds(0.3f);
    EXPECT_FALSE(Dash()->IsActivated()) << "over when its 0.5 s are";

    engine.StepSeconds(0.3f);
    const float falling = rig.body->velocity().y;
    ASSERT_LT(falling, -1.f);
    Tap(Key::Space);
    EXPECT_EQ(Wallet(), 97.f) << "a press during the cool-down";
    EXPECT_LT(rig.body->velocity().y, falling) << "the late release did not stop the fall";

    engine.StepSeconds(1.f);
    PauseButton* pause = rt::GameObject::Create("Pause")->AddComponent<PauseButton>();
    engine.Step();
    pause->SetPaused(true);
    EXPECT_TRUE(Dash()->deactivated);
    Tap(Key::Space);
    EXPECT_FALSE(Dash()->IsActivated());
    EXPECT_EQ(Wallet(), 97.f) << "a press while paused";
    pause->SetPaused(false);
    Tap(Key::Space);
    EXPECT_EQ(Wallet(), 94.f) << "and after the pause";
}

// The controller's dash (the dash enabled, the "Jump" button on desktop): without steering the
// avatar rises at dashUpForceMax and the tower stands; steering, it rises at dashUpForce and the
// tower turns dashSpeed degrees a frame the steering's way. When the dash ends the turn is left at
// a tenth of the last steering direction.
TEST_F(AbilityTest, DashSpeedsWithAndWithoutSteeringAndTheTurnLeftAfterIt) {
    struct Case {
        float mouseOffset;  // fraction of the screen's width right of the avatar
        float rise, turn, turnAfter;
    };
    const Case cases[] = {
        {0.f, 14.f, 0.f, 0.f},
        {0.3f, 10.f, 6.f, 0.1f},
        {-0.3f, 10.f, -6.f, -0.1f},
    };
    rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
    BuildAbilityRig();
    AddDashLevels([](DashAbility& d) { d.dashCoolDown.delayTime = 0.5f; });
    rig.pc->dashLeeWay = 0.05f;
    SetGold(0.f, 100.f);
    engine.StepSeconds(1.2f);
    const float w = static_cast<float>(rt::Screen::width());
    for (const Case& k : cases) {
        SCOPED_TRACE("mouse " + std::to_string(k.mouseOffset));
        rt::Input::SetMousePosition({rig.pc->playerPos.x + k.mouseOffset * w, rig.pc->playerPos.y});
        Press(Key::Space, true);
        engine.StepFrames(2);
        ASSERT_TRUE(Dash()->IsActivated());
        const float yaw = rig.towerYaw();
        engine.Step();
        EXPECT_NEAR(rig.body->velocity().y, k.rise, 1e-3f);
        EXPECT_EQ(rig.controller().CurrRotationSpeed, k.turn);
        EXPECT_NEAR(std::abs(std::fmod(rig.towerYaw() - yaw + 540.f, 360.f) - 180.f), std::abs(k.turn), 1e-3f);
        ASSERT_LT(StepUntil([&] { return !Dash()->IsActivated(); }, 60), 60);
        EXPECT_EQ(rig.controller().CurrRotationSpeed, k.turnAfter);
        EXPECT_EQ(rig.body->velocity().y, 0.f) << "the dash stops the avatar";
        EXPECT_TRUE(rig.body->useGravity);
        Press(Key::Space, false);
        engine.StepSeconds(1.f);
        PlaceAvatar(climbtest::kAvatarStart);
    }
}

// While an ascend potion lifts the avatar the controller's dash does not start, and the potion's
// sparkle follows the avatar; it stops with the flight.
TEST_F(AbilityTest, APotionFlightBlocksTheControllersDashAndItsSparkleFollowsTheAvatar) {
    rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
    rt::Screen::SetSize(1000, 500);
    rt::Platform::Override(rt::RuntimePlatform::Android);
    BuildAbilityRig();
    rt::GameObject* sparkle = rt::GameObject::Create("DashParticleL2");
    auto* effect = sparkle->AddComponent<rt::ParticleSystem>();
    effect->playOnAwake = false;
    AddDashLevels();
    SetGold(0.f, 100.f);
    engine.StepSeconds(1.2f);
    rig.player->PotionTimer.delayTime = 1.f;
    rig.player->SetPotionActive(true);
    rt::Input::FingerDown(0, {900.f, 250.f});
    engine.StepFrames(10);
    EXPECT_FALSE(Dash()->IsActivated());
    EXPECT_EQ(Wallet(), 100.f);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_LT(glm::distance(sparkle->transform().position(), rig.avatar().transform().position()), 1e-3f);
    rt::Input::FingerUp(0, {900.f, 250.f});
    ASSERT_LT(StepUntil([&] { return !rig.player->IsGoingUp; }, 600), 600);
    engine.Step();
    EXPECT_FALSE(effect->isPlaying());
}

// The Dash Button's press starts the dash like the "Jump" button; with no dash ability to reach,
// the press says so in the log.
TEST_F(AbilityTest, TheDashButtonStartsADashOrLogsThatThereIsNone) {
    BuildAbilityRig();
    auto* activator = dashButton->AddComponent<DashActivator>();
    engine.StepSeconds(1.2f);
    {
        rt::LogCapture log;
        activator->StartDash();
        EXPECT_EQ(log.CountErrors("Error: no dash ability component."), 1);
    }
    AddDashLevels();
    SetGold(0.f, 10.f);
    engine.StepSeconds(1.2f);
    activator->StartDash();
    EXPECT_TRUE(Dash()->IsActivated());
    activator->StopDash();
    engine.StepSeconds(0.3f);
    EXPECT_TRUE(Dash()->IsActivated()) << "the release does not shorten it";
}

}  // namespace
}  // namespace abilitytest
