// The first level played headless from an empty save: the climb to the roof, the gold rain caught
// around the avatar, the win screen 18 s later with the run's coins banked and the next level
// unlocked, and nothing to buy or pause on it; a fall off the screen with and without stored lives;
// a hit's burst of coins; the potion's flight with the avatar's own thrust.
#include "climb/Autopilot.h"
#include "climb/CoinTracker.h"
#include "climb/InGameInterfaceManager.h"
#include "climb/PauseButton.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "economy/Bank.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

class LevelOneTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Prefs::DeleteAll();
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    void TearDown() override { rt::Prefs::DeleteAll(); }

    void Load(bool autopilot, std::uint64_t seed = 11) {
        rt::Random::Seed(seed);
        if (autopilot) {
            rt::GameObject* pilot = rt::GameObject::Create("Autopilot");
            pilot->AddComponent<Autopilot>();
            rt::DontDestroyOnLoad(pilot);
        }
        ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
    }
    static bool Shown(const rt::Ref<rt::GameObject>& o) { return o && o->activeInHierarchy(); }

    void Press(rt::Key key) {
        rt::Input::SetKey(key, true);
        engine.Step();
        rt::Input::SetKey(key, false);
        engine.Step();
    }

    // Frames until the autopilot has climbed into the roof (at most 90 s).
    int ClimbToTheRoof() {
        int frames = 0;
        while (!LevelEndTrigger::LevelComplete && frames < 60 * 90) {
            engine.Step();
            ++frames;
        }
        return frames;
    }

    rt::Engine engine;
};

// The whole level on a few seeds. The rain falls through the held view around the avatar, which
// bounces on the roof (nothing above it to climb) and gathers a good part of it; the end screen
// reports the height at which the level was won; and once the level is won, a potion is not for
// sale and the win screen cannot be paused over.
class LevelOneSeedTest : public LevelOneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelOneSeedTest, TheGoldRainIsCaughtInViewAndTheWinScreenComesEighteenSecondsLater) {
    Load(true, static_cast<std::uint64_t>(GetParam()));
    ASSERT_LT(ClimbToTheRoof(), 60 * 90) << "the autopilot reaches the roof within 90 s";
    Mediator* m = Mediator::Instance();
    InGameInterfaceManager* hud = InGameInterfaceManager::Instance();
    ASSERT_TRUE(m && m->Player && hud);
    const rt::GameObject* roof = rt::GameObject::Find("Roof");
    ASSERT_NE(roof, nullptr);
    const float roofY = roof->transform().position().y;
    engine.Step();
    ASSERT_TRUE(Shown(m->GoldSpawner)) << "gold rains";
    const float wonAt = hud->height;
    EXPECT_GT(wonAt, roofY - 8.f);

    // The run's coins and a full wallet would buy it, but the level is won.
    Bank::Instance().SetWalletMoney(5000.f);
    Press(rt::Key::S);
    EXPECT_FALSE(m->Player->IsGoingUp) << "no potion once the level is won";
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), 5000.f);

    const float coinsBefore = hud->coins;
    rt::Camera* camera = rt::Camera::main();
    ASSERT_NE(camera, nullptr);
    float highest = 0.f;
    int outOfView = 0;
    std::vector<rt::GameObject*> platforms;
    for (int frame = 0; frame < 60 * 14 - 4; ++frame) {
        engine.Step();
        if (!m->Player->gameObject().activeInHierarchy()) break;
        const glm::vec3 at = m->Player->transform().position();
        highest = std::max(highest, at.y);
        const float v = camera->WorldToViewportPoint(at).y;
        if (v < 0.f || v > 1.f) ++outOfView;
        engine.FindAllWithTag("Platform", platforms);
        for (const rt::GameObject* p : platforms) {
            if (p->transform().position().y > roofY + 0.5f) {
                EXPECT_GT(camera->WorldToViewportPoint(p->transform().position()).y, 1.f) << "no platform above the roof in view";
            }
        }
    }
    const float rainCoins = (hud->coins - coinsBefore) / 10.f;
    std::printf("seed %d: %.0f coins of the rain caught, highest %.1f over a roof at %.1f\n", GetParam(), rainCoins,
                highest, roofY);
    EXPECT_GE(rainCoins, 15.f) << "the rain falls where the avatar can catch it";
    EXPECT_EQ(outOfView, 0) << "the avatar stays in the picture";
    EXPECT_LT(highest, roofY + 8.f) << "one bounce above the roof at most";

    engine.StepFrames(60 * 3 + 30);
    EXPECT_FALSE(Shown(m->WinScreen)) << "not before 18 s";
    EXPECT_FALSE(m->GoldSpawner) << "the rain has ended and its spawner is gone";
    engine.StepFrames(60);
    ASSERT_TRUE(Shown(m->WinScreen));
    const float wallet = rt::Prefs::GetFloat(ConstStrings::WalletMoney);
    EXPECT_EQ(wallet, 5000.f + CoinTracker::NumCoins) << "the run's coins are in the wallet";
    EXPECT_EQ(rt::Prefs::GetFloat(ConstStrings::InGameCollectedCoins), CoinTracker::NumCoins) << "and in the in-game tally";
    EXPECT_EQ(rt::Prefs::GetInt("Level2"), 1);
    const rt::GameObject* label = rt::GameObject::Find("PlayRig/HUD/WinScreen/Height");
    ASSERT_TRUE(label && label->GetComponent<rt::Text>());
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.1f ft", wonAt);
    EXPECT_EQ(label->GetComponent<rt::Text>()->text, expected) << "the height at which the level was won";

    // Nothing more to buy, and no pause menu over the win screen.
    Press(rt::Key::S);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), wallet);
    Press(rt::Key::Escape);
    EXPECT_FALSE(PauseButton::IsPaused);
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
    EXPECT_FALSE(Shown(m->PauseMenu));
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelOneSeedTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// Drops the avatar far below the view, as a missed jump does.
void FallOff(PlayerEntity& p) {
    rt::Transform& t = p.transform();
    t.SetPosition(t.position() - glm::vec3(0.f, 30.f, 0.f));
    if (auto* rb = p.GetComponent<rt::Rigidbody>()) rb->SetVelocity({0.f, -20.f, 0.f});
}

TEST_F(LevelOneTest, AFallWithoutLivesEndsOnTheFailScreen) {
    Load(false);
    engine.StepFrames(30);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    FallOff(*m->Player);
    engine.StepFrames(90);
    EXPECT_TRUE(m->Player->m_IsDead);
    EXPECT_TRUE(Shown(m->FailScreen));
    EXPECT_FALSE(Shown(m->WinScreen));
    EXPECT_FALSE(m->Player->gameObject().activeSelf());
    Press(rt::Key::Escape);
    EXPECT_FALSE(PauseButton::IsPaused) << "no pause menu over the fail screen";
    EXPECT_FALSE(Shown(m->PauseMenu));
}

TEST_F(LevelOneTest, AFallWithTwoLivesIsRevivedAndTheStoreHoldsOne) {
    rt::Prefs::SetInt(ConstStrings::Life, 2);
    Load(false);
    engine.StepFrames(30);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    FallOff(*m->Player);
    engine.StepFrames(90);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::Life), 1);
    EXPECT_FALSE(m->Player->m_IsDead);
    EXPECT_FALSE(Shown(m->FailScreen));
    engine.StepFrames(60 * 4);
    EXPECT_FALSE(m->Player->m_IsReviving) << "control is back after the glide and 3 s";
    EXPECT_TRUE(m->Player->gameObject().activeSelf());
}

// A hit that costs coins bursts them off the avatar; one that finds no coins to take shows nothing.
TEST_F(LevelOneTest, AHitThatCostsCoinsBurstsThemOffTheAvatar) {
    Load(false);
    engine.StepFrames(30);
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    PlayerEntity& p = *m->Player;
    ASSERT_TRUE(p.ihurtowe) << "the avatar's hurt particles";
    for (const float coins : {0.f, 10.f}) {
        SCOPED_TRACE(std::to_string(coins) + " run coins");
        p.ihurtowe->Clear();
        CoinTracker::NumCoins = coins;
        p.HitByAnObstacle();
        engine.StepFrames(3);
        EXPECT_EQ(p.ihurtowe->particleCount() > 0, coins > 0.f);
        engine.StepFrames(60);  // collisions back
    }
}

// The potion bought with the S key lifts the avatar with its own thrust: 1500 x 0.02 on a mass of
// 1 adds 0.6 units/s each physics step with gravity off, up to the limit of 21 (never above it),
// for the 2.5 s of the thrust; then it coasts up under gravity, still immune, and the flight ends
// at the top of the arc. With a ceiling the climb stops there.
TEST_F(LevelOneTest, ThePotionThrustsUpToItsLimitCoastsAndStopsAtACeiling) {
    for (const bool ceiling : {false, true}) {
        SCOPED_TRACE(ceiling ? "under a ceiling 12 units up" : "free flight");
        Load(false);
        engine.StepFrames(30);
        Mediator* m = Mediator::Instance();
        ASSERT_TRUE(m && m->Player);
        PlayerEntity& p = *m->Player;
        auto* body = p.GetComponent<rt::Rigidbody>();
        ASSERT_NE(body, nullptr);
        Bank::Instance().SetWalletMoney(5000.f);
        const float startY = p.transform().position().y;
        p.UseAscendCeiling = ceiling;
        p.AscendCeiling = startY + 12.f;
        rt::Input::SetKey(rt::Key::S, true);
        engine.Step();
        rt::Input::SetKey(rt::Key::S, false);
        ASSERT_TRUE(p.IsGoingUp);
        const double began = rt::Time::time();
        float fastest = 0.f, highest = startY, at05 = 0.f, offLimit = 0.f;
        double ended = -1.0;
        while (p.IsGoingUp && rt::Time::time() - began < 6.0) {
            engine.Step();
            const glm::vec3 v = body->velocity();
            const double t = rt::Time::time() - began;
            fastest = std::max(fastest, glm::length(v));
            highest = std::max(highest, p.transform().position().y);
            if (at05 == 0.f && t >= 0.5) at05 = v.y;
            if (!ceiling && t > 1.f && t < 2.45) offLimit = std::max(offLimit, glm::length(v - glm::vec3(0.f, 21.f, 0.f)));
            if (!p.IsGoingUp) ended = t;
        }
        ASSERT_GT(ended, 0.0) << "the flight ends";
        EXPECT_TRUE(body->useGravity);
        EXPECT_LE(fastest, 21.f + 1e-3f) << "never above the limit";
        if (!ceiling) {
            EXPECT_LT(offLimit, 1e-3f) << "at the limit, straight up, from 1 s to the end of the thrust";
            // Half a second is 25 steps of 0.6 (give or take the step under way).
            EXPECT_NEAR(at05, 15.f, 0.7f) << "the thrust, step by step";
            // 21^2 / (2 x 30) = 7.35 units and 0.7 s of coasting after the thrust.
            EXPECT_NEAR(ended, 2.5 + 0.7, 0.1) << "it coasts to the top of its arc";
            EXPECT_NEAR(highest - startY, 0.5f * 21.f * 0.7f + 21.f * 1.8f + 7.35f, 1.5f);
        } else {
            EXPECT_LT(highest, startY + 12.f + 0.5f) << "stopped at the ceiling";
            EXPECT_GT(highest, startY + 11.f);
            EXPECT_NEAR(ended, 2.5, 0.1) << "no coasting above a ceiling";
        }
    }
}

}  // namespace
